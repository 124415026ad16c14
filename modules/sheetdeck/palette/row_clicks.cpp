#include "palette/row_clicks.h"

#include <vector>

#include "layout_ids.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palette/row_list.h"
#include "sdk/fourcc.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// A failed activation leaves the document on the page and layer it was on:
// going to a page is not taken back with the undo group.
void PutBack(PageRef page, LayerRef layer) {
  PageService& pages = Pages();
  if (pages.GetCurrentPage() != page) pages.SetCurrentPage(page);
  if (pages.GetCurrentLayer() != layer) pages.SetCurrentLayer(layer);
}

void ChooseObjectTool(ObjectRef object) {
  if (ObjectAttributeService* attributes = Services().objectAttribute;
      attributes != nullptr && attributes->GetObjectFlag(object, kAttributeHidden) != 0) {
    attributes->SetObjectFlag(object, kAttributeHidden, 0);
  }
  const bool group = Host().GetObjectKind(object) == kObjectGroup;
  const bool nested = Host().GetLinkedObject(object, kFieldGroup) != -1;
  uint32_t code = 0;
  if (group && !nested) code = FourCC("ARRW");
  if (!group && nested) code = FourCC("DARW");
  if (code == 0) return;
  if (PaletteTool* tool = Host().FindPaletteTool(code)) {
    Host().SelectPaletteTool(tool);
  }
}

}  // namespace

bool IsRowItemLive(DialogWindow* dialog, int32_t row) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || row < 1 || row > state->rowCount) return false;
  if (Host().HasActiveDocument() == 0) return false;
  const LayoutItem item = GetRow(dialog, row).item;
  int32_t index = 0;
  if (item.page == 0 || Pages().GetItemIndex(kItemListMasterFirst, item.page, &index) == 0 || index <= 0) return false;
  if (item.contextPage != 0 &&
      (Pages().GetItemIndex(kItemListMasterFirst, item.contextPage, &index) == 0 || index <= 0))
    return false;
  if (item.layer != 0 && !PageHasLayer(item.page, item.layer)) return false;
  if (item.object != 0) {
    // An object lies on its layer, or in a group that does.
    ObjectRef top = item.object;
    for (ObjectRef group = Host().GetLinkedObject(top, kFieldGroup); group != -1 && group != 0;
         group = Host().GetLinkedObject(top, kFieldGroup)) {
      top = group;
    }
    PageRef page = 0;
    LayerRef layer = 0;
    if (!FindPageOfObject(top, &page, &layer)) return false;
  }
  return true;
}

void PressRow(DialogWindow* dialog, int32_t row, int16_t modifiers) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  if (!IsRowItemLive(dialog, row)) {
    Host().MessageBeep(0);
    return;
  }
  FeedClickTracker(dialog, TM_DIALOG_LIST_SELECT);
  state->clickModifiers = modifiers;
  const LayoutItem item = GetRow(dialog, row).item;
  int32_t status = 0;
  if (state->mode == kPaletteMode && (modifiers & (kClickExtendRange | kClickToggleRow)) == 0)
    status = IsPageItem(item) ? GoToRowPage(dialog, row) : ActivateRow(dialog, row);
  if (status != 0) return;
  state = GetPaletteState(dialog);
  state->currentItem = item;
  const bool selected = IsRowSelected(dialog, row);
  state->pressInfo = selected ? 1 : 0;
  state->syncSuspended = 1;
  if ((state->clickModifiers & kClickExtendRange) != 0) {
    if (!selected) SelectRange(dialog, row);
  } else if ((state->clickModifiers & kClickToggleRow) != 0) {
    if (!selected) SelectRow(dialog, row, true);
  } else if (!selected) {
    if (IsObjectItem(item)) Services().selection->DeselectAll();
    ClearSelection(dialog);
    SelectRow(dialog, row, true);
  }
  RefreshRowList(dialog, 0);
  Host().UpdateDialogItem(dialog, kPaletteListItem);
}

void SelectRange(DialogWindow* dialog, int32_t row) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  const int32_t anchor = state->anchorRow == 0 || state->anchorRow > state->rowCount ? 1 : state->anchorRow;
  const int32_t step = row < anchor ? -1 : 1;
  for (int32_t at = anchor;; at += step) {
    if (!IsRowSelected(dialog, at)) SelectRow(dialog, at, true);
    if (at == row) break;
  }
}

