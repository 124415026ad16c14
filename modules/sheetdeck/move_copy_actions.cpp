#include "move_copy_actions.h"

#include <cstring>
#include <vector>

#include "layer_copies.h"
#include "layout_items.h"
#include "layout_new_items.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/item_chooser.h"
#include "palette/palette_selection.h"
#include "sdk/action_replay.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"
#include "undo_step.h"

namespace lm::sheetdeck {
namespace {

constexpr uint32_t kKeyObjectLayer = 29854;
constexpr uint32_t kKeyObjectIndex = 29855;
constexpr uint32_t kKeyCurrentPage = 29868;  // the enumerated value: the page that is current

struct LayerKeys {
  uint32_t page, samePage, index;
};
constexpr LayerKeys kMoveLayerKeys{29865, 29866, 29867};
constexpr LayerKeys kCopyLayerKeys{29869, 29870, 29871};
constexpr uint32_t kKeyMovePageIndex = 29872;
constexpr uint32_t kKeyCopyPageIndex = 29873;

// The chooser of one item of the kinds: the first when several came, after
// saying so.
int32_t ChooseOneItem(uint32_t kinds, LayoutItem* item) {
  MemBlock chosen = nullptr;
  if (!ChooseTargetItems(kinds, &chosen)) return kActionDialogNothingDone;
  if (chosen == nullptr) return -1;
  const uint32_t count = Host().GetBlockSize(chosen) / sizeof(LayoutItem);
  int32_t status = 0;
  if (count == 0) {
    status = -1;
  } else {
    if (count > 1) Host().ShowAlert(ModuleText(kStrOnlyOneItem), ModuleText(kHostOkText), "", "");
    std::memcpy(item, chosen, sizeof *item);
  }
  Host().FreeMemBlock(chosen);
  return status;
}

// The document's selected objects with their places, taken before the
// selection is emptied.
struct PlacedObject {
  ObjectRef object;
  ObjectPosition position;
};
int32_t TakeSelectionForMove(std::vector<PlacedObject>* out) {
  SelectionService& selection = *Services().selection;
  ObjectList* list = nullptr;
  int32_t status = selection.GetSelectionList(&list);
  if (status != 0) return status;
  for (int32_t i = 1, count = selection.GetListCount(list); i <= count && status == 0; ++i) {
    PlacedObject placed{selection.GetListItem(list, i), {}};
    if (Pages().GetObjectPosition(placed.object, &placed.position) != 0) status = -1;
    out->push_back(placed);
  }
  selection.DisposeObjectList(list);
  if (status == 0) status = selection.DeselectAll();
  return status;
}

int32_t ReadPage(ActionReader* reader, PageRef* page) {
  int32_t item = 0;
  if (StepActions().ReadItemReference(reader, &item, 0, 0) != 0) return -1;
  if (item == -1 || Pages().GetPageIndex(item) == 0) return kStatusUnresolved;
  *page = item;
  return 0;
}

}  // namespace

// --- objects to a layer

MoveToLayerAction::MoveToLayerAction(uint32_t actionId) : LayoutStep(actionId, 1) {}

MoveToLayerAction::MoveToLayerAction(uint32_t actionId, PageRef page, LayerRef layer, int32_t index)
    : MoveToLayerAction(actionId) {
  targetPage = page;
  position = {layer, index, 0};
}

void MoveToLayerAction::OnResetParameters() {
  targetPage = 0;
  position = {};
}

int32_t MoveToLayerAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    int32_t status = StepActions().PutLayerReference(writer, kKeyObjectLayer, targetPage, position.layer);
    if (status == 0) status = StepActions().PutInteger(writer, kKeyObjectIndex, position.index);
    return status;
  });
}

