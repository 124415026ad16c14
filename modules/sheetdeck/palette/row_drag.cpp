#include "palette/row_drag.h"

#include <algorithm>

#include "layout_ids.h"
#include "layout_items.h"
#include "layout_text.h"
#include "palette/delete_selection.h"
#include "palette/drop_operations.h"
#include "palette/expansion_store.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palette/palette_window.h"
#include "palette/row_clicks.h"
#include "palette/row_drawing.h"
#include "palette/row_drops.h"
#include "palette/row_list.h"
#include "palettekit/list_geometry.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// The row of the latest drop during the running drag, -1 none.
int32_t gLastDropRow = -1;

constexpr double kScrollWait = 1.0;  // seconds at the edge before the list scrolls
constexpr int16_t kDropLineBand = 4;

// What the rows carry while they are dragged: the row they started on.
struct RowDragData {
  int32_t kind;
  int32_t row;
  int32_t none;
};
constexpr int32_t kRowDragKind = 0x1002;

void RedrawRow(DialogWindow* dialog, int32_t row) {
  if (row > 0) Host().InvalidateListRow(dialog, kPaletteListItem, row);
}

bool IsInUpperHalf(const ListRowRecord& record) {
  return record.point.v < record.rect.top + (record.rect.bottom - record.rect.top) / 2;
}

// The dragged items may go only while every one of them is still there: a
// drag outlives nothing it carries.
bool DraggedItemsLive(DialogWindow* dialog) {
  return SelectionCount(dialog) > 0 && int32_t(LiveSelectedItems(dialog).size()) == SelectionCount(dialog);
}

uint32_t DropBits(DialogWindow* dialog, int32_t kind, const LayoutItem& target) {
  if (kind == kTrackRows) {
    if (!DraggedItemsLive(dialog)) return 0;
    return SelectionCapabilities(dialog) & SelectionDropFlags(dialog, target);
  }
  if (!AcceptsDocumentObjects(target)) return 0;
  return HostSelectionCapabilities() & HostSelectionDropFlags(target);
}

// Rows dragged over a collapsed row open it: layers over their own page,
// objects over their own layer.
void OpenUnderDraggedRows(DialogWindow* dialog, int32_t kind, const LayoutItem& target) {
  LayoutExpansionStore* store = GetExpansionStore(dialog);
  if (store == nullptr || !IsOwnItem(target)) return;
  int32_t state = 0;
  bool opened = false;
  if (kind == kTrackRows && OnlyLayersSelected(dialog) && IsPageItem(target)) {
    if (GetPageState(store, target.page, &state) == 0 && state != kStateExpanded)
      opened = SetPageState(store, target.page, kStateExpanded) == 0;
  }
  const bool objects = kind == kTrackDocumentObjects || (kind == kTrackRows && OnlyObjectsSelected(dialog));
  if (objects && IsLayerItem(target) && CanExpandItem(target)) {
    if (GetLayerState(store, target.page, target.layer, &state) == 0 && state != kStateExpanded)
      opened = SetLayerState(store, target.page, target.layer, kStateExpanded) == 0;
  }
  if (!opened) return;
  Pages().NotifyLayoutChanged();
  RefreshRowList(dialog, 0);
}

// Takes the drop-target mark off its row.
void ClearDropTarget(DialogWindow* dialog) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->dragRow == -1) return;
  const int32_t row = state->dragRow;
  state->dragRow = -1;
  InvalidateDropLine(dialog, row);
  RedrawRow(dialog, row);
}

}  // namespace

void InvalidateDropLine(DialogWindow* dialog, int32_t row) {
  if (row == 0) return;
  Rect16 r{};
  Host().GetListRowRect(dialog, kPaletteListItem, row, &r);
  Rect16 bottom{int16_t(r.bottom - kDropLineBand), r.left, r.bottom, r.right};
  Rect16 top{r.top, r.left, int16_t(r.top + kDropLineBand), r.right};
  Host().InvalidateDialogItemRect(dialog, kPaletteListItem, &bottom);
  Host().InvalidateDialogItemRect(dialog, kPaletteListItem, &top);
}

