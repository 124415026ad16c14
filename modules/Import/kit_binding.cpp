#include "kit_binding.h"

#include <cstring>
#include <string>

#include "import_ids.h"
#include "kit_folder.h"
#include "shell/module_globals.h"

namespace lm::import {
namespace {

using namespace filterkit;

// The kit's own area for the options of a run: the module never reads or
// writes it.
alignas(4) int32_t KitOptions[64];

template <typename Procedure>
Procedure Entry(KitLibrary library, const char* name) {
  if (library == nullptr) return nullptr;
  return platform::ProcedureAs<Procedure>(platform::GetProcAddress(library, name));
}

bool NamesAFolder(const char* path) { return std::strpbrk(path, "\\/:") != nullptr; }

}  // namespace

KitLibrary LoadLibraryChecked(const char* path) {
  // A bare name would be searched for along the system's library path.
  if (path == nullptr || !NamesAFolder(path)) return nullptr;
  KitLibrary library = platform::LoadLibraryA(path);
  // Results of 32 or less are the loader's error numbers.
  if (reinterpret_cast<uintptr_t>(library) <= 32) return nullptr;
  return library;
}

int32_t FreeKitLibrary(KitLibrary library) {
  if (library == nullptr) return 1;
  platform::FreeLibrary(library);
  return 0;
}

int32_t FreeKitLibraryAlias(KitLibrary library) { return FreeKitLibrary(library); }

KitLibrary LoadKitDriver(const char* filterPath) {
  const std::string path = filterPath != nullptr ? filterPath : "";
  size_t end = path.find_last_of('\\');
  if (end == std::string::npos) end = path.find_last_of('/');
  if (end == std::string::npos) end = path.find_last_of(':');
  // A filter named without a folder lies in the kit folder.
  const std::string folder = end == std::string::npos ? KitFolder() : path.substr(0, end + 1);
  const std::string driver = folder + ToolString().FromResource(kStringKitDriver).Text();
  return LoadLibraryChecked(driver.c_str());
}

int32_t DetectFileType(KitLibrary library, const char* path, const uint8_t* table, int32_t tableSize) {
  auto entry = Entry<GetFileTypeProc>(library, kGetFileTypeEntry);
  return entry != nullptr ? entry(0, path, table, tableSize) : 0;
}

int32_t DetectInstalledFileType(KitLibrary library, const char* path, const uint8_t* table, int32_t tableSize,
                                int32_t d, int32_t e) {
  auto entry = Entry<GetFileTypeInstalledProc>(library, kGetFileTypeInstalledEntry);
  return entry != nullptr ? entry(0, path, table, tableSize, d, e) : 0;
}

SetupHandle CallCreateSetup(KitLibrary library, int32_t a, int32_t b, int32_t c) {
  auto entry = Entry<CreateSetupProc>(library, kCreateSetupEntry);
  return entry != nullptr ? entry(0, a, b, c) : 0;
}

int32_t CallDestroySetup(KitLibrary library, SetupHandle setup) {
  auto entry = Entry<DestroySetupProc>(library, kDestroySetupEntry);
  return entry != nullptr ? entry(setup) : 1;
}

int32_t CallEscapeSetup(KitLibrary library, SetupHandle setup, int32_t code, int32_t size, FileAccessProc procedure,
                        int32_t, int32_t a, int32_t b) {
  auto entry = Entry<EscapeSetupProc>(library, kEscapeSetupEntry);
  return entry != nullptr ? entry(setup, code, size, procedure, a, b) : 1;
}

int32_t CallEditSetup(KitLibrary library, SetupHandle setup, platform::HWND owner, int32_t flags) {
  auto entry = Entry<EditSetupProc>(library, kEditSetupEntry);
  return entry != nullptr ? entry(setup, owner, flags) : 1;
}

int32_t CallGetFileInfo(KitLibrary library, SetupHandle setup, const char* path, void* info, int32_t size) {
  auto entry = Entry<GetFileInfoProc>(library, kGetFileInfoEntry);
  if (entry == nullptr) return 0;
  entry(setup, path, info, size);
  return 1;
}

int32_t GetFilterVersion(KitLibrary library, uint32_t* version) {
  auto entry = Entry<GetFilterVersionProc>(library, kGetFilterVersionEntry);
  *version = entry != nullptr ? entry() : 0;
  return entry != nullptr ? 1 : 0;
}

int32_t CallImportFile(KitLibrary library, const char* path, ImportRequest* request) {
  auto entry = Entry<ImportFileProc>(library, kImportFileEntry);
  return entry != nullptr ? entry(0, KitOptions, KitOptions, path, request) : 1;
}

int32_t CallImportFileWithDriver(KitLibrary library, KitLibrary driver, const char* path, void* options2,
                                 ImportRequest* request) {
  auto entry = Entry<ImportFileProc>(library, kImportFileEntry);
  auto driverEntry = Entry<DriverEntryProc>(driver, kDriverEntry);
  if (entry == nullptr || driverEntry == nullptr) return 1;
  request->callbacks->driverEntry = driverEntry;
  return entry(0, KitOptions, options2, path, request);
}

int32_t CallImportFileWithRasterDriver(KitLibrary library, KitLibrary driver, const char* path, void* options2,
                                       ImportRequest* request) {
  auto entry = Entry<ImportFileProc>(library, kImportFileEntry);
  auto driverEntry = Entry<DriverEntryProc>(driver, kRasterDriverEntry);
  if (driverEntry == nullptr) driverEntry = Entry<DriverEntryProc>(driver, kDriverEntry);
  if (entry == nullptr || driverEntry == nullptr) return 11;
  request->callbacks->driverEntry = driverEntry;
  return entry(0, KitOptions, options2, path, request);
}

int32_t SetDriverEntry(KitLibrary driver, ImportRequest* request) {
  request->callbacks->driverEntry = Entry<DriverEntryProc>(driver, kDriverEntry);
  return 0;
}

platform::FARPROC GetKitProcByOrdinal(KitLibrary library, uint32_t ordinal) {
  if (library == nullptr) return nullptr;
  return platform::GetProcAddress(library, reinterpret_cast<platform::LPCSTR>(uintptr_t(ordinal & 0xFFFF)));
}

bool HasKitEntry(KitLibrary library, const char* name) {
  return library != nullptr && platform::GetProcAddress(library, name) != nullptr;
}

}  // namespace lm::import
