// The kit's libraries as the platform's on-disk fakes: the type detector, the
// driver and one library per filter, each filter with entries of its own so
// that a setup is only ever taken by the filter that made it.
#include <string>
#include <utility>
#include <vector>

#include "catalogue.h"
#include "detect.h"
#include "export_session.h"
#include "filterkit/export_table.h"
#include "filterkit/kit.h"
#include "filterkit/type_table.h"
#include "import_file.h"
#include "platform/library.h"
#include "sdk/module_resources.h"
#include "setup.h"

namespace filterkit {
namespace detail {
namespace {

// Each library's module handle: the address of resources of its own.
lm::ModuleResources gDetectorResources{};
lm::ModuleResources gDriverResources{};
lm::ModuleResources gFilterResources[kFilterCount]{};

using platform::AsFarProc;
using platform::FakeSymbol;

template <int I>
struct FilterEntries {
  static SetupHandle CreateSetup(int32_t, int32_t, int32_t, int32_t) { return NewSetup(I); }
  static int32_t DestroySetup(SetupHandle setup) { return DeleteSetup(setup, I); }
  static int32_t EscapeSetup(SetupHandle handle, int32_t code, int32_t size, FileAccessProc procedure, int32_t,
                             int32_t) {
    Setup* setup = FindSetup(handle, I);
    if (setup == nullptr || code != kEscapeFileAccess || size != kEscapeFileAccessSize) return 1;
    setup->access = procedure;
    return 0;
  }
  static int32_t EditSetup(SetupHandle setup, platform::HWND, int32_t) {
    return FindSetup(setup, I) != nullptr ? 0 : 1;
  }
  static int32_t GetFileInfo(SetupHandle setup, const char* path, void* info, int32_t size) {
    return detail::GetFileInfo(I, setup, path, info, size);
  }
  static uint32_t Version() { return kFilterVersion; }
  static int32_t ImportFile(int32_t, void*, void*, const char* path, ImportRequest* request) {
    return detail::ImportFile(I, path, request);
  }
  static int32_t FilterEntry(int32_t message, SetupHandle setup, const char*) {
    const bool own = FindSetup(setup, I) != nullptr;
    return own && (message == kFilterOpen || message == kFilterClose) ? 0 : 1;
  }

  static std::vector<FakeSymbol> Symbols() {
    if (kFilters[I].side == FilterSide::Export)
      return {{"CreateSetup", AsFarProc(&CreateSetup)},
              {"DestroySetup", AsFarProc(&DestroySetup)},
              {kFilterEntry, AsFarProc(&FilterEntry)}};
    return {{kCreateSetupEntry, AsFarProc(&CreateSetup)}, {kDestroySetupEntry, AsFarProc(&DestroySetup)},
            {kEscapeSetupEntry, AsFarProc(&EscapeSetup)}, {kEditSetupEntry, AsFarProc(&EditSetup)},
            {kGetFileInfoEntry, AsFarProc(&GetFileInfo)}, {kGetFilterVersionEntry, AsFarProc(&Version)},
            {kImportFileEntry, AsFarProc(&ImportFile)}};
  }
};

template <int... I>
std::vector<std::vector<FakeSymbol>> AllFilterSymbols(std::integer_sequence<int, I...>) {
  return {FilterEntries<I>::Symbols()...};
}

// The type detector's folder: where it was loaded from.
std::string DetectorFolder() {
  char path[1024];
  const platform::DWORD length = platform::GetModuleFileNameA(DetectorModule(), path, sizeof path);
  if (length == 0 || length >= sizeof path) return {};
  std::string folder(path, length);
  const size_t end = folder.find_last_of("\\/:");
  return end == std::string::npos ? std::string() : folder.substr(0, end + 1);
}

int32_t Detect(const char* path, const uint8_t* table, int32_t size, bool installed) {
  if (table == nullptr || size <= 0) return kNoFileType;
  const std::string folder = installed ? DetectorFolder() : std::string();
  if (installed && folder.empty()) return kNoFileType;
  return FindTypeRow({table, size_t(size)}, DetectKitType(path), folder);
}

int32_t GetFileType(int32_t, const char* path, const uint8_t* table, int32_t size) {
  return Detect(path, table, size, false);
}
int32_t GetFileTypeInstalled(int32_t, const char* path, const uint8_t* table, int32_t size, int32_t, int32_t) {
  return Detect(path, table, size, true);
}

// The driver's entry between a filter and the stream procedure.
int32_t DriverEntry(const CallbackRecord* callbacks, void* importer, int16_t message, void* data) {
  if (callbacks == nullptr || callbacks->streamProc == nullptr) return -1;
  return callbacks->streamProc(importer, message, data, 0);
}

}  // namespace

platform::HMODULE DetectorModule() { return &gDetectorResources; }
platform::HMODULE DriverModule() { return &gDriverResources; }

}  // namespace detail

void RegisterKit() {
  using namespace detail;
  platform::RegisterFakeLibraryOnDisk(
      kTypeDetectorFile,
      {{kGetFileTypeEntry, AsFarProc(&GetFileType)}, {kGetFileTypeInstalledEntry, AsFarProc(&GetFileTypeInstalled)}},
      DetectorModule());
  platform::RegisterFakeLibraryOnDisk(kDriverFile,
                                      {{kDriverEntry, AsFarProc(&DriverEntry)},
                                       {kRasterDriverEntry, AsFarProc(&DriverEntry)},
                                       {kOpenCgiEntry, AsFarProc(OpenCgiEntry())},
                                       {kGetGdsfAddrEntry, AsFarProc(GetGdsfAddrEntry())}},
                                      DriverModule());
  std::vector<std::vector<FakeSymbol>> symbols = AllFilterSymbols(std::make_integer_sequence<int, kFilterCount>());
  for (int i = 0; i < kFilterCount; ++i)
    platform::RegisterFakeLibraryOnDisk(kFilters[i].file, std::move(symbols[size_t(i)]), &gFilterResources[i]);
}

void UnregisterKit() {
  for (const std::string& name : KitFileNames()) platform::UnregisterFakeLibrary(name);
}

std::vector<std::string> KitFileNames() {
  std::vector<std::string> names = {kTypeDetectorFile, kDriverFile};
  for (const detail::FilterSpec& filter : detail::kFilters) names.emplace_back(filter.file);
  return names;
}

std::vector<std::string> InstalledKitFileNames() {
  std::vector<std::string> names = {kTypeDetectorFile, kDriverFile};
  for (const detail::FilterSpec& filter : detail::kFilters)
    if (filter.side != detail::FilterSide::Export ||
        detail::SceneWriterOfFilter(filter.file) != detail::SceneWriter::None)
      names.emplace_back(filter.file);
  return names;
}

bool InstallKitFiles(const std::string& folder, const std::vector<std::string>& names) {
  bool written = true;
  for (const std::string& name : names) written = platform::WriteFakeLibraryFile(folder + "/" + name, name) && written;
  return written;
}

ImportRunReport LastImportRun() { return detail::LastImportRun(); }
std::string LastExportTrace() { return detail::LastDrawingTrace(); }

void SetTraceOutputs(bool on) { detail::SetTraceOutputsOn(on); }

}  // namespace filterkit
