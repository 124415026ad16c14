// A program folder for the tests: the fixture wizards copied into its
// "Wizards" folder, and the application's program file named inside it.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "host/tools.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "platform/library.h"
#include "shell/module_globals.h"
#include "wizard_ids.h"

namespace lm::guidedsteps {

class WizardFolders {
 public:
  void Install() {
    std::filesystem::copy(LUMARO_SOURCE_DIR "/modules/guidedsteps/tests/data/Wizards", root(),
                          std::filesystem::copy_options::recursive);
    platform::SetModuleFileName(nullptr, (folder_.path() / "lumaro").string());
  }
  ~WizardFolders() { platform::SetModuleFileName(nullptr, {}); }
  std::filesystem::path root() const { return folder_.path() / "Wizards"; }

 private:
  lm::testing::TempFolder folder_;
};

// The module started on a stand-in host, with the engine linked into the
// test pointed at it: the engine then runs in the module's place.
class EngineOnHost {
 public:
  EngineOnHost() : EngineOnHost({"guidedsteps"}) {}
  // `modules` holds guidedsteps and the modules it is to meet.
  explicit EngineOnHost(std::initializer_list<std::string> modules) {
    host_.Start(modules);
    const int16_t tool = host_.tools().Find(kOwner);
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleToolId = tool;
    ModuleInstance = host_.tools().Get(tool)->resources;
  }
  ~EngineOnHost() {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }
  lm::testing::ModuleHost& module() { return host_; }

 private:
  lm::testing::ModuleHost host_;
};

}  // namespace lm::guidedsteps
