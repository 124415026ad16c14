// The module entry points the host resolves by name.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

extern "C" {
// Every message from the host arrives here.
LM_EXPORT int32_t stdtool(lm::ToolParams* params);
// Called once by the loader with the module's instance.
LM_EXPORT int32_t DllEntry(lm::InstanceHandle instance, uint32_t reason, void* reserved);
}

namespace lm {
// "Could not load the tool named <name> because the Lumaro application is an
// older version." into `out` (256 bytes).
void BuildOldHostMessage(const char* toolName, char* out);
}  // namespace lm
