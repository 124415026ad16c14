// The module's one door to the host: stdtool, the module-wide records and the
// refusal to start under a host that is too old.
#include "shell/entry.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm {

ToolParams IdleToolParams{};
ToolParams* CurrentToolParams = &IdleToolParams;
int16_t ModuleToolId = 0;
HostGlobals* ModuleHostGlobals = nullptr;
HostProcs* ModuleHostProcs = nullptr;
InstanceHandle ModuleInstance = nullptr;

void BuildOldHostMessage(const char* toolName, char* out) {
  static constexpr char kHead[] = "Could not load the tool named ";
  static constexpr char kTail[] = " because the Lumaro application is an older version.";
  int16_t n = 0;
  for (int16_t i = 0; kHead[i]; ++i) out[n++] = kHead[i];
  for (int16_t i = 0; i < 127 && toolName[i]; ++i) out[n++] = toolName[i];
  for (int16_t i = 0; kTail[i]; ++i) out[n++] = kTail[i];
  out[n] = '\0';
}

namespace {

// Puts the outer call's block back however the inner call ends.
class CurrentParamsScope {
 public:
  explicit CurrentParamsScope(ToolParams* params) : saved_(CurrentToolParams) { CurrentToolParams = params; }
  ~CurrentParamsScope() { CurrentToolParams = saved_; }
  CurrentParamsScope(const CurrentParamsScope&) = delete;
  CurrentParamsScope& operator=(const CurrentParamsScope&) = delete;

 private:
  ToolParams* saved_;
};

int32_t RefuseOldHost(const ToolParams& params) {
  char message[256];
  BuildOldHostMessage(params.toolName, message);
  if (ModuleHostProcs && ModuleHostProcs->ShowAlert) ModuleHostProcs->ShowAlert(message, "OK", "", "");
  return 0;
}

}  // namespace
}  // namespace lm

extern "C" int32_t stdtool(lm::ToolParams* params) {
  using namespace lm;
  CurrentParamsScope scope(params);
  ModuleToolId = params->toolId;
  ModuleHostGlobals = params->hostGlobals;
  ModuleHostProcs = params->hostProcs;
  if (params->messageCode == TM_INIT && ModuleHostGlobals && ModuleHostGlobals->hostVersionOk == 0) {
    return RefuseOldHost(*params);
  }
  return Guard([] { return ToolDispatch(); });
}

extern "C" int32_t DllEntry(lm::InstanceHandle instance, uint32_t /*reason*/, void* /*reserved*/) {
  lm::ModuleInstance = instance;
  return 1;
}

lm::EPSExportOptions& lm::EPSExportOptions::operator=(const EPSExportOptions& other) {
  for (int i = 0; i < 10; ++i) words[i] = other.words[i];
  return *this;
}
