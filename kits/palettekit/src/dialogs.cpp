#include "palettekit/dialogs.h"

#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::palettekit {

int32_t RunToolDialog(uint32_t toolCode, int16_t dialogId, DialogProc proc, void* userData, const char* title) {
  const HostProcs& host = *ModuleHostProcs;
  if (host.FindToolByCode(toolCode) == -1) return 0;
  DialogRecord record = ModuleDialogRecord(dialogId, proc, userData, title);
  record.flags[2] = 1;
  return host.RunModalDialog(&record);
}

}  // namespace lm::palettekit
