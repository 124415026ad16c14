// Help on a dialog item: the user asks what an item does, the dialog's
// procedure may hand back a text in a memory block, and the host keeps the
// text it would show and frees the block.
#include <algorithm>
#include <cstring>

#include "host/host.h"
#include "host/memory.h"
#include "host/memory_families.h"
#include "host/ui.h"
#include "sdk/dialog_item_help.h"
#include "sdk/host_procs.h"

namespace lm::host {

void Ui::AskItemHelp(DialogWindow& window, const DialogItem& item) {
  DialogItemHelpRecord record{};
  record.item = item.id;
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
  if (record.given != 0 && !text.empty()) helps_.push_back({window.id, item.id, text, record.width});
}

}  // namespace lm::host
