// A debug tracker of host memory blocks: callers record the blocks they want
// watched with their source line and file, take them off when they free them,
// and ask at the end which are left. One tracker per module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/host_types.h"

namespace lm::palettekit {

// Records the block and answers it, so that an allocation can be wrapped.
MemBlock TrackAllocation(MemBlock block, int32_t line, const char* file);
// The first record of the block; *index is -1 when there is none.
bool FindTrackedAllocation(MemBlock block, int32_t* index);
void UntrackAllocation(MemBlock block);
// "Leak LINE:<line>,FILE <file>" for every block still tracked, oldest
// first; the tracker is gone afterwards.
std::vector<std::string> ReportLeaks();
// Frees *handle when both are set, then clears it; answers 0.
int32_t FreeAndClear(MemBlock* handle);

}  // namespace lm::palettekit
