// A live pair split at a step the user moved: the step becomes the key
// object that the two new pairs share, and each half's steps are spaced (or
// placed along the path) between its keys again.
#pragma once

#include "blend_records.h"
#include "sdk/procs/attachments_types.h"
#include "step_list.h"

namespace lm::morphsteps {

// A pair's attachment made from its members and record; -1 when the host
// could not make it.
AttachmentRef NewPairAttachment(const StepList& members, const BlendRecord& record);
// What a split does to the halves: a moved step spaces them between their
// keys (or places them along the path), a re-coloured one colours them, a
// reshaped one remakes their outlines; a step moved together with other
// objects leaves every step where the move put it.
enum class SplitReaction { kSpace, kRecolour, kReshape, kKeepPlaces };

// Splits the pair of `attachment` at `step`, one of its steps. `members`
// runs keyA, the steps, keyB (a bound pair's path left out); the split is
// one undo record of its own. False when the step is none of the list's
// steps (nothing changes).
bool SplitPairAtStep(AttachmentRef attachment, const StepList& members, const BlendRecord& record, ObjectRef step,
                     ObjectRef group, SplitReaction reaction);

}  // namespace lm::morphsteps
