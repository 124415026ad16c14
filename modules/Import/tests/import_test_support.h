// What the import module's tests share: a program folder whose kit folder
// holds the kit's files (all, or some), a stand-in host whose program folder
// it is, and the engine's view of that host for tests that call the engine.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filterkit/kit.h"
#include "host/files.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

// The module's resources, compiled into its engine.
extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::import::testing {

// The objects on every layer of every page of the current document.
inline int32_t DocumentObjectCount(const PageService& pages) {
  int32_t n = 0;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) n += pages.GetObjectCount(pages.GetLayerByIndex(page, l));
  }
  return n;
}

// A program folder with "Image Stream" below it.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::vector<std::string>& kitFiles = filterkit::KitFileNames()) {
    filterkit::RegisterKit();
    std::filesystem::create_directory(kit());
    EXPECT_TRUE(filterkit::InstallKitFiles(kit().string(), kitFiles));
  }
  std::filesystem::path root() const { return folder_.path(); }
  std::filesystem::path kit() const { return folder_.path() / filterkit::kKitFolderName; }
  // The kit folder as the module names it: the program folder, a backslash.
  std::string KitPath(const std::string& file = "") const {
    return root().string() + "\\" + filterkit::kKitFolderName + "\\" + file;
  }
  void Remove(const std::string& file) const { std::filesystem::remove(kit() / file); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    EXPECT_TRUE(lm::testing::WriteFile(folder_.path() / name, bytes));
    return (folder_.path() / name).string();
  }
  void UseFor(host::Host& host) const { host.files().SetFolders({root().string(), root().string(), ""}); }

 private:
  lm::testing::TempFolder folder_;
};

// The module's engine, linked into the test, on its own stand-in host.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    program.UseFor(host);
    ModuleHostProcs = &host.procs();
    ModuleHostGlobals = &host.globals();
    ModuleInstance = &lumaro_module_resources;
  }
  ~EngineTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }

  ProgramFolder program;
  host::Host host;
};

}  // namespace lm::import::testing
