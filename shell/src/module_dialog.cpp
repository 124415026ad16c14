#include "shell/module_dialog.h"

#include "sdk/byte_order.h"
#include "shell/module_globals.h"

namespace lm {

DialogRecord ModuleDialogRecord(int16_t id, DialogProc proc, void* data, const char* title) {
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = id;
  record.proc = proc;
  record.data = data;
  CopyFixedText(record.title, sizeof record.title, title);
  record.placement1 = 1;
  record.sizes[0] = 3000;
  record.sizes[1] = 180;
  record.sizes[2] = 3000;
  record.sizes[3] = 180;
  return record;
}

}  // namespace lm
