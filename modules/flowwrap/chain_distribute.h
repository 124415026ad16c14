// Moving text along a chain after a frame's length changed: the surplus of
// a frame goes on towards the end of the chain, and a frame short of its
// target pulls characters back from the frames after it.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Runs the reflow of a record as the host does after a change of its lines,
// asking it to pull from the frames after it.
int16_t RequestReflow(TextRecord** record);

}  // namespace lm::flowwrap
