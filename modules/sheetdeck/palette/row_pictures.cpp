#include "palette/row_pictures.h"

#include "layout_actions.h"
#include "layout_ids.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "layout_visibility.h"
#include "object_visibility_action.h"
#include "palette/palette_state.h"
#include "palette/row_cells.h"
#include "palette/row_list.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int16_t kApplyToOthers = 0x20;

int32_t RowCount(DialogWindow* dialog) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  return state != nullptr ? state->rowCount : 0;
}

void RefreshRows(DialogWindow* dialog) {
  RefreshRowList(dialog, 0);
  Host().UpdateDialogItem(dialog, kPaletteListItem);
}

bool IsGridLayer(LayerRef layer) { return layer != 0 && Pages().IsLayerRestricted(layer) == 1; }

// While the button stays down, each row the pointer comes onto inside the
// click's area takes the value. `skip` is a row never set again (the eye's
// clicked row), 0 for none.
template <typename Set>
void PaintAlong(DialogWindow* dialog, const ListRowRecord& click, int32_t skip, Set set) {
  const Rect16& area = click.rect;
  int32_t last = click.row;
  if (area.top >= area.bottom || area.left >= area.right) return;
  while (Host().IsMouseButtonDown() != 0) {
    // The document or the palette closing mid-drag ends the drag.
    const LayoutPaletteState* state = GetPaletteState(dialog);
    if (Host().HasActiveDocument() == 0 || state == nullptr || state->closed != 0) return;
    Point16 at{};
    Host().GetMousePoint(&at);
    Host().GlobalToItemPoint(dialog, kPaletteListItem, &at);
    if (at.h < area.left || at.h >= area.right || at.v < area.top || at.v >= area.bottom) continue;
    const int32_t row = Host().GetListCellAtPoint(dialog, kPaletteListItem, at.h, at.v);
    if (row != last && row != skip && row >= 1 && row <= RowCount(dialog)) {
      set(row);
      RefreshRows(dialog);
    }
    last = row;
  }
}

// The row that lists the layer on the page, 0 when it is not shown.
int32_t FindLayerRow(DialogWindow* dialog, PageRef page, LayerRef layer) {
  const LayoutItem wanted = MakeItem(page, layer, 0, 0);
  const int32_t count = RowCount(dialog);
  for (int32_t row = 1; row <= count; ++row) {
    if (GetRow(dialog, row).item == wanted) return row;
  }
  return 0;
}

// Every other own layer of the page takes the value through its row; a layer
// whose row is folded away takes it directly unless it is locked.
template <typename SetRow, typename SetLayer>
void SetOtherOwnLayers(DialogWindow* dialog, PageRef page, LayerRef clicked, SetRow setRow, SetLayer setLayer) {
  const int32_t count = CountOwnLayers(page);
  for (int32_t i = 1; i <= count; ++i) {
    const LayerRef layer = GetOwnLayerAt(page, i);
    if (layer == clicked) continue;
    const int32_t row = FindLayerRow(dialog, page, layer);
    if (row != 0) {
      setRow(row);
    } else {
      setLayer(layer);
    }
  }
}

// One undo group for the whole click: the group is always closed.
template <typename Body>
int32_t InUndoGroup(int32_t undoText, int32_t redoText, Body body) {
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return 0;
  int32_t status = body();
  if (status == 0) status = SetUndoTexts(ModuleText(undoText), ModuleText(redoText));
  return undo.EndUndoGroup(status);
}

void EyeClick(DialogWindow* dialog, const ListRowRecord& click) {
  InUndoGroup(kStrUndoVisible, kStrRedoVisible, [&] {
    const LayoutRow row = GetRow(dialog, click.row);
    int32_t value = row.visible == 0 ? 1 : 0;
    SetItemVisible(dialog, click.row, value);
    RefreshRows(dialog);
    if ((click.modifiers & kApplyToOthers) == 0) {
      PaintAlong(dialog, click, click.row, [&](int32_t r) { SetItemVisible(dialog, r, value); });
      RefreshRows(dialog);
    } else if (IsLayerItem(row.item)) {
      const PageRef page = row.item.page;
      if (row.item.layer == Pages().GetCurrentLayer()) {
        int32_t shown = 0, hidden = 0;
        CountOwnLayerVisibility(page, &shown, &hidden);
        value = hidden < shown ? 1 : 0;
      }
      const int32_t others = value == 0 ? 1 : 0;
      SetOtherOwnLayers(
          dialog, page, row.item.layer, [&](int32_t r) { SetItemVisible(dialog, r, others); },
          [&](LayerRef layer) {
            int32_t changed = 0;
            if (Pages().GetLayerLocked(layer) == 0) ChangeLayerVisibleUnlessCurrent(page, layer, others, &changed);
          });
      RefreshRows(dialog);
    }
    return 0;
  });
}

