// While a member of a blend bound to a path is dragged, the path's points
// are kept so that each step of the drag can bring the member onto the path
// and tell how far along it the member now stands.
#pragma once

#include <optional>

#include "sdk/fixed.h"
#include "sdk/geometry.h"
#include "sdk/procs/attachments_types.h"

namespace lm::morphsteps {

// Keeps the points of `path` for a drag of `member`; a drag of the same
// member keeps what it has.
void CachePathForDrag(ObjectRef path, ObjectRef member);
// Moves the bounds so that their centre lies on the kept path when it is
// nearer than 256 pt, and keeps how far along the path (0..1, 16.16) that
// nearest point lies. Nothing without kept points or bounds.
void SnapRectToPath(FixedRect* rect);
// Lets go of the kept points.
void ClearPathCache();
// How far along its path the member's drag ended (0..1, 16.16); none when
// no drag of this member was followed.
std::optional<Fixed> DragFractionOf(ObjectRef member);
// The move events of a blend's members: the path of a bound pair is kept
// from the move's start and the member brought onto it at each step and at
// the end (the settled move lets it go, OnBlendMemberMoved).
int32_t OnBlendAttachmentEvent(uint32_t code, AttachmentEvent& event);

}  // namespace lm::morphsteps
