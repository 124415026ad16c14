// The neon stroke as one of the host's stroke styles.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm::neon {

// Registers the style under 'ltub' (once); its handle, 0 without the suite.
int32_t RegisterNeonStyle();
// The style's procedure: its dialog, metrics, record and name.
int32_t NeonStyleProc(ProcRecord* record, int32_t unused, uint32_t code, void* data);

}  // namespace lm::neon
