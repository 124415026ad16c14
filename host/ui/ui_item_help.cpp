// Help on a dialog item: the user asks what an item does (TM_DIALOG_ITEM_HELP)
// or rests the pointer on a row of a drawn list (TM_DIALOG_LIST_TIP); the
// dialog's procedure may hand back a text in a memory block, and the host
// keeps the text it would show and frees the block.
#include <algorithm>
#include <cstring>
#include <string>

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
namespace {

// The text of a block the procedure handed back, which the host frees.
// Only a block of the host's memory is taken. The text ends at its
// terminator, the size it gives or its block's end, whichever comes first.
bool TakeHandedText(Host& host, void* given, int32_t size, std::string* text) {
  const BlockHeader* block = given == nullptr ? nullptr : host.memory().blocks().Find(given, MemKind::Block);
  if (block == nullptr) return false;
  const size_t room = std::min<size_t>(size > 0 ? size_t(size) : 0, block->size);
  const auto* chars = static_cast<const char*>(given);
  *text = std::string(chars, strnlen(chars, room));
  host.procs().FreeMemBlock(given);
  return true;
}

}  // namespace

void Ui::AskItemHelp(DialogWindow& window, DialogItem& item, int32_t row, int32_t x) {
  using namespace platform;
  std::string text;
  if (row == 0) {
    DialogItemHelpRecord record{};
    record.item = item.id;
    CallProc(window, item.id, TM_DIALOG_ITEM_HELP, &record);
    if (TakeHandedText(host_, record.text, record.size, &text) && record.given != 0 && !text.empty())
      helps_.push_back({window.id, item.id, text, record.width});
    return;
  }
  if (item.kind != DialogItemKind::kDrawnList || item.window == nullptr || row < 1 || row > item.list.count) {
    NoteMissing("row " + std::to_string(row) + " of item " + std::to_string(item.id));
    return;
  }
  // The pointer rests in the middle of the row (or at `x` in it), scrolled
  // into view; the point is in the list's pixels.
  host_.procs().ScrollToListRow(&window, item.id, row);
  RECT cell{};
  SendToList(window, item, LB_GETITEMRECT, WPARAM(row - 1), LPARAM(&cell));
  ListTipRecord record{};
  record.h = int16_t(x >= 0 ? std::min<int32_t>(cell.left + x, cell.right - 1) : (cell.left + cell.right) / 2);
  record.v = int16_t((cell.top + cell.bottom) / 2);
  CallProc(window, item.id, TM_DIALOG_LIST_TIP, &record);
  // A tip is shown even when empty: it replaces the one of the row before.
  if (TakeHandedText(host_, record.text, record.length, &text) && record.shown != 0)
    helps_.push_back({window.id, item.id, text, record.width, record.row});
}

}  // namespace lm::host
