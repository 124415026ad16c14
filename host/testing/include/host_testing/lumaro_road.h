#pragma once
// A road test through the command-line driver: lumaro runs with a module
// folder of its own that holds only the modules named, settings of its own
// and a scratch folder for its files. The test target defines
// LUMARO_MODULE_DIR, the build's module folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "host_testing/run_command.h"
#include "host_testing/test_files.h"

namespace lm::testing {

class LumaroRoad : public ::testing::Test {
 protected:
  // `modules` are file names in the build's module folder, as "Shadow.LMT".
  explicit LumaroRoad(std::initializer_list<const char*> modules) {
    for (const char* module : modules)
      std::filesystem::create_symlink(std::string(LUMARO_MODULE_DIR "/") + module, modules_ / module);
  }
  // A file of the scratch folder.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The command line that starts the driver on these folders.
  std::string Lumaro() const {
    return std::string(LUMARO_MODULE_DIR "/../bin/lumaro --quiet --modules ") + modules_.path().string() +
           " --settings " + settings_.path().string();
  }
  // Runs `lumaro ARGS`: what it printed, errors included; its exit status in *status.
  std::string Lumaro(const std::string& args, int* status) const {
    return RunCommand(Lumaro() + " " + args + " 2>&1", status);
  }

  TempFolder dir_, settings_, modules_;
};

}  // namespace lm::testing
