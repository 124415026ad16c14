// The 'GTRP' probe: a module that reaches the gradient suite as other
// modules do. Its Edit menu command "Directional Transparency" gives the one
// selected object a transparency from clear at its left edge to opaque at
// its right through GradientSuite::ApplyRecordToObject.
#include "sdk/fixed.h"
#include "sdk/gradient_records.h"
#include "sdk/messages.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/suites/gradient.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace {

constexpr uint32_t kProbeCode = lm::FourCC("GTRP");
constexpr int32_t kTransparencyCommand = 1;

int32_t ApplyDirectionalTransparency() {
  lm::HeldSuite<lm::GradientSuite> gradients(lm::kGradientSuiteName, lm::kGradientSuiteVersion);
  if (!gradients) return lm::kResultRefused;
  lm::GradientRecord record{};
  record.kind = lm::kGradientDirectional;
  record.startLevel = 0;
  record.endLevel = 100 << 16;
  record.startPoint = {50 << 16, 0};
  record.endPoint = {50 << 16, 100 << 16};
  return gradients->ApplyRecordToObject(0, &record);
}

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  switch (params.messageCode) {
    case lm::TM_INIT: {
      lm::CommandItemRecord item{};
      item.appInstance = lm::ModuleHostGlobals->appInstance;
      item.text = "Directional Transparency";
      item.owner = kProbeCode;
      item.number = kTransparencyCommand;
      item.one = 1;
      if (lm::MenuHandle command = lm::Host().NewCommandItem(&item)) {
        lm::Host().AddToHostMenu(lm::kEditHostMenu, command);
      }
      return 0;
    }
    case lm::TM_MENU_COMMAND: {
      const auto& menu = *static_cast<const lm::MenuCommandRecord*>(params.messageData);
      return menu.command == kTransparencyCommand ? ApplyDirectionalTransparency() : 0;
    }
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "transparencyprobe",
    .toolList = lm::ModuleTool(kProbeCode),
    .strings = {},
    .blobs = {},
});
