// The 'DROP' probe (drop_probe_messages.h).
#include "drop_probe_messages.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/module_resources.h"
#include "sdk/paint_records.h"
#include "sdk/procs/ui_types.h"
#include "shell/module_globals.h"

namespace {

using namespace dropprobe;

DropLog gLog{};
int32_t gAnswer = 1;
lm::PaletteTool* gTarget = nullptr;

int32_t TargetProc(lm::PaletteTool*, uint32_t code, void* data) {
  DropEvent event{code, 0, 0, 0};
  if (code == lm::TM_TOOL_CONTEXT_MENU && data != nullptr) {
    // The probe stands for any tool and logs whichever paint event reaches it.
    const auto& e = *static_cast<const lm::PaintToolContextEvent*>(data);
    event = {code, e.x, e.y, e.modifiers};
  } else if (data != nullptr) {
    // The probe stands for any tool and logs whichever paint event reaches it.
    const auto& e = *static_cast<const lm::PaintToolPointEvent*>(data);
    event = {code, e.x, e.y, e.modifiers};
  }
  if (gLog.count < 8) gLog.events[gLog.count] = event;
  ++gLog.count;
  return gAnswer;
}

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  switch (params.messageCode) {
    case lm::TM_INIT:
      gLog = {};
      gAnswer = 1;
      // Kept out of the toolbox's groups: it only takes events passed on.
      gTarget = lm::Host().RegisterPaletteTool(0, 0, 0, 0, params.toolId, lm::FourCC("dtgt"), lm::FourCC("hide"), 0,
                                               &TargetProc);
      return 0;
    case lm::TM_GET_TOOL_TARGET: static_cast<lm::ToolTargetRecord*>(params.messageData)->handler = gTarget; return 0;
    case kSetAnswer: gAnswer = *static_cast<const int32_t*>(params.messageData); return 0;
    case kTakeLog:
      *static_cast<DropLog*>(params.messageData) = gLog;
      gLog = {};
      return 0;
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "dropprobe",
    .toolList = lm::ModuleTool(lm::kDropToolCode),
    .strings = {},
    .blobs = {},
});