void PrintableClick(DialogWindow* dialog, const ListRowRecord& click) {
  InUndoGroup(kStrUndoPrintable, kStrRedoPrintable, [&] {
    const int32_t value = GetRow(dialog, click.row).printable == 0 ? 1 : 0;
    SetRowPrintable(dialog, click.row, value);
    RefreshRows(dialog);
    PaintAlong(dialog, click, 0, [&](int32_t r) { SetRowPrintable(dialog, r, value); });
    return 0;
  });
}

void ColorOverrideClick(DialogWindow* dialog, const ListRowRecord& click) {
  InUndoGroup(kStrUndoColor, kStrRedoColor, [&] {
    const int32_t value = GetRow(dialog, click.row).colorOverride == 0 ? 1 : 0;
    SetRowColorOverride(dialog, click.row, value);
    RefreshRows(dialog);
    PaintAlong(dialog, click, 0, [&](int32_t r) { SetRowColorOverride(dialog, r, value); });
    return 0;
  });
}

void LockClick(DialogWindow* dialog, const ListRowRecord& click) {
  const LayoutRow row = GetRow(dialog, click.row);
  const LayerRef layer = row.item.layer;
  if (layer != 0 && (Pages().IsLayerRestricted(layer) != 0 || Pages().IsLayerProtected(layer) != 0)) return;
  // The current page or layer stays unlocked while objects on it are edited
  // in place.
  const bool current = layer == 0 ? row.item.page == Pages().GetCurrentPage() : layer == Pages().GetCurrentLayer();
  if (current && Host().IsInEditSession() != 0) {
    Host().ShowAlert(ModuleText(kStrLockInEditMode), ModuleText(kHostOkText), "", "");
    return;
  }
  const int32_t status = InUndoGroup(kStrUndoLocked, kStrRedoLocked, [&] {
    const int32_t value = row.locked == 0 ? 1 : 0;
    int32_t result = SetRowLocked(dialog, click.row, value);
    RefreshRows(dialog);
    if ((click.modifiers & kApplyToOthers) == 0) {
      PaintAlong(dialog, click, 0, [&](int32_t r) { SetRowLocked(dialog, r, value); });
    } else if (IsLayerItem(row.item)) {
      const int32_t others = value == 0 ? 1 : 0;
      SetOtherOwnLayers(
          dialog, row.item.page, layer, [&](int32_t r) { SetRowLocked(dialog, r, others); },
          [&](LayerRef other) { SetLayerLocked(other, others); });
      RefreshRows(dialog);
    }
    return result;
  });
  if (status != 0) Host().ShowErrorAlert(int16_t(status), ModuleText(kStrLockedOperation), "");
}

void MasterClick(DialogWindow* dialog, int32_t rowNumber) {
  const LayoutRow row = GetRow(dialog, rowNumber);
  const PageRef page = row.item.page;
  int32_t link = 0;
  if (!IsPageItem(row.item) || !IsOwnItem(row.item) || row.locked != 0 || Pages().GetPageFlag(page) != 0) return;
  if (Pages().GetLinkedItem(page, 32, &link) != 0 || link == 0) return;
  const int32_t status = InUndoGroup(kStrUndoMasterVisible, kStrRedoMasterVisible, [&] {
    ChangeSharedLayersVisible(page, IsAnySharedLayerVisible(page) != 0 ? 0 : 1);
    if (page == Pages().GetCurrentPage()) Services().document->RefreshAllViews();
    RefreshRows(dialog);
    return 0;
  });
  if (status != 0) Host().ShowErrorAlert(int16_t(status), ModuleText(kStrMasterVisibleOperation), "");
}

}  // namespace

