// What the EPSF module's tests share: the module's engine on a stand-in
// host of its own, EPS texts written into a temporary folder, the EPS files
// the independent tools make, and Ghostscript's measure of a file's bounds.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "host/files.h"
#include "host/host.h"
#include "host_testing/test_files.h"
#include "sdk/geometry.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::postframe::testing {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    ModuleHostProcs = &host.procs();
    ModuleHostGlobals = &host.globals();
    ModuleInstance = &lumaro_module_resources;
    host.procs().NewDocumentOfKind(kDocumentIllustration);
  }
  ~EngineTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }
  // A file of these bytes in the test's folder, and its spec.
  FileSpec Write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(lm::testing::WriteFile(folder / name, bytes));
    return host.files().NewSpec((folder / name).string());
  }

  lm::testing::TempFolder folder;
  host::Host host;
};

// The EPS files made by tests/data/make_fixtures.sh, made once per run.
inline const std::filesystem::path& ToolFixtures() {
  static lm::testing::TempFolder made;
  static const bool ok = [] {
    const std::string script = std::string(LUMARO_TEST_DIR) + "/data/make_fixtures.sh";
    return std::system(("sh '" + script + "' '" + made.path().string() + "'").c_str()) == 0;
  }();
  EXPECT_TRUE(ok) << "the fixtures could not be made";
  return made.path();
}

// Ghostscript's bbox device's %%BoundingBox of a file, as a host rectangle
// (top = lower y, left = lower x, bottom = upper y, right = upper x).
inline std::optional<Rect16> MeasuredBounds(const std::filesystem::path& file) {
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + file.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  char line[256];
  std::optional<Rect16> box;
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    int llx, lly, urx, ury;
    if (std::sscanf(line, "%%%%BoundingBox: %d %d %d %d", &llx, &lly, &urx, &ury) == 4)
      box = Rect16{int16_t(lly), int16_t(llx), int16_t(ury), int16_t(urx)};
  }
  pclose(pipe);
  return box;
}

}  // namespace lm::postframe::testing
