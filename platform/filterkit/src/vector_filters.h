// The kit's PDF and WMF filters live in a library of their own, loaded on
// their first use from beside the kit: the drawing libraries they stand on are
// large, and most runs of the program never read such a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "record_emitter.h"

namespace filterkit::detail {

inline constexpr const char* kVectorLibraryFile = "liblmkitvector.so";
inline constexpr const char* kVectorImportEntry = "LumaroKitVectorImport";

enum VectorFormat : int32_t { kVectorPdf = 1, kVectorWmf = 2 };

// Sends the drawing of `bytes` (a whole file of `format`) through `out`: the
// run's result (0, or the answer that ended it).
using VectorImportProc = int32_t (*)(int32_t format, const uint8_t* bytes, size_t size, RecordEmitter* out);

// The library's import entry, loaded once; null with a one-line reason when
// the library is missing or foreign.
VectorImportProc VectorFilters(std::string& error);

}  // namespace filterkit::detail
