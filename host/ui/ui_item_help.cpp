// Help on a dialog item: the user asks what an item does (or a row of a
// drawn list, the pointer resting on it), the dialog's procedure may hand
// back a text in a memory block, and the host keeps the text it would show
// and frees the block.
#include <algorithm>
#include <cstring>

#include "host/host.h"
#include "host/memory.h"
#include "host/memory_families.h"
#include "host/ui.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "sdk/dialog_item_help.h"
#include "sdk/host_procs.h"
#include "ui_windows.h"

namespace lm::host {

void Ui::AskItemHelp(DialogWindow& window, DialogItem& item, int32_t row) {
  using namespace platform;
  DialogItemHelpRecord record{};
  record.item = item.id;
  record.h = (item.rect.left + item.rect.right) / 2;
  record.v = (item.rect.top + item.rect.bottom) / 2;
  if (row != 0) {
    if (item.kind != DialogItemKind::kDrawnList || item.window == nullptr || row < 1 || row > item.list.count) {
      NoteMissing("row " + std::to_string(row) + " of item " + std::to_string(item.id));
      return;
    }
    host_.procs().ScrollToListRow(&window, item.id, row);
    RECT cell{};
    SendToList(window, item, LB_GETITEMRECT, WPARAM(row - 1), LPARAM(&cell));
    record.h = item.rect.left + (cell.left + cell.right) / 2;
    record.v = item.rect.top + (cell.top + cell.bottom) / 2;
  }
  CallProc(window, item.id, TM_DIALOG_ITEM_HELP, &record);
  // Only a block of the host's memory is taken (and freed).
  const BlockHeader* block =
      record.text == nullptr ? nullptr : host_.memory().blocks().Find(record.text, MemKind::Block);
  if (block == nullptr) return;
  // The text ends at its terminator, the size it gives or its block's end,
  // whichever comes first.
  const size_t room = std::min<size_t>(record.size > 0 ? size_t(record.size) : 0, block->size);
  const auto* chars = static_cast<const char*>(record.text);
  const std::string text(chars, strnlen(chars, room));
  host_.procs().FreeMemBlock(record.text);
  // A text handed back is shown even when empty: over a list's row it
  // replaces the tip of the row before.
  if (record.given != 0 && (row != 0 || !text.empty()))
    helps_.push_back({window.id, item.id, text, record.width, record.tag, row});
}

}  // namespace lm::host
