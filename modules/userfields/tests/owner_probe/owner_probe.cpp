// The 'OWNR' probe (owner_probe_messages.h).
#include "owner_probe_messages.h"
#include "sdk/messages.h"
#include "sdk/module_resources.h"
#include "sdk/property_records.h"
#include "shell/module_globals.h"

namespace {

using namespace ownerprobe;

OwnerLog gLog{};
uint32_t gAllowed = 1;

int32_t PropertyChanged(lm::PropertyChangeRecord& record) {
  if (record.query != 0) {
    ++gLog.queries;
    record.allowed = gAllowed;
    record.status = 0;
    return 1;
  }
  if (gLog.count < 8) gLog.notices[gLog.count] = {record.object, record.id, record.field};
  ++gLog.count;
  return 1;
}

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  switch (params.messageCode) {
    case lm::TM_INIT:
      gLog = {};
      gAllowed = 1;
      return 0;
    case lm::TM_PROPERTY_CHANGED: return PropertyChanged(*static_cast<lm::PropertyChangeRecord*>(params.messageData));
    case kSetAllowed: gAllowed = *static_cast<const uint32_t*>(params.messageData); return 0;
    case kTakeLog:
      *static_cast<OwnerLog*>(params.messageData) = gLog;
      gLog = {};
      return 0;
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "ownerprobe",
    .toolList = lm::ModuleTool(ownerprobe::kOwnerProbeCode),
    .strings = {},
    .blobs = {},
});
