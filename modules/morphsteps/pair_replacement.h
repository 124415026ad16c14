// Pairs joined at a deleted shared key, or split at a reshaped step, get
// their new attachments once the host has finished telling of the change:
// no old attachment is disposed of while the host still walks it.
#pragma once

#include "blend_undo.h"
#include "sdk/host_types.h"

namespace lm::morphsteps {

// At the host's next deferred call disposes of `first` and `second` (none
// for kNoObject) and makes the pairs the change leaves, as `undo` keeps
// them (the joined pair, or both halves), storing the new attachments in
// `undo` so that undo takes back those. At once when no task can be made.
// The task does nothing when an old attachment is gone by then or the undo
// record was freed meanwhile.
void ReplacePairsLater(AttachmentRef first, AttachmentRef second, SplitUndo& undo);
// The undo record is freed: a replacement still waiting no longer writes to it.
void ForgetPairReplacement(const SplitUndo& undo);
// Drops the task handler (the module quits).
void ForgetPairReplacements();

}  // namespace lm::morphsteps