void SetRowPrintable(DialogWindow* dialog, int32_t rowNumber, int32_t printable) {
  const LayoutRow row = GetRow(dialog, rowNumber);
  const LayoutItem& item = row.item;
  if (row.locked != 0 && !IsGridLayer(item.layer)) return;
  if (IsObjectItem(item)) {
    if (!IsGuideOrSectionObject(item.object) && Services().objectAttribute != nullptr &&
        Services().objectAttribute->SetObjectFlag(item.object, kAttributeNotPrinted, printable == 0 ? 1 : 0) == 0)
      RecordObjectPrintability(item.object, printable);
  } else if (IsLayerItem(item)) {
    SetLayerPrintable(item.page, item.layer, printable, &row);
    RecordLayerPrintability(item.page, item.layer, printable);
  } else if (item.page != 0) {
    if (SetPagePrintable(item.page, printable, &row) == 0) RecordPagePrintability(item.page, printable);
  }
}

void SetRowColorOverride(DialogWindow* dialog, int32_t rowNumber, int32_t on) {
  const LayoutRow row = GetRow(dialog, rowNumber);
  if (!IsLayerItem(row.item) || (row.locked != 0 && !IsGridLayer(row.item.layer))) return;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return;
  if (row.colorOverride != uint32_t(on) && IsOwnItem(row.item)) {
    status = Pages().ChangeLayerColor(row.item.layer, on != 0 ? &row.color : nullptr);
    if (status == 0) Services().document->RedrawDocument();
  }
  if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoColor), ModuleText(kStrRedoColor));
  status = undo.EndUndoGroup(status);
  if (status == 0) {
    RecordLayerColorOverride(row.item.layer, on);
  } else {
    Host().ShowErrorAlert(int16_t(status), ModuleText(kStrColorOperation), "");
  }
}

int32_t SetRowLocked(DialogWindow* dialog, int32_t rowNumber, int32_t locked) {
  const LayoutRow row = GetRow(dialog, rowNumber);
  const LayoutItem& item = row.item;
  if (row.locked == uint32_t(locked)) return 0;
  if (IsLayerItem(item)) {
    if (!IsOwnItem(item)) return 0;
    const int32_t status = SetLayerLocked(item.layer, locked);
    if (status == 0) RecordLayerLock(item.layer, locked);
    return status;
  }
  if (IsPageItem(item) && item.page != 0) {
    const int32_t status = SetPageLocked(item.page, locked, item.contextPage != 0 ? 1 : 0);
    if (status == 0) RecordPageLock(item.page, locked);
    return status;
  }
  if (!IsObjectItem(item) || GetGroupKind(item.object) == 2 || Services().objectAttribute == nullptr) return 0;
  const int32_t status = Services().objectAttribute->SetObjectFlag(item.object, kAttributeLocked, locked);
  if (status != 0) return status;
  Services().document->UpdateObject(item.object, 0);
  if (locked != 0) {
    RecordObjectLock(item.object);
  } else {
    RecordObjectUnlock(item.object);
  }
  // Every listener hears of the change.
  ObjectRef object = item.object;
  Host().BroadcastMessage(locked != 0 ? TM_NOTIFY_OBJECT_LOCKED : TM_NOTIFY_OBJECT_UNLOCKED, &object);
  return status;
}

bool RowPictureClick(DialogWindow* dialog, const ListRowRecord& click, int16_t part) {
  switch (part) {
    case kPartMaster: MasterClick(dialog, click.row); break;
    case kPartEye: EyeClick(dialog, click); break;
    case kPartLocked: LockClick(dialog, click); break;
    case kPartPrintable: PrintableClick(dialog, click); break;
    case kPartColorOverride: ColorOverrideClick(dialog, click); break;
    default: return false;
  }
  Services().status->RefreshStatus();
  return true;
}

void RowPictureDoubleClick(DialogWindow* dialog, const ListRowRecord& click, int16_t part) {
  if (part == kPartEye || part == kPartLocked || part == kPartPrintable) RowPictureClick(dialog, click, part);
}

}  // namespace lm::sheetdeck
