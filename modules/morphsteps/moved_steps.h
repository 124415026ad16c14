// Steps that moved together with other selected objects: each such step
// becomes the key its pair's two halves share, the steps left where the
// move put them.
#pragma once

#include "sdk/procs/attachments_types.h"

namespace lm::morphsteps {

// Splits the pair of `attachment` at `step` when the step is neither a key
// nor the bound path; nothing is re-placed.
void SplitAtStep(AttachmentRef attachment, ObjectRef step);
// The host's notice that selected members of groups were moved: every
// selected object, a group's members among them, is split at.
int32_t SplitMovedSteps(const MembersMovedNotice& notice);

}  // namespace lm::morphsteps
