// A wrap's members kept in step with the document: a deleted member leaves
// the wrap and its text is wrapped again around the others; a copy of a
// wrapped text gets a wrap of its own around the copies of its shapes, or
// none when they were not copied with it.
#pragma once

#include "sdk/procs/attachments_types.h"
#include "sdk/sdk.h"

namespace lm::flowwrap {

// The attachment event of a member deleted (`deleted`) or grouped.
void UpdateWrapMembersOf(const AttachmentEvent& event, bool deleted);
void CopyWrapsOf(const AttachmentCopyEvent& event);

}  // namespace lm::flowwrap
