// A stand-in host that the engine's functions run on directly, with a
// document of one letter page and the module's own strings.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dxf_state.h"
#include "host/documents.h"
#include "host/host.h"
#include "host_testing/test_files.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::cadbridge::testing {

class EngineHost {
 public:
  EngineHost() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~EngineHost() {
    DxfFreeOpenFile();
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;

  FileSystemService& files() { return *host.globals().hostServices->fileSystem; }

  // Opens `bytes` as the stream's file for reading, with a buffer of `size`.
  void OpenForReading(const std::string& bytes, uint32_t size);
  // Opens a new file for writing with a buffer of `size`; Written() reads it.
  void OpenForWriting(uint32_t size, int16_t lineEnding);
  std::string Written();
  // The objects on the current page's layers, layer by layer, bottom first.
  std::vector<const host::DrawingObject*> PageObjects();

  lm::host::Host host;
  lm::testing::TempFolder folder;

 private:
  void DxfFreeOpenFile();
  FileSpec spec_ = 0;
};

}  // namespace lm::cadbridge::testing
