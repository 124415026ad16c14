// A replayed step that cannot run where the replay stands (nothing fit to
// work on is selected or edited): the host's "cannot run" alert with its
// Continue and Stop buttons.
#pragma once

#include <cstdint>

namespace lm {

// -70 (kActionStoppedByUser) when the user stops the replay, else 0: the
// step is skipped.
int32_t RefuseReplayedStep();

}  // namespace lm
