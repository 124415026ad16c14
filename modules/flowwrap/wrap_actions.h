// The Wrap commands as recorded steps: each recorded with one standard item,
// and replayed on the selection the replay stands on.
#pragma once

#include <cstdint>

#include "sdk/services/action_service.h"

namespace lm::flowwrap {

enum WrapActionId : uint32_t {
  kActionRepel = 26426,
  kActionWrapGroup = 26427,  // opens an undo group and does nothing else
  kActionSlantMargin = 26428,
  kActionRemoveWrap = 26429,
  kActionWrapInside = 26430,
};

// Records the step while the user records; 0 when recorded or not
// recording, else the failure.
int32_t RecordWrapAction(WrapActionId action);
// TM_ACTION_PLAY: the step's result into the record (-1 for an action of
// another id).
void PlayWrapActionOf(ActionPlayRecord& record);

}  // namespace lm::flowwrap
