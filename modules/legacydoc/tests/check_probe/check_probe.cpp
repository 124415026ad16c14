// The 'chck' probe (check_probe_messages.h).
#include "check_probe_messages.h"
#include "sdk/fourcc.h"
#include "sdk/import_messages.h"
#include "sdk/messages.h"
#include "sdk/module_resources.h"
#include "shell/module_globals.h"

namespace {

using namespace checkprobe;

CheckLog gLog{};
uint32_t gStop = 0;

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  switch (params.messageCode) {
    case lm::TM_INIT:
      gLog = {};
      gStop = 0;
      return 0;
    case lm::TM_CHECK_IMPORT:
      ++gLog.checks;
      *static_cast<uint32_t*>(params.messageData) = gStop;
      return 0;
    case lm::TM_REPORT_MISSING_KINDS: {
      const auto& report = *static_cast<const lm::MissingKindsReport*>(params.messageData);
      ++gLog.reports;
      for (int32_t i = 0; i < report.count && gLog.codeCount < 16; ++i) gLog.codes[gLog.codeCount++] = report.codes[i];
      return 0;
    }
    case kSetStop: gStop = *static_cast<const uint32_t*>(params.messageData); return 0;
    case kTakeLog:
      *static_cast<CheckLog*>(params.messageData) = gLog;
      gLog = {};
      return 0;
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "checkprobe",
    .toolList = lm::ModuleTool(lm::kImportCheckTool),
    .strings = {},
    .blobs = {},
});
