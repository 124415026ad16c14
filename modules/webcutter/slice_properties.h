// The "Slice Properties" dialog: the index, names and image options of one
// slice, or the names and image options of several at once.
#pragma once

#include <array>
#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::webcutter {

inline constexpr uint32_t kSlicePropertiesSize = 182;

// The built-in record, byte for byte.
std::array<uint8_t, kSlicePropertiesSize> DefaultSlicePropertiesRecord();

// Edits `slice` alone (no `list`) or every slice of `list` (a block of a
// count and slice references); `allSlices` are the page's slices, whose
// numbers the index list offers (null: the page is asked). 1 after OK with
// the values applied (each change undoable), 0 after Cancel.
int32_t EditSliceProperties(ObjectRef slice, MemBlock list, MemBlock allSlices);

}  // namespace lm::webcutter
