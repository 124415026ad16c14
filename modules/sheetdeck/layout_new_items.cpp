#include "layout_new_items.h"

#include <cstdio>
#include <cstring>

#include "layer_copies.h"
#include "layout_actions.h"
#include "layout_ids.h"
#include "layout_text.h"
#include "palette/palette_menu.h"
#include "palette/palette_selection.h"
#include "palette/row_list.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int32_t kHostFirstLayerName = 8316;

// 0 sheets, 1 pages, 2 slides, 3 frames.
int32_t KindOf(int32_t layoutType, int32_t isAnimation) {
  if (layoutType == kLayoutSheets) return 0;
  if (layoutType == kLayoutSlides) return isAnimation != 0 ? 3 : 2;
  return 1;
}

int32_t NewItemProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* record = static_cast<NewItemRecord*>(Host().GetDialogUserData(dialog));
  if (record == nullptr) return 0;
  DocumentService& document = *Services().document;
  const int32_t kind = KindOf(document.GetLayoutType(), document.IsAnimationDocument());
  if (code == TM_DIALOG_INIT) {
    const ModuleText title(kStrNewSheet + kind);
    Host().SetDialogItemText(dialog, 0, title);
    char label[64];
    std::snprintf(label, sizeof label, "%s :", static_cast<const char*>(title));
    Host().SetDialogItemText(dialog, kNewItemLabel, label);
    EditItemSetup setup{};
    setup.kind = 1;
    setup.itemId = kNewItemNameField;
    setup.minimum = 0;
    setup.maximum = IntToFixed(kPageNameSize - 1);
    Host().InitEditItem(dialog, &setup);
    Host().SetDialogItemText(dialog, kNewItemNameField, record->name);
    return 1;
  }
  if (code == TM_DIALOG_ITEM_HIT || code == TM_DIALOG_CHANGED) {
    if (item == kNewItemNameField) {
      Host().GetDialogItemText(dialog, kNewItemNameField, record->name, kPageNameSize);
      record->changed = 1;
      return 1;
    }
    if (item == 1) {
      Host().GetDialogItemText(dialog, kNewItemNameField, record->name, kPageNameSize);
      record->changed = 1;
    }
  }
  return 0;
}

}  // namespace

void DefaultItemName(int32_t layoutType, int32_t isAnimation, char* out, int32_t size) {
  const ModuleText word(kStrWordSheet + KindOf(layoutType, isAnimation));
  std::snprintf(out, size_t(size), "%s%d", static_cast<const char*>(word), Pages().CountItems(kItemListPages) + 1);
}

int32_t InsertPageItems(int32_t index, int32_t after, int32_t count, PageRef* made) {
  PageService& pages = Pages();
  PageRef first = 0;
  int32_t status = pages.InsertPages(index, after, count, 1, &first);
  if (status != 0) return status;
  // The new items lie one after the other in the document's order.
  const int32_t start = pages.GetPageIndex(first);
  for (int32_t i = 0; i < count; ++i) made[i] = pages.GetPageByIndex(start + i);
  int32_t masterIndex = 0;
  pages.GetItemIndex(kItemListMasterFirst, made[0], &masterIndex);
  const PageRef master = FindMasterBefore(masterIndex);
  const int32_t masterLayers = master != 0 ? pages.GetLayerCount(master) : 0;
  const bool facing = Services().document->GetFacingPages() != 0;
  for (int32_t i = 0; i < count; ++i) {
    const PageRef page = made[i];
    if (!facing) {
      char name[kLayerNameSize] = {};
      pages.GetLayerName(pages.GetLayerByIndex(page, 1), name, sizeof name);
      if (std::strcmp(name, ModuleText(kHostFirstLayerName)) != 0) {
        char named[kLayoutLayerNameSize];
        std::snprintf(named, sizeof named, "%s%d", static_cast<const char*>(ModuleText(kHostLayerWord)), 1);
        status = pages.SetLayerName(pages.GetLayerByIndex(page, 1), named);
      }
    }
    if (status != 0 || master == 0 || pages.IsFirstSpreadPage(page) == 0) continue;
    for (int32_t j = 1; j <= masterLayers && status == 0; ++j) {
      const LayerRef layer = pages.GetLayerByIndex(master, j);
      status = pages.AddLayerToPage(page, layer, j);
      if (status == 0) status = pages.SetLayerVisible(page, layer, pages.GetLayerVisible(master, layer));
      if (status == 0) status = pages.SetLayerPrintable(page, layer, pages.GetLayerPrintable(master, layer));
    }
    if (status == 0) status = pages.SetLinkedItem(page, kLinkMaster, 1);
    if (status == 0) status = ApplyDefaultTransition(page);
  }
  if (status == 0) {
    Host().SendToolboxMessage(TM_HOOK_FINISH, nullptr);
    status = Services().selection->DeselectAll();
  }
  if (status == 0) status = pages.GoToPage(made[count - 1]);
  if (status == 0) {
    Services().document->RedrawDocument();
    Services().status->RefreshStatus();
  }
  return status;
}

