// A scripted click at a point of a drawn list's row: the list is scrolled to
// the row, and its procedure gets the press and the release with the point
// and the modifier keys, which are held for the time of the click.
#include "host/host.h"
#include "host/ui.h"
#include "ui_windows.h"

namespace lm::host {

void Ui::ClickRowAtAction(DialogWindow& window, DialogItem& item, const UserAction& action) {
  const int32_t row = int32_t(action.value);
  if (item.kind != DialogItemKind::kDrawnList || item.window == nullptr || row < 1 || row > item.list.count) {
    NoteMissing("row " + std::to_string(row) + " of item " + std::to_string(item.id));
    return;
  }
  host_.procs().ScrollToListRow(&window, item.id, row);
  ListRowRecord record{};
  record.row = row;
  record.rect = ListRowRect(item, row);
  record.point = Point16{int16_t(record.rect.top + int32_t(action.point[1])),
                         int16_t(record.rect.left + int32_t(action.point[0]))};
  record.modifiers = action.modifiers;
  const uint32_t held = modifiers_;
  modifiers_ = action.modifiers;
  item.value = row;
  const int16_t id = item.id;
  ListEvent(window, item, TM_DIALOG_LIST_SELECT, &record);
  // The press may have closed the palette or remade the list.
  DialogItem* list = Live(&window) != nullptr && !window.closed ? window.Item(id) : nullptr;
  if (list != nullptr && list->kind == DialogItemKind::kDrawnList) {
    ListRowRecord up = record;
    ListEvent(window, *list, TM_DIALOG_LIST_MOUSE_UP, &up);
  }
  modifiers_ = held;
}

}  // namespace lm::host
