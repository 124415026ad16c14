#include "host_testing/module_host.h"

#include <cstdlib>

namespace lm::testing {

std::filesystem::path ModuleFolder() {
  if (const char* folder = std::getenv("LUMARO_MODULE_DIR")) return folder;
#ifdef LUMARO_MODULE_DIR
  return LUMARO_MODULE_DIR;
#else
  return "modules";
#endif
}

namespace {
host::HostOptions WithSettings(host::HostOptions options, std::filesystem::path& chosen, bool& owned) {
  owned = options.settingsDir.empty();
  if (owned) options.settingsDir = NewTempPath("lumaro-settings-");
  chosen = options.settingsDir;
  return options;
}
}  // namespace

ModuleHost::OwnSettings::~OwnSettings() {
  std::error_code ignored;
  if (owned) std::filesystem::remove_all(path, ignored);
}

ModuleHost::ModuleHost(host::HostOptions options)
    : host_(WithSettings(std::move(options), settings_.path, settings_.owned)) {}

ModuleHost::~ModuleHost() { host_.tools().QuitAll(); }

int16_t ModuleHost::Load(const std::string& name) {
  return host_.tools().Load(ModuleFolder() / (name + ".LMT")).record.toolId;
}

void ModuleHost::Start(std::initializer_list<std::string> names) {
  for (const auto& name : names) Load(name);
  host_.tools().StartAll();
}

}  // namespace lm::testing