void ReleaseRow(DialogWindow* dialog, int32_t row) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  const int16_t modifiers = state->clickModifiers;
  const bool pressedSelected = state->pressInfo == 1;
  const bool dragged = GetClickTrackerMode(dialog) == kTrackRows;
  const bool rowKnown = row >= 1 && row <= state->rowCount;
  if (rowKnown && (modifiers & kClickExtendRange) == 0 && pressedSelected && !dragged) {
    if ((modifiers & kClickToggleRow) != 0) {
      DeselectRowIfCurrent(dialog, row);
    } else {
      std::vector<int32_t> rows;
      for (int32_t n = 1, count = SelectionCount(dialog); n <= count; ++n)
        rows.push_back(GetSelectedItem(dialog, n, nullptr));
      for (int32_t selected : rows) {
        if (selected != row && selected != 0) DeselectRowIfCurrent(dialog, selected);
      }
      if (!IsRowSelected(dialog, row)) SelectRow(dialog, row, true);
    }
  }
  RefreshRowList(dialog, 0);
  Host().UpdateDialogItem(dialog, kPaletteListItem);
  state = GetPaletteState(dialog);
  state->syncSuspended = 0;
  state->pressInfo = 0;
  FeedClickTracker(dialog, TM_DIALOG_LIST_MOUSE_UP);
  state->clickModifiers = 0;
}

int32_t GoToRowPage(DialogWindow* dialog, int32_t row) {
  PageService& pages = Pages();
  const LayoutRow target = GetRow(dialog, row);
  const PageRef page = target.item.page;
  const PageRef formerPage = pages.GetCurrentPage();
  const LayerRef formerLayer = pages.GetCurrentLayer();
  if (page == formerPage) return 0;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status == 0) {
    if (target.visible == 0) ChangeOwnLayersVisible(page, 1);
    FinishDrawingTool();
    status = Services().selection->DeselectAll();
    if (status == 0) status = pages.GoToPage(page);
    if (status == 0) {
      if (HasMasterLink(page)) {
        const LayerRef layer = pages.GetCurrentLayer();
        status = ChangeLayerVisibleWithPrintable(page, layer, 1);
        if (status == 0 && pages.IsLayerShared(layer) == 1) status = pages.ActivateLayer(GetFirstOwnLayer(page));
      }
      Services().document->RedrawDocument();
    }
    if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoGoTo), ModuleText(kStrRedoGoTo));
    status = undo.EndUndoGroup(status);
  }
  if (status == 0) {
    Services().status->RefreshStatus();
  } else {
    PutBack(formerPage, formerLayer);
    Host().ShowErrorAlert(int16_t(status), ModuleText(kStrGoToOperation), "");
  }
  return status;
}

int32_t ActivateRow(DialogWindow* dialog, int32_t row) {
  PageService& pages = Pages();
  const LayoutItem item = GetRow(dialog, row).item;
  const PageRef page = item.page;
  const LayerRef layer = item.layer;
  const PageRef formerPage = pages.GetCurrentPage();
  const LayerRef formerLayer = pages.GetCurrentLayer();
  const bool pageChanges = page != formerPage;
  int32_t status = 0;
  if (pageChanges || layer != formerLayer) {
    UndoService& undo = *Services().undo;
    status = undo.BeginUndoGroup();
    if (status == 0) {
      FinishDrawingTool();
      status = Services().selection->DeselectAll();
      if (status == 0 && pageChanges) status = pages.GoToPage(page);
      bool shown = false;
      if (status == 0 && pages.GetLayerVisible(page, layer) == 0) {
        status = ChangeLayerVisibleWithPrintable(page, layer, 1);
        shown = status == 0;
      }
      if (status == 0) {
        status = pages.ActivateLayer(layer);
        if (status == 0 && (shown || pageChanges)) Services().document->RedrawDocument();
      }
      if (status == 0) {
        Services().status->RefreshStatus();
        status = SetUndoTexts(ModuleText(kStrUndoActivateLayer), ModuleText(kStrRedoActivateLayer));
      }
      status = undo.EndUndoGroup(status);
    }
    if (status != 0) {
      PutBack(formerPage, formerLayer);
      Host().ShowErrorAlert(int16_t(status), ModuleText(kStrActivateLayerOperation), "");
    }
  }
  if (status == 0 && IsObjectItem(item)) ChooseObjectTool(item.object);
  return status;
}

int32_t OpenObjectInfo(DialogWindow*) {
  const int16_t tool = Host().FindToolByCode(FourCC("ObjM"));
  if (tool == -1) return 0;
  MenuCommandRecord record{};
  Host().SendToolMessage(tool, 0, TM_MENU_COMMAND, &record);
  return 0;
}

}  // namespace lm::sheetdeck
