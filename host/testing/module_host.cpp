#include "host_testing/module_host.h"

#include <cstdlib>
#include <random>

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
std::filesystem::path NewTempPath(const char* prefix) {
  std::random_device random;
  return std::filesystem::temp_directory_path() / (prefix + std::to_string(random()) + std::to_string(random()));
}

host::HostOptions WithSettings(host::HostOptions options, std::filesystem::path& chosen, bool& owned) {
  owned = options.settingsDir.empty();
  if (owned) options.settingsDir = NewTempPath("lumaro-settings-");
  chosen = options.settingsDir;
  return options;
}
}  // namespace

TempFolder::TempFolder() {
  path_ = NewTempPath("lumaro-test-");
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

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