int32_t MoveToLayerAction::OnReadParameters(ActionDescriptor* descriptor) {
  int32_t page = targetPage, layer = position.layer, index = position.index;
  const int32_t status =
      ReadLayoutDescriptor(descriptor, {kKeyObjectLayer, kKeyObjectIndex}, [&](ActionReader* reader, uint32_t key) {
        if (key == kKeyObjectIndex) return StepActions().ReadInteger(reader, &index) != 0 ? -1 : 0;
        if (key != kKeyObjectLayer || StepActions().ReadLayerReference(reader, &page, &layer, 0, 0, 0) != 0) return -1;
        const bool gone = page == -1 || layer == -1 || Pages().GetPageIndex(page) == 0 || !PageHasLayer(page, layer);
        return gone ? kStatusUnresolved : 0;
      });
  if (status == 0) {
    targetPage = page;
    position = {layer, index, 0};
  }
  return status;
}

int32_t MoveToLayerAction::OnRun() {
  const bool copy = actionId == kCopyToLayerActionId;
  return RunAsUndoStep(kStrUndoMoveToLayer, kStrRedoMoveToLayer, [&] {
    PageService& pages = Pages();
    SelectionService& selection = *Services().selection;
    const PageRef page = pages.GetCurrentPage();
    const LayerRef layer = pages.GetCurrentLayer();
    if (targetPage == 0) targetPage = page;
    if (position.layer == 0) position.layer = layer;
    std::vector<PlacedObject> entries;
    int32_t status = TakeSelectionForMove(&entries);
    if (status != 0) return status;
    FinishDrawingTool();
    const int32_t count = int32_t(entries.size());
    // Taken out from the last, so that the positions of those before stay right.
    for (int32_t i = count; !copy && i >= 1 && status == 0; --i)
      status = pages.RemoveObjectAt(&entries[size_t(i - 1)].position);
    if (status == 0 && targetPage != page) status = pages.GoToPage(targetPage);
    if (status == 0 && position.layer != layer) status = pages.ActivateLayer(position.layer);
    // Each goes in at the same index, the last first: they end in their order there.
    for (int32_t i = count; i >= 1 && status == 0; --i) {
      ObjectRef object = entries[size_t(i - 1)].object;
      if (copy) status = Services().object->CopyObject(object, &object);
      if (status == 0) status = pages.InsertObjectAt(&position, object);
      if (status == 0) Services().document->RefreshObject(object);
      if (status == 0) status = selection.SelectObject(object, &position, 0, 0);
    }
    return status;
  });
}

int32_t MoveToLayerAction::OnRunDialog() {
  LayoutItem item{};
  int32_t status = ChooseOneItem(kKindPage | kKindLayer | kKindObject, &item);
  if (status != 0) return status;
  targetPage = item.page;
  position.layer = item.layer != 0 ? item.layer : Pages().GetLayerByIndex(targetPage, 1);
  if (item.object == 0) {
    position.index = Pages().GetObjectCount(position.layer) + 1;
  } else if (Pages().FindObjectIndex(position.layer, item.object, &position.index) == 0) {
    status = -1;
  }
  // A step played with its dialog acts on the place chosen there.
  return status != 0 ? status : OnRun();
}

// --- the current layer to a page

MoveLayerAction::MoveLayerAction(uint32_t actionId) : LayoutStep(actionId, 1) {}

MoveLayerAction::MoveLayerAction(uint32_t actionId, PageRef page, int32_t index, PageRef source)
    : MoveLayerAction(actionId) {
  targetPage = page;
  targetIndex = index;
  sourcePage = source;
}

void MoveLayerAction::OnResetParameters() { targetPage = targetIndex = sourcePage = 0; }

int32_t MoveLayerAction::OnWriteParameters(ActionDescriptor** holder) {
  const LayerKeys& keys = Copying() ? kCopyLayerKeys : kMoveLayerKeys;
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    ActionService& actions = StepActions();
    int32_t status = targetPage != sourcePage ? actions.PutItemReference(writer, keys.page, targetPage)
                                              : actions.PutEnumerated(writer, keys.samePage, kKeyCurrentPage);
    if (status == 0) status = actions.PutInteger(writer, keys.index, targetIndex);
    return status;
  });
}

