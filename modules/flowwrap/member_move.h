// A wrapped object and its partner move together: when one member of a wrap
// of two moves without the other, the other (or the group that holds it)
// follows by the same offset, once.
#pragma once

#include "sdk/sdk.h"

namespace lm::flowwrap {

// TM_ATTACHMENT_MOVE_BEGIN and TM_ATTACHMENT_MOVE_END of a wrap attachment.
void MemberMoveBegins(const AttachmentEvent& event);
void MemberMoveEnds(const AttachmentEvent& event);

// Whether `object` is `container` or lies inside it; container 1 is the
// selection.
bool ContainsObject(ObjectRef container, ObjectRef object);

}  // namespace lm::flowwrap
