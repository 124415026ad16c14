// Recorded steps of owner 'type' arriving as TM_ACTION_PERFORM (from stored
// data) and TM_ACTION_PLAY (from a descriptor).
#pragma once

#include "sdk/services/action_service.h"

namespace lm::fontstyler {

// False for a step that is not carried out from stored data (the colours,
// the box frame, the styles and whole settings keep a descriptor).
bool PerformTypeAction(const ActionPerformRecord& record);
void PlayTypeAction(ActionPlayRecord& record);

}  // namespace lm::fontstyler
