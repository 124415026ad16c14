// The module's tool code and its tool data block.
#pragma once

#include <cstdint>

#include "blend_records.h"
#include "sdk/fourcc.h"

namespace lm::morphsteps {

inline constexpr uint32_t kBlendOwner = FourCC(LUMARO_MODULE_CODE);

// The tool data block, null before TM_INIT and after TM_QUIT.
BlendToolData* ToolData();
void SetToolData(BlendToolData* data);

}  // namespace lm::morphsteps