int32_t MoveLayerAction::OnReadParameters(ActionDescriptor* descriptor) {
  const LayerKeys& keys = Copying() ? kCopyLayerKeys : kMoveLayerKeys;
  PageRef page = targetPage;
  int32_t index = targetIndex;
  const int32_t status = ReadLayoutDescriptor(descriptor, {keys.index}, [&](ActionReader* reader, uint32_t key) {
    ActionService& actions = StepActions();
    if (key == keys.index) return actions.ReadInteger(reader, &index) != 0 ? -1 : 0;
    if (key == keys.page) return ReadPage(reader, &page);
    uint32_t value = 0;
    if (key != keys.samePage || actions.ReadEnumerated(reader, &value) != 0) return -1;
    // Recorded within one page: the page that is current where it replays.
    page = Pages().GetCurrentPage();
    return 0;
  });
  if (status == 0) {
    targetPage = page;
    targetIndex = index;
    // The layer moves from the page it is current on, so a step read and
    // recorded again keeps its form.
    sourcePage = Pages().GetCurrentPage();
  }
  return status;
}

int32_t MoveLayerAction::OnRun() {
  if (Copying()) {
    return RunAsUndoStep(kStrUndoCopyLayer, kStrRedoCopyLayer, [&] {
      std::vector<LayerRef> copies;
      const int32_t status = CopyLayersToPage(targetPage, targetIndex, {Pages().GetCurrentLayer()}, &copies);
      if (status == 0) Services().document->RedrawDocument();
      return status;
    });
  }
  return RunAsUndoStep(kStrUndoMoveLayer, kStrRedoMoveLayer, [&] {
    PageService& pages = Pages();
    const PageRef page = pages.GetCurrentPage();
    // Between a master page and an ordinary one nothing moves.
    if ((pages.GetPageFlag(page) != 0) != (pages.GetPageFlag(targetPage) != 0)) return 0;
    const LayerRef layer = pages.GetCurrentLayer();
    if (targetPage == page && targetIndex == GetLayerIndexOnPage(page, layer)) return 0;
    int32_t status = pages.MoveLayer(page, layer, targetPage, targetIndex);
    if (status != 0) return status;
    FinishDrawingTool();
    status = Services().selection->DeselectAll();
    if (status == 0 && targetPage != page) status = pages.GoToPage(targetPage);
    if (status == 0) status = pages.SetCurrentLayer(layer);
    if (status == 0 && targetPage != page) Services().document->RefreshAllViews();
    if (status == 0) Services().document->RedrawDocument();
    if (status == 0) Services().status->RefreshStatus();
    return status;
  });
}

int32_t MoveLayerAction::OnRunDialog() {
  LayoutItem item{};
  const int32_t status = ChooseOneItem(kKindPage | kKindLayer | kKindObject, &item);
  if (status != 0) return status;
  targetPage = item.page;
  if (item.layer != 0) {
    targetIndex = GetLayerIndexOnPage(targetPage, item.layer);
  } else {
    // Moved first onto a page, copied on top of it.
    targetIndex = Copying() ? Pages().GetLayerCount(targetPage) + 1 : 1;
  }
  sourcePage = Pages().GetCurrentPage();
  return OnRun();
}

// --- the current page among the pages

MovePageAction::MovePageAction(uint32_t actionId) : LayoutStep(actionId, 1) {}

MovePageAction::MovePageAction(uint32_t actionId, int32_t index) : MovePageAction(actionId) { targetIndex = index; }

void MovePageAction::OnResetParameters() { targetIndex = 0; }

int32_t MovePageAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    if (Copying()) return StepActions().PutInteger(writer, kKeyCopyPageIndex, targetIndex);
    // Kept as the page's place among the pages, which a master does not shift.
    int32_t index = 0;
    Pages().GetItemIndex(kItemListPages, Pages().GetItem(kItemListPalette, targetIndex), &index);
    return StepActions().PutInteger(writer, kKeyMovePageIndex, index);
  });
}

