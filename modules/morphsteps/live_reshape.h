// A member of a live pair reshaped: the steps between a reshaped key and
// the other one take their outlines, pens and colours again; a reshaped
// step splits the pair there and each half is remade between its keys.
#pragma once

#include <cstdint>

#include "blend_records.h"
#include "sdk/procs/attachments_types.h"
#include "step_list.h"

namespace lm::morphsteps {

// The reaction to a member's changed outline (its points, frame, scale or
// rotation); 0, nothing is answered back.
int32_t OnBlendMemberReshaped(AttachmentEvent& event);
// The steps of `members` (keyA, the steps, keyB) take the outlines, pens
// and colours of their places between the keys again; the step objects
// stay. False when a key or a step is a group, whose members blend one by
// one (nothing changes then).
bool ReshapeSteps(const StepList& members, const BlendRecord& record, ObjectRef group);

}  // namespace lm::morphsteps
