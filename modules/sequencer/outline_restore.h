// The expand states of the palette's outline, read back at opening from
// preference block ('ActP', 110) where the palette's closing wrote them.
// A stream that does not hold what its layout says (another tag or kind,
// counts or depths its size cannot hold, states out of range) is passed
// over with one logged line; one of another number of sets is passed over
// silently. Either way every set stays collapsed.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

// 0 when states were restored or none fit; -1 for a damaged block.
int32_t RestoreOutlineState(DialogWindow* dialog);

}  // namespace lm::sequencer
