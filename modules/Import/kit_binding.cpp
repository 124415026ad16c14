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

using kitloader::Entry;

}  // namespace

int32_t FreeKitLibraryAlias(KitLibrary library) { return FreeKitLibrary(library); }

KitLibrary LoadKitDriver(const char* filterPath) {
  // A filter named without a folder lies in the kit folder.
  return kitloader::LoadKitDriver(filterPath, ToolString().FromResource(kStringKitDriver).Text(), KitFolder().c_str());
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
