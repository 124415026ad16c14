#include "tool_dialogs.h"

#include "sdk/byte_order.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::brushwork {

DialogRecord ToolOptionsDialog(int16_t id, DialogProc proc, void* data, const char* title) {
  DialogRecord record = ModuleDialogRecord(id, proc, data, title);
  record.flags[1] = 1;
  return record;
}

EditItemSetup WholeNumberField(int32_t item, int32_t minimum, int32_t maximum) {
  EditItemSetup setup{};
  setup.minimum = minimum << 16;
  setup.maximum = maximum << 16;
  setup.step = 1 << 16;
  setup.kind = 2;
  setup.decimals = 0;
  setup.itemId = int16_t(item);
  return setup;
}

}  // namespace lm::brushwork