int32_t DuplicatePages(int32_t index, int32_t after, const std::vector<PageRef>& sources,
                       std::vector<PageRef>* copies) {
  PageService& pages = Pages();
  std::vector<PageRef> made;
  const int32_t count = int32_t(sources.size());
  PageRef first = 0;
  int32_t status = count > 0 ? pages.InsertPages(index, after, count, 0, &first) : 0;
  const int32_t start = status == 0 && count > 0 ? pages.GetPageIndex(first) : 0;
  for (int32_t i = 0; i < count && status == 0; ++i) made.push_back(pages.GetPageByIndex(start + i));
  // The host gives each new item a first layer; a copy holds only what its
  // source holds.
  for (size_t i = 0; i < made.size() && status == 0; ++i) {
    while (status == 0 && pages.GetLayerCount(made[i]) > 0)
      status = pages.RemoveLayer(made[i], pages.GetLayerByIndex(made[i], 1));
  }
  // A failure ends only the steps of the item or layer it happens on, and
  // the first one is the answer: a later success does not hide it.
  int32_t failed = status;
  const auto step = [&failed](int32_t result) {
    if (failed == 0) failed = result;
    return result == 0;
  };
  for (size_t i = 0; i < made.size(); ++i) {
    const PageRef source = sources[i], copy = made[i];
    int32_t linked = 0;
    pages.GetLinkedItem(source, kLinkMaster, &linked);
    if (!step(pages.SetLinkedItem(copy, kLinkMaster, linked))) continue;
    char name[kPageNameSize] = {};
    pages.GetPageName(source, name, sizeof name);
    AppendCopySuffix(name, sizeof name);
    if (!step(pages.SetPageName(copy, name))) continue;
    const bool fromMaster = IsMasterPage(source);
    for (int32_t j = 1, layers = pages.GetLayerCount(source); j <= layers; ++j) {
      const LayerRef layer = pages.GetLayerByIndex(source, j);
      if (!fromMaster && pages.IsLayerShared(layer) != 0) {
        step(pages.AddLayerToPage(copy, layer, j));
        continue;
      }
      LayerRef duplicate = 0;
      if (!step(pages.CopyLayer(layer, &duplicate))) continue;
      if (step(pages.AddLayerToPage(copy, duplicate, j))) step(pages.SetLayerShared(duplicate, 0));
      // Frees a copy that never reached the page.
      step(pages.FinishLayerCopy(duplicate));
    }
  }
  status = failed;
  if (copies != nullptr) {
    if (status == 0) {
      *copies = std::move(made);
    } else {
      copies->clear();
    }
  }
  return status;
}

int32_t DuplicatePagesAt(int32_t followerIndex, int32_t after, const std::vector<PageRef>& sources) {
  PageService& pages = Pages();
  // The host places new pages among all its pages, the master included.
  const int32_t followers = pages.CountItems(kItemListFollowers);
  if (followerIndex < 1 || followerIndex > followers + 1 || followers == 0) return 0;
  if (followerIndex == followers + 1) {
    followerIndex = followers;
    after = 1;
  }
  const int32_t index = pages.GetPageIndex(pages.GetItem(kItemListFollowers, followerIndex));
  std::vector<PageRef> copies;
  int32_t status = DuplicatePages(index, after, sources, &copies);
  if (status == 0 && !copies.empty()) status = pages.GoToPage(copies.front());
  return status;
}

int32_t AddPageItem(const NewItemRecord& record, const char* defaultName) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  PageRef page = 0;
  status = InsertPageItems(Pages().GetPageCount(), 1, 1, &page);
  if (status == 0) {
    char name[kPageNameSize] = {};
    Pages().GetPageName(page, name, sizeof name);
    // The default name keeps the host's own name for the item.
    if (std::strcmp(name, record.name) != 0 && (defaultName == nullptr || std::strcmp(record.name, defaultName) != 0))
      status = Pages().SetPageName(page, record.name);
  }
  if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoNewItem), ModuleText(kStrRedoNewItem));
  return undo.EndUndoGroup(status);
}

uint8_t ShowNewItemDialog(NewItemRecord* record) {
  DocumentService& document = *Services().document;
  const int32_t kind = KindOf(document.GetLayoutType(), document.IsAnimationDocument());
  return RunLayoutDialog(kNewItemDialogId, &NewItemProc, record, ModuleText(kStrAddNewSheet + kind));
}

void NewItemCommand(DialogWindow* palette) {
  DocumentService& document = *Services().document;
  char defaultName[kPageNameSize] = {};
  DefaultItemName(document.GetLayoutType(), document.IsAnimationDocument(), defaultName, sizeof defaultName);
  NewItemRecord record{};
  std::memcpy(record.name, defaultName, sizeof defaultName);
  int32_t status = 0;
  if (ShowNewItemDialog(&record) != 0) {
    status = AddPageItem(record, defaultName);
    if (status == 0 && palette != nullptr) ClearSelection(palette);
  }
  if (status != 0) {
    Host().ShowErrorAlert(int16_t(status), ModuleText(kStrAddNewItemOperation), "");
  } else {
    // Also after Cancel: the step with the name as it stands.
    RecordAddItem(std::strcmp(record.name, defaultName) == 0, record.name);
  }
  if (palette != nullptr) {
    RefreshRowList(palette, 0);
    Host().InvalidateDialogItem(palette, kPaletteListItem);
  }
}

}  // namespace lm::sheetdeck
