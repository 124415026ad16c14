// The binding of the graphics filter kit: its libraries are loaded by path
// from the kit folder (never by bare name), every entry point is looked up
// by name on each call, and a missing entry point gives a fixed answer in
// place of a call.
#pragma once

#include <cstdint>

#include "filterkit/import_records.h"
#include "kitloader/kit_loader.h"
#include "platform/library.h"

namespace lm::import {

using kitloader::KitLibrary;  // null: none

using kitloader::CallCreateSetup;
using kitloader::CallDestroySetup;
using kitloader::FreeKitLibrary;
using kitloader::LoadLibraryChecked;
int32_t FreeKitLibraryAlias(KitLibrary library);
// "ISGDI32.DLL" from the folder of `filterPath` (the kit folder when the
// path names no folder), or null.
KitLibrary LoadKitDriver(const char* filterPath);

// IMSGetFileType / IMSGetFileTypeInstalled: the 16-bit row of `table` that
// reads the file (0xFFFF none); 0 when the entry point is missing.
int32_t DetectFileType(KitLibrary library, const char* path, const uint8_t* table, int32_t tableSize);
int32_t DetectInstalledFileType(KitLibrary library, const char* path, const uint8_t* table, int32_t tableSize,
                                int32_t d, int32_t e);
// EscapeSetup (the sixth argument is not passed on); 1 when missing.
int32_t CallEscapeSetup(KitLibrary library, filterkit::SetupHandle setup, int32_t code, int32_t size,
                        filterkit::FileAccessProc procedure, int32_t unused, int32_t a, int32_t b);
// EditSetup; 1 when missing.
int32_t CallEditSetup(KitLibrary library, filterkit::SetupHandle setup, platform::HWND owner, int32_t flags);
// GetFileInfo: 1 when it was called (its own answer is dropped), else 0.
int32_t CallGetFileInfo(KitLibrary library, filterkit::SetupHandle setup, const char* path, void* info, int32_t size);
// IMSGetFilterVersion into `version` (0 when missing); 1 when called.
int32_t GetFilterVersion(KitLibrary library, uint32_t* version);
// ImportFile with the kit options area: 0, a kit error code, or 1 when the
// entry point is missing.
int32_t CallImportFile(KitLibrary library, const char* path, filterkit::ImportRequest* request);
// The same with the driver's entry put into the callback record first: 1
// when either entry point is missing.
int32_t CallImportFileWithDriver(KitLibrary library, KitLibrary driver, const char* path, void* options2,
                                 filterkit::ImportRequest* request);
// The same with the driver's raster entry (else its plain one): 11 when
// ImportFile or both driver entries are missing.
int32_t CallImportFileWithRasterDriver(KitLibrary library, KitLibrary driver, const char* path, void* options2,
                                       filterkit::ImportRequest* request);
// The driver's entry (0 when missing) into the request's callback record.
int32_t SetDriverEntry(KitLibrary driver, filterkit::ImportRequest* request);
platform::FARPROC GetKitProcByOrdinal(KitLibrary library, uint32_t ordinal);
bool HasKitEntry(KitLibrary library, const char* name);

// The procedures the run hands the kit are its own functions: nothing to
// make or free.
template <typename Procedure>
Procedure PassThrough(platform::HINSTANCE, Procedure procedure) {
  return procedure;
}
template <typename Procedure>
void ReleaseProcedure(Procedure) {}

}  // namespace lm::import