int32_t MovePageAction::OnReadParameters(ActionDescriptor* descriptor) {
  const uint32_t key = Copying() ? kKeyCopyPageIndex : kKeyMovePageIndex;
  int32_t value = targetIndex;
  const int32_t status = ReadLayoutDescriptor(descriptor, {key}, [&](ActionReader* reader, uint32_t read) {
    return read != key || StepActions().ReadInteger(reader, &value) != 0 ? -1 : 0;
  });
  if (status != 0) return status;
  targetIndex = value;
  if (!Copying()) {
    int32_t index = 0;
    Pages().GetItemIndex(kItemListPalette, Pages().GetItem(kItemListPages, value), &index);
    targetIndex = index;
  }
  return 0;
}

int32_t MovePageAction::OnRun() {
  PageService& pages = Pages();
  if (Copying()) {
    return RunAsUndoStep(kStrUndoCopyPage, kStrRedoCopyPage,
                         [&] { return DuplicatePagesAt(targetIndex, 0, {pages.GetCurrentPage()}); });
  }
  return RunAsUndoStep(kStrUndoMovePage, kStrRedoMovePage, [&] {
    const PageRef target = pages.GetItem(kItemListPalette, targetIndex);
    if (target == -1) return 0;
    // A page on the second side of a spread is no place to move to.
    if (Services().document->GetFacingPages() != 0 && pages.GetPageSide(target) != 0) return 0;
    int32_t from = 0;
    pages.GetItemIndex(kItemListPalette, pages.GetCurrentPage(), &from);
    if (from == targetIndex) return 0;
    return pages.MovePageItem(from, targetIndex);
  });
}

int32_t MovePageAction::OnRunDialog() {
  LayoutItem item{};
  const int32_t status = ChooseOneItem(kKindPage, &item);
  if (status != 0) return status;
  Pages().GetItemIndex(Copying() ? kItemListFollowers : kItemListPalette, item.page, &targetIndex);
  return OnRun();
}

// --- recording, performing and replaying

void RecordMoveToLayer(bool copy, PageRef page, LayerRef layer, int32_t index) {
  MoveToLayerAction action(copy ? kCopyToLayerActionId : kMoveToLayerActionId, page, layer, index);
  action.Perform(kActionContextRecordOnly);
}

void RecordMoveLayer(bool copy, PageRef page, int32_t index, PageRef source) {
  MoveLayerAction action(copy ? kCopyLayerActionId : kMoveLayerActionId, page, index, source);
  action.Perform(kActionContextRecordOnly);
}

void RecordMovePage(bool copy, int32_t index) {
  MovePageAction action(copy ? kCopyPageActionId : kMovePageActionId, index);
  action.Perform(kActionContextRecordOnly);
}

bool PerformMoveCopyAction(uint32_t actionId, const void* data, uint32_t size, int32_t context) {
  int32_t words[3] = {};
  const uint32_t wanted = actionId == kMovePageActionId ? 4 : 12;
  if (actionId != kMoveToLayerActionId && actionId != kMoveLayerActionId && actionId != kMovePageActionId) return false;
  if (data == nullptr || size != wanted) return true;
  std::memcpy(words, data, size);
  if (actionId == kMoveToLayerActionId) {
    MoveToLayerAction action(actionId, words[0], words[1], words[2]);
    action.Perform(context);
  } else if (actionId == kMoveLayerActionId) {
    MoveLayerAction action(actionId, words[0], words[1], words[2]);
    action.Perform(context);
  } else {
    MovePageAction action(actionId, words[0]);
    action.Perform(context);
  }
  return true;
}

bool ReplayMoveCopyAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result) {
  switch (actionId) {
    case kMoveToLayerActionId:
    case kCopyToLayerActionId: {
      MoveToLayerAction action(actionId);
      *result = action.Replay(holder, mode);
      return true;
    }
    case kMoveLayerActionId:
    case kCopyLayerActionId: {
      MoveLayerAction action(actionId);
      *result = action.Replay(holder, mode);
      return true;
    }
    case kMovePageActionId:
    case kCopyPageActionId: {
      MovePageAction action(actionId);
      *result = action.Replay(holder, mode);
      return true;
    }
    default: return false;
  }
}

}  // namespace lm::sheetdeck
