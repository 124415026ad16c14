// A stand-in host for tests: loads built modules by name and talks to them
// only through stdtool messages.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "host/host.h"
#include "host/tools.h"
#include "host_testing/test_files.h"

namespace lm::testing {

// Where the build put the module files.
std::filesystem::path ModuleFolder();

class ModuleHost {
 public:
  explicit ModuleHost(host::HostOptions options = {});
  ~ModuleHost();

  // Loads <name>.LMT from the module folder; returns its tool id.
  int16_t Load(const std::string& name);
  // Loads and starts (TM_INIT, TM_PUBLISH_SUITES) the named modules.
  void Start(std::initializer_list<std::string> names);

  int32_t Send(int16_t toolId, uint32_t code, void* data = nullptr, uintptr_t data2 = 0) {
    return host_.tools().Send(toolId, code, data, data2);
  }

  host::Host& host() { return host_; }
  host::Tools& tools() { return host_.tools(); }
  const std::filesystem::path& settingsDir() const { return settings_.path; }

 private:
  // Removes the settings folder the fixture made itself, after the host.
  struct OwnSettings {
    std::filesystem::path path;
    bool owned = false;
    ~OwnSettings();
  };
  OwnSettings settings_;
  host::Host host_;
};

}  // namespace lm::testing
