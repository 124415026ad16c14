#include "sharing/share_entries.h"

#include <cstring>

#include "shell/module_globals.h"

namespace lm::macros {

void InitTextEntry(DialogWindow* dialog, int32_t item, int32_t length, bool masked) {
  EditItemSetup setup{};
  setup.kind = kEditKindText;
  setup.maximum = length << 16;
  setup.itemId = int16_t(item);
  setup.masked = masked ? 1 : 0;
  Host().InitEditItem(dialog, &setup);
}

std::string EntryText(DialogWindow* dialog, int32_t item, size_t size) {
  std::string text(size + 1, '\0');
  Host().GetDialogItemText(dialog, item, text.data(), int32_t(size + 1));
  text.resize(strnlen(text.data(), size));
  return text;
}

}  // namespace lm::macros
