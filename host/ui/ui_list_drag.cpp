// Rows of a palette's drawn list dragged onto another of its rows, as a user
// does it: pressed on a row (which selects it), the drag begun there, the
// pointer brought over the target row's upper or lower half and let go, with
// the modifier keys held throughout; or dragged onto another item of the
// palette (a button) and let go in its middle. The palette decides at each event what
// the drag may do; a drag it does not begin ends as a plain click.
//
// A palette may run the drag through the host (RunListDrag) while it
// handles the drag's start: the host then moves the pointer row by row from
// the pressed row to the target inside that call, and the drop happens
// before the call returns.
#include <algorithm>
#include <functional>
#include <string>

#include "host/host.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "sdk/fixed.h"
#include "ui_internal.h"
#include "ui_windows.h"

namespace lm::host {
namespace {

// The pointer in the row's middle, a quarter of its height from its top
// or bottom edge.
ListRowRecord RowPoint(DialogItem& list, int32_t row, bool upper, uint32_t modifiers) {
  ListRowRecord record{};
  record.row = row;
  record.rect = ListRowRect(list, row);
  const int32_t quarter = (record.rect.bottom - record.rect.top) / 4;
  record.point.h = int16_t((record.rect.left + record.rect.right) / 2);
  record.point.v = int16_t(upper ? record.rect.top + quarter : record.rect.bottom - 1 - quarter);
  record.modifiers = ((modifiers & kModifierShift) != 0 ? kListClickRange : 0) |
                     ((modifiers & kModifierControl) != 0 ? kListClickToggle : 0);
  return record;
}

// The drag under way, while its start is with the palette: what RunListDrag plays.
struct RunningDrag {
  DialogWindow* palette = nullptr;
  const ListRowDrag* drag = nullptr;
  bool ran = false;
};
RunningDrag* gRunning = nullptr;
// The host ticks a resting drag every this many milliseconds.
constexpr uint32_t kTickMs = 100;

// Over the item's middle, then let go there.
void DropOnItem(Ui& ui, DialogWindow& palette, DialogItem& target, const std::function<bool()>& live) {
  DialogMouseRecord at{target.rect, Point16{int16_t((target.rect.top + target.rect.bottom) / 2),
                                            int16_t((target.rect.left + target.rect.right) / 2)}};
  const int32_t id = target.id;
  for (uint32_t code : {TM_DIALOG_DRAG_OVER_ITEM, TM_DIALOG_DROP_ON_ITEM}) {
    if (live()) ui.Event(palette, id, code, &at);
  }
}

}  // namespace

int32_t RunListDrag(DialogWindow* window, int32_t item, const void* /*press*/, const void* data) {
  Ui& ui = CurrentUi();
  RunningDrag* running = gRunning;
  if (running == nullptr || running->ran || ui.Live(window) != running->palette || item != running->drag->item)
    return -1;
  running->ran = true;
  DialogWindow& palette = *running->palette;
  const ListRowDrag& drag = *running->drag;
  if (drag.onPage) {
    // Out of the palette and let go on the page: the dialog hears where.
    ui.Event(palette, drag.item, TM_DIALOG_DRAG_LEAVE, nullptr);
    ListPageDropRecord drop{DoubleToFixed(drag.pageX), DoubleToFixed(drag.pageY), data};
    if (ui.Live(&palette) != nullptr && !palette.closed)
      ui.Event(palette, drag.item, TM_DIALOG_LIST_DROP_ON_PAGE, &drop);
    return 0;
  }
  const int16_t id = palette.id;
  auto live = [&] { return ui.Live(&palette) != nullptr && !palette.closed && palette.id == id; };
  DialogItem* list = palette.Item(drag.item);
  // Row by row from the pressed one to the target; each event may have
  // rebuilt the rows, so each row's place is read again.
  const int32_t last = drag.onItem != 0 ? drag.from : drag.to;
  const int32_t step = last < drag.from ? -1 : 1;
  HostProcs& procs = CurrentHost().procs();
  for (int32_t row = drag.from;; row += step) {
    if (!live() || (list = palette.Item(drag.item)) == nullptr || row > list->list.count) break;
    // The pointer moves over rows the list shows.
    procs.ScrollToListRow(&palette, drag.item, row);
    ListRowRecord over = RowPoint(*list, row, drag.above, 0);
    ui.ListEvent(palette, *list, TM_DIALOG_LIST_DRAG_ENTER, &over);
    if (!live()) break;
    over = RowPoint(*list, std::min(row, list->list.count), drag.above, 0);
    ui.ListEvent(palette, *list, TM_DIALOG_LIST_DRAG_OVER, &over);
    if (row == last) break;
  }
  if (!live() || (list = palette.Item(drag.item)) == nullptr) return 0;
  if (drag.onItem != 0) {
    // Out of the list, onto the item.
    ui.Event(palette, drag.item, TM_DIALOG_DRAG_LEAVE, nullptr);
    if (DialogItem* target = palette.Item(drag.onItem); target != nullptr && live())
      DropOnItem(ui, palette, *target, live);
    return 0;
  }
  ListRowRecord drop = RowPoint(*list, std::min(drag.to, list->list.count), drag.above, 0);
  // Resting, the pointer stays where it is while the list may scroll under it.
  for (uint32_t rested = 0; rested + kTickMs <= drag.restMs && live(); rested += kTickMs) {
    CurrentHost().messages().Spend(kTickMs);
    if ((list = palette.Item(drag.item)) == nullptr) return 0;
    const int32_t under = procs.GetListCellAtPoint(&palette, drag.item, drop.point.h, drop.point.v);
    if (under < 1) break;
    ListRowRecord tick = drop;
    tick.row = under;
    tick.rect = ListRowRect(*list, under);
    ui.ListEvent(palette, *list, TM_DIALOG_LIST_DRAG_TICK, &tick);
    drop.row = under;
    drop.rect = tick.rect;
  }
  if (!live() || (list = palette.Item(drag.item)) == nullptr) return 0;
  ui.ListEvent(palette, *list, TM_DIALOG_LIST_DROP, &drop);
  return 0;
}

std::string DragRowsInDialog(Host& host, DialogWindow* palette, const ListRowDrag& drag) {
  Ui& ui = host.ui();
  DialogItem* list = palette->Item(drag.item);
  if (list == nullptr || list->kind != DialogItemKind::kDrawnList || list->window == nullptr)
    return "no list " + std::to_string(drag.item) + " in palette " + std::to_string(palette->id);
  for (int32_t row : {drag.from, drag.onItem != 0 ? drag.from : drag.to}) {
    if (row < 1 || row > list->list.count)
      return "row " + std::to_string(row) + " of item " + std::to_string(drag.item);
  }
  DialogItem* target = drag.onItem != 0 ? palette->Item(drag.onItem) : nullptr;
  if (drag.onItem != 0 && (target == nullptr || !target->visible))
    return "item " + std::to_string(drag.onItem) + " of palette " + std::to_string(palette->id);
  const uint32_t held = ui.modifiers();
  ui.SetModifiers(drag.modifiers);
  const int16_t id = palette->id;
  auto live = [&] { return ui.Live(palette) != nullptr && !palette->closed && palette->id == id; };
  // The press selects the row (the copy key does not add to the selection).
  ListRowRecord press = RowPoint(*list, drag.from, true, 0);
  ui.ListEvent(*palette, *list, TM_DIALOG_LIST_SELECT, &press);
  ListDragRecord begin{};
  begin.row = drag.from;
  RunningDrag running{palette, &drag, false};
  RunningDrag* outer = gRunning;
  gRunning = &running;
  const bool begun = live() && ui.ListEvent(*palette, *list, TM_DIALOG_LIST_DRAG_START, &begin) != 0;
  gRunning = outer;
  if (running.ran || !live()) {
    ui.SetModifiers(held);
    return "";
  }
  if (!begun) {
    ui.ListEvent(*palette, *list, TM_DIALOG_LIST_MOUSE_UP, &press);
    ui.SetModifiers(held);
    return "";
  }
  if (target != nullptr) {
    DropOnItem(ui, *palette, *target, live);
    ui.SetModifiers(held);
    return "";
  }
  // Onto the page only through the palette's own drag.
  if (drag.onPage) {
    ui.SetModifiers(held);
    return "palette " + std::to_string(palette->id) + " runs no drag of its rows onto the page";
  }
  ListRowRecord over = RowPoint(*list, drag.to, drag.above, 0);
  for (uint32_t code : {TM_DIALOG_LIST_DRAG_ENTER, TM_DIALOG_LIST_DRAG_OVER, TM_DIALOG_LIST_DROP}) {
    if (!live()) break;
    // Each event may have rebuilt the rows: the target's place is read again.
    over = RowPoint(*list, std::min(drag.to, list->list.count), drag.above, 0);
    ui.ListEvent(*palette, *list, code, &over);
  }
  ui.SetModifiers(held);
  return "";
}

bool Ui::DropOnPaletteList(int32_t item, int32_t row, bool* taken) {
  *taken = false;
  for (auto at = palettes_.rbegin(); at != palettes_.rend(); ++at) {
    DialogWindow* palette = *at;
    DialogItem* list = Live(palette) && !palette->closed ? palette->Item(item) : nullptr;
    if (list == nullptr || list->kind != DialogItemKind::kDrawnList || !list->visible || row < 1 ||
        row > list->list.count)
      continue;
    const int16_t id = palette->id;
    auto live = [&] { return Live(palette) != nullptr && !palette->closed && palette->id == id; };
    // The user brings the row into view to let go on it.
    host_.procs().ScrollToListRow(palette, item, row);
    uint8_t& active = host_.globals().objectDragActive;
    active = 1;
    // The list is asked first whether it takes the objects where they are.
    const ListRowRecord pointer = RowPoint(*list, row, false, 0);
    PaletteDropQueryRecord query{0, pointer.point, {}, 0};
    Event(*palette, item, TM_PALETTE_DROP_QUERY, &query);
    if (query.accept != 1 || !live()) {
      active = 0;
      return true;
    }
    int32_t answered = 0;
    for (uint32_t code : {TM_DIALOG_LIST_DRAG_ENTER, TM_DIALOG_LIST_DRAG_OVER, TM_DIALOG_LIST_DROP}) {
      if (!live() || (list = palette->Item(item)) == nullptr) break;
      ListRowRecord over = RowPoint(*list, std::min(row, list->list.count), false, 0);
      answered = ListEvent(*palette, *list, code, &over);
    }
    active = 0;
    *taken = answered != 0;
    return true;
  }
  return false;
}

std::string DragListRows(Host& host, const ListRowDrag& drag) {
  DialogWindow* palette = nullptr;
  for (DialogWindow* open : host.ui().palettes()) {
    if (open->id == drag.palette && !open->closed) palette = open;
  }
  if (palette == nullptr) return "no open palette " + std::to_string(drag.palette);
  return DragRowsInDialog(host, palette, drag);
}

}  // namespace lm::host
