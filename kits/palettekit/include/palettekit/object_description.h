// A readable name for a drawing object by its kind ("Rectangle", "Group of
// 3 objects"), from the host's strings; plug-in objects are named by their
// owner.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::palettekit {

inline constexpr int32_t kObjectDescriptionSize = 256;
// Writes the name into `out` (kObjectDescriptionSize bytes) and answers its length.
int32_t DescribeObject(ObjectRef object, char* out);

}  // namespace lm::palettekit