int32_t StartRowDrag(DialogWindow* dialog, const ListDragRecord& record) {
  gLastDropRow = -1;
  if (record.row == 0 || GetPaletteState(dialog) == nullptr) return 0;
  if (IsMixedSelection(dialog) || GetClickTrackerMode(dialog) != 3) return 0;
  FeedClickTracker(dialog, TM_DIALOG_LIST_DRAG_START);
  const int16_t start = int16_t(record.row);
  GetPaletteState(dialog)->dragging = start;
  const RowDragData data{kRowDragKind, record.row, -1};
  const int32_t ran = Host().RunListDrag(dialog, kPaletteListItem, &record, &data);
  // The palette may have closed during the drag: its record went with it.
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->closed != 0) return 1;
  state->dragging = 0;
  // The scrolling at the list's edge stops with the drag.
  state->clickPhase = kClickIdle;
  // The drag ended the press it began with: no release follows.
  state->syncSuspended = 0;
  state->pressInfo = 0;
  if (state->clickTracker != nullptr) *state->clickTracker = ClickTracker{};
  if (ran != 0) {
    // No drag: the press stays a click.
    FeedClickTracker(dialog, TM_DIALOG_LIST_SELECT);
    return 0;
  }
  const int32_t count = state->rowCount;
  const int32_t first = gLastDropRow == -1 ? 1 : std::min<int32_t>(start, gLastDropRow);
  const int32_t last = gLastDropRow == -1 ? count : std::max<int32_t>(start, gLastDropRow);
  for (int32_t row = first; row <= last && row <= count; ++row) RedrawRow(dialog, row);
  state->dragRow = -1;
  return 1;
}

void RowDragEnter(DialogWindow* dialog, const ListRowRecord& /*record*/) {
  FeedClickTracker(dialog, TM_DIALOG_LIST_DRAG_ENTER);
}

void RowDragOver(DialogWindow* dialog, const ListRowRecord& record) {
  const int32_t row = record.row;
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (row == 0 || state == nullptr) return;
  const int32_t kind = GetClickTrackerMode(dialog);
  if (kind != kTrackRows && ModuleHostGlobals->objectDragActive == 0) return;
  const LayoutItem target = GetRow(dialog, row).item;
  const uint32_t mode = IsRowItemLive(dialog, row) ? GetDropMode(dialog, DropBits(dialog, kind, target)) : kDropNone;
  int32_t marked = -1;
  const bool upper = record.point.v <= (record.rect.top + record.rect.bottom) / 2;
  if (mode != kDropNone) {
    marked = row;
    OpenUnderDraggedRows(dialog, kind, target);
  }
  state = GetPaletteState(dialog);
  const uint32_t oldFlag = state->dragFlag;
  const int32_t old = state->dragRow;
  if (marked != -1) state->dragFlag = upper ? 1 : 0;
  state->dragRow = int16_t(marked);
  if (marked != -1) {
    const bool line = TakesInsertionLine(dialog, target);
    if (!line && marked != old) RedrawRow(dialog, marked);
    if (line && (marked != old || state->dragFlag != oldFlag)) InvalidateDropLine(dialog, marked);
  }
  if (old != -1 && old != marked) {
    InvalidateDropLine(dialog, old);
    RedrawRow(dialog, old);
  }
  FeedClickTracker(dialog, TM_DIALOG_LIST_DRAG_OVER, marked != -1);
  SetDropCursor(target, mode);
  Host().UpdateDialogItem(dialog, kPaletteListItem);
}

void RowDragLeave(DialogWindow* dialog) {
  FeedClickTracker(dialog, TM_DIALOG_DRAG_LEAVE);
  ClearDropTarget(dialog);
  Host().UpdateDialogItem(dialog, kPaletteListItem);
}

