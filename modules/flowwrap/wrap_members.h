// A wrap's members kept in step with the document: a deleted member leaves
// the wrap and its text is wrapped again around the others.
#pragma once

#include "sdk/procs/attachments_types.h"
#include "sdk/sdk.h"

namespace lm::flowwrap {

// The attachment event of a member deleted (`deleted`) or grouped.
void UpdateWrapMembersOf(const AttachmentEvent& event, bool deleted);

}  // namespace lm::flowwrap
