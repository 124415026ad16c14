// The replay of the module's own Stop step (action 26319): its message, with
// Stop alone or Stop and Continue, and the end of playback it asks for.
#pragma once

#include <cstdint>

#include "sdk/services/action_service.h"

namespace lm::sequencer {

int32_t PlayStopStep(int16_t toolId, ActionPlayRecord& record);

}  // namespace lm::sequencer
