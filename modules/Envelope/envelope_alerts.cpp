#include "envelope_alerts.h"

#include "platform/strings.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::envelope {

std::string ModuleString(int32_t id) {
  char text[256] = {};
  platform::LoadStringA(ModuleInstance, uint32_t(id), text, sizeof text);
  return text;
}

void Alert(const std::string& text) {
  ToolString ok;
  ok.FromResource(kHostStrOk);
  Host().ShowAlert(text.c_str(), ok, "", "");
}

void AlertString(int32_t id) { Alert(ModuleString(id)); }

}  // namespace lm::envelope
