// Two pairs joined at their deleted shared key become one attachment once
// the host has finished telling of the deletion: neither old attachment is
// disposed of while the host still walks it.
#pragma once

#include "blend_undo.h"
#include "sdk/host_types.h"

namespace lm::morphsteps {

// At the host's next deferred call disposes of `first` and `second` and
// makes the joined pair that `undo` keeps (its list and record), storing
// the new attachment in `undo` so that undo splits that one. At once when
// no task can be made. The task does nothing when either attachment is gone
// by then or the undo record was freed meanwhile.
void JoinPairsLater(AttachmentRef first, AttachmentRef second, SplitUndo& undo);
// The undo record is freed: a join still waiting no longer writes to it.
void ForgetJoinRecord(const SplitUndo& undo);
// Drops the task handler (the module quits).
void ForgetJoinTasks();

}  // namespace lm::morphsteps
