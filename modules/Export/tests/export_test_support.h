// What the Export module's tests share: a stand-in host whose procedures
// the engine calls, with a document to draw from.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "filterkit/kit.h"
#include "host/alerts.h"
#include "host/files.h"
#include "host/host.h"
#include "host/memory.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "insofilt.h"
#include "kit_interface.h"
#include "platform/library.h"
#include "sdk/fourcc.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::exporter::testing {

// A rectangle with a solid fill and pen on the current layer.
inline ObjectRef PlaceFilledRect(HostProcs& procs, PageService& pages) {
  const ObjectRef object = procs.NewObject();
  procs.MakeObjectOfKind(kObjectRect, object);
  const FixedRect frame{72 << 16, 72 << 16, 144 << 16, 216 << 16};
  procs.SetObjectBounds(&frame, object);
  const ColorRecord blue{0, {}, 65535, {0, 0, 65535, 0}, FourCC("rgb ")};
  procs.SetObjectFillInk(object, procs.AddInk(1, &blue, sizeof blue, ""));
  procs.SetObjectPenInk(object, procs.AddInk(1, &blue, sizeof blue, ""));
  pages.PlaceObjectAt(nullptr, object);
  return object;
}

// The writer's colours sent directly (RGB), in the given dialect.
inline void UseDirectColours(uint16_t dialect) {
  gColorMode = filterkit::kColourModeDirect;
  SetColourSelectionMode(filterkit::kColourModeDirect);
  gExportDialect = dialect;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    ModuleHostProcs = &host().procs();
    ModuleHostGlobals = &host().globals();
    ModuleInstance = &lumaro_module_resources;
    CurrentToolParams = &params;
    // The formats without a writer of their own write the kit's call trace,
    // which these tests read.
    filterkit::SetTraceOutputs(true);
  }
  ~EngineTest() override {
    CurrentToolParams = &IdleToolParams;
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
    filterkit::SetTraceOutputs(false);
  }

  host::Host& host() { return modules.host(); }
  HostProcs& procs() { return host().procs(); }
  PageService& pages() { return *host().services().page; }
  // The texts of the checks reported so far.
  std::vector<std::string> Checks() {
    std::vector<std::string> texts;
    for (const auto& failure : host().memory().assertFailures()) texts.push_back(failure.text);
    return texts;
  }

  lm::testing::ModuleHost modules;
  ToolParams params{};
};

// An open drawing of the kit's driver, writing to a file of a temporary folder.
using namespace filterkit;

class KitDrawingTest : public EngineTest {
 protected:
  KitDrawingTest() {
    RegisterKit();
    const std::string kit = (folder.path() / kKitFolderName).string();
    std::filesystem::create_directory(kit);
    EXPECT_TRUE(InstallKitFiles(kit));
    driver = platform::LoadLibraryA((kit + "/" + kDriverFile).c_str());
    filter = platform::LoadLibraryA((kit + "/EMDRW2.FLT").c_str());
    gKitInterface = OpenKitInterface(driver);
    EXPECT_NE(gKitInterface, nullptr);
    setup = platform::ProcedureAs<CreateSetupProc>(platform::GetProcAddress(filter, kCreateSetupEntry))(0, 0, 0, 0);
    FilterInfo info{};
    info.version = kFilterInfoVersion;
    info.entry = platform::ProcedureAs<FilterEntryProc>(platform::GetProcAddress(filter, kFilterEntry));
    const std::string out = (folder.path() / "out.drw").string();
    EXPECT_EQ(KitTable().COpenOutput(KitHandle(), out.c_str(), "", 0, setup, &info), kKitOk);
    KitTable().CBeginMetafile(KitHandle(), "m");
    KitTable().CBeginPicture(KitHandle(), "p");
    KitTable().CBeginPictureBody(KitHandle());
    mark = LastExportTrace().size();
  }
  ~KitDrawingTest() override {
    CloseKitInterface(gKitInterface);
    gKitInterface = nullptr;
    platform::ProcedureAs<DestroySetupProc>(platform::GetProcAddress(filter, kDestroySetupEntry))(setup);
    platform::FreeLibrary(filter);
    platform::FreeLibrary(driver);
  }
  // The calls made since the picture body began.
  std::string Calls() { return LastExportTrace().substr(mark); }

  lm::testing::TempFolder folder;
  HMODULE driver = nullptr;
  HMODULE filter = nullptr;
  SetupHandle setup = 0;
  size_t mark = 0;
};

// How often `part` occurs in `text`.
inline size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A document with one filled rectangle, exported through the stand-in kit
// into a temporary folder.
class KitRunTest : public EngineTest {
 protected:
  KitRunTest() {
    filterkit::RegisterKit();
    std::filesystem::create_directory(folder.path() / filterkit::kKitFolderName);
    EXPECT_TRUE(filterkit::InstallKitFiles((folder.path() / filterkit::kKitFolderName).string()));
    host().files().SetFolders({folder.path().string(), folder.path().string(), ""});
    procs().NewDocumentOfKind(kDocumentIllustration);
    PlaceFilledRect(procs(), pages());
  }
  // Runs an export of the format to `name` in the folder; the record's status.
  int32_t Run(int32_t formatId, const std::string& name, const uint8_t* block = nullptr,
              uint32_t kind = kFileExportOrdinary, HostHandle32 dataBlock = 0) {
    out = folder.path() / name;
    FileRecord record{};
    record.formatRow = uint32_t(formatId);
    record.kind = kind;
    record.dataBlock = dataBlock;
    host().services().fileSystem->NewFileSpecFromPath(out.string().c_str(), &record.fileSpec);
    writer = std::make_unique<CExInsoFilt>();
    writer->RunExport(&record, block);
    host().services().fileSystem->DisposeFileSpec(record.fileSpec);
    return record.status;
  }
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (const auto& shown : host().alerts().shown()) texts.push_back(shown.message);
    return texts;
  }

  lm::testing::TempFolder folder;
  std::filesystem::path out;
  std::unique_ptr<CExInsoFilt> writer;
};

}  // namespace lm::exporter::testing
