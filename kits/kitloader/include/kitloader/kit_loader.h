// The kit's libraries are loaded by path from the kit folder (never by bare
// name, which the system would search for), and each entry point is looked
// up by name on every call: a missing one gives a fixed answer in place of
// a call.
#pragma once

#include <cstdint>

#include "filterkit/import_records.h"
#include "platform/library.h"

namespace lm::kitloader {

using KitLibrary = platform::HMODULE;  // null: none

// The library at `path`, or null. A path without a folder is refused.
KitLibrary LoadLibraryChecked(const char* path);
// 0 after unloading, 1 for a null library.
int32_t FreeKitLibrary(KitLibrary library);
// The driver `driverName` from the folder of `filterPath` (up to its last
// '\', '/' or ':'); a path without a folder takes `defaultFolder`, which
// ends in a separator. Null when it cannot be loaded.
KitLibrary LoadKitDriver(const char* filterPath, const char* driverName, const char* defaultFolder);
// CreateSetup (0, a, b, c): the run's setup; 0 on failure or when missing.
filterkit::SetupHandle CallCreateSetup(KitLibrary library, int32_t a, int32_t b, int32_t c);
// DestroySetup; 1 when missing.
int32_t CallDestroySetup(KitLibrary library, filterkit::SetupHandle setup);

// The entry point `name` of the library as a `Procedure`; null when missing.
template <typename Procedure>
Procedure Entry(KitLibrary library, const char* name) {
  if (library == nullptr) return nullptr;
  return platform::ProcedureAs<Procedure>(platform::GetProcAddress(library, name));
}

}  // namespace lm::kitloader
