#include "palettekit/dialogs.h"

#include <cstdio>

#include "shell/module_globals.h"

namespace lm::palettekit {

int32_t RunToolDialog(uint32_t toolCode, int16_t dialogId, DialogProc proc, void* userData, const char* title) {
  const HostProcs& host = *ModuleHostProcs;
  if (host.FindToolByCode(toolCode) == -1) return 0;
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = dialogId;
  record.proc = proc;
  record.data = userData;
  std::snprintf(record.title, sizeof record.title, "%s", title != nullptr ? title : "");
  record.placement0 = 0;
  record.placement1 = 1;
  record.sizes[0] = 3000, record.sizes[1] = 180, record.sizes[2] = 3000, record.sizes[3] = 180;
  record.flags[0] = 0, record.flags[1] = 0, record.flags[2] = 1;
  return host.RunModalDialog(&record);
}

}  // namespace lm::palettekit