void AutoScrollTick(DialogWindow* dialog, const ListRowRecord& record) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  const double now = Host().GetTimeSeconds();
  const bool upper = IsInUpperHalf(record);
  int32_t first = 0, last = 0;
  palettekit::GetVisibleListRange(dialog, kPaletteListItem, &first, &last);
  const int32_t count = Host().GetListRowCount(dialog, kPaletteListItem);
  const bool zone = (record.row == first && upper) || (record.row == last && !upper);
  switch (state->clickPhase) {
    case kClickIdle:
      if (zone) {
        state->clickPhase = kClickWaiting;
        state->lastClickTime = now;
      }
      return;
    case kClickWaiting:
      if (!zone) {
        state->clickPhase = kClickIdle;
      } else if (now - state->lastClickTime > kScrollWait) {
        state->clickPhase = kClickScrolling;
      }
      return;
    case kClickScrolling: break;
    default: state->clickPhase = kClickIdle; return;
  }
  if (!zone) {
    // Away from the edge the scrolling pauses; back at it, it goes on at once.
    state->clickPhase = kClickWaiting;
    return;
  }
  int32_t top = first;
  if (record.row == first && first > 1) top = first - 1;
  if (record.row == last && last < count) top = first + 1;
  if (top == first) return;
  Host().SetListTopRow(dialog, kPaletteListItem, top);
  Host().InvalidateDialogItem(dialog, kPaletteListItem);
  // The pointer stayed where it was: it is over the next row now.
  const int32_t from = state->dragRow != -1 ? state->dragRow : record.row;
  const int32_t next = from + (top < first ? -1 : 1);
  ListRowRecord leave = record;
  leave.row = from;
  LayoutPaletteProc(dialog, kPaletteListItem, TM_DIALOG_LIST_DRAG_LEAVE_ROW, &leave);
  ListRowRecord enter = record;
  enter.row = next;
  Host().GetListRowRect(dialog, kPaletteListItem, next, &enter.rect);
  LayoutPaletteProc(dialog, kPaletteListItem, TM_DIALOG_LIST_DRAG_ENTER, &enter);
  ListRowRecord over = enter;
  over.point.v = int16_t(record.point.v + (enter.rect.top - record.rect.top));
  over.point.h = int16_t(record.point.h + (enter.rect.left - record.rect.left));
  LayoutPaletteProc(dialog, kPaletteListItem, TM_DIALOG_LIST_DRAG_OVER, &over);
}

void RowDrop(DialogWindow* dialog, const ListRowRecord& record) {
  const int32_t row = record.row;
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (row == 0 || state == nullptr) return;
  gLastDropRow = row;
  const LayoutItem target = GetRow(dialog, row).item;
  const int32_t marked = state->dragRow;
  const int32_t kind = GetClickTrackerMode(dialog);
  const int16_t started = state->dragging;
  // A row whose item is gone, or dragged items that are, take no drop.
  if (kind == kTrackRows && started != 0 && IsRowItemLive(dialog, row)) {
    const bool upper = IsInUpperHalf(record);
    switch (GetDropMode(dialog, DropBits(dialog, kind, target))) {
      case kDropCopy: CopyDroppedRows(dialog, row, upper); break;
      case kDropShare: ShareDroppedLayers(dialog, row, upper); break;
      case kDropMove:
        if (row != started) MoveDroppedRows(dialog, row, upper);
        break;
      default: break;
    }
  }
  if (kind == kTrackDocumentObjects && IsRowItemLive(dialog, row) && DropHostObjectsOnRow(dialog, row) == 0)
    Host().InvalidateDialogItem(dialog, kPaletteListItem);
  if (marked != -1) {
    ClearDropTarget(dialog);
    RefreshRowList(dialog, 0);
    Host().UpdateDialogItem(dialog, kPaletteListItem);
  }
  FeedClickTracker(dialog, TM_DIALOG_LIST_DROP);
}

void TrashDragEnter(DialogWindow* dialog) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->dragging == 0) return;
  if (SelectionCount(dialog) > 0 && (SelectionCapabilities(dialog) & kCanDelete) != 0) {
    state->trashHighlighted = 1;
    Host().InvalidateDialogItem(dialog, kItemTrash);
  }
  Host().SetStandardCursor(kCursorRefused);
}

void TrashDragLeave(DialogWindow* dialog) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->trashHighlighted == 0) return;
  state->trashHighlighted = 0;
  Host().InvalidateDialogItem(dialog, kItemTrash);
}

void TrashDrop(DialogWindow* dialog) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->trashEnabled == 0 || state->dragging == 0) return;
  if (DraggedItemsLive(dialog)) {
    if ((SelectionCapabilities(dialog) & kCanDelete) == 0) {
      Host().ShowAlert(ModuleText(kStrDeleteLockedRefused), ModuleText(kHostOkText), "", "");
    } else {
      DeleteSelectedItems(dialog);
    }
  }
  if ((state = GetPaletteState(dialog)) == nullptr) return;
  state->trashHighlighted = 0;
  Host().InvalidateDialogItem(dialog, kItemTrash);
}

}  // namespace lm::sheetdeck
