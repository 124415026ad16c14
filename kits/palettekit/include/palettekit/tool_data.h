// The tool's data block, as palette modules reach their own record.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::palettekit {

// The data block the host keeps for the tool (sized with SetToolDataSize);
// null before it was sized.
void* GetToolDataBlockOf(int16_t toolId);

template <typename T>
T* ToolDataOf(int16_t toolId) {
  return static_cast<T*>(GetToolDataBlockOf(toolId));
}

}  // namespace lm::palettekit
