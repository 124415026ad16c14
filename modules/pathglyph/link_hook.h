// The link hook: after a click on a chained text's overflow mark the next
// click picks the curve text its words go on into; Escape gives up.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/pointer_types.h"

namespace lm::pathglyph {

// The selection arrow becomes the current tool and the hook waits for the
// click that continues the object's chain; false when it cannot wait.
// `press`, the press that asked for it, is not that click.
bool StartLinkHook(ObjectRef object, const ToolMouseEvent* press);
// The object whose chain a waiting hook continues, or -1.
ObjectRef LinkingObject();
// Whether `target` (a curve text, or the path of one) can go on behind
// `object`: it stands alone or starts a chain of its own, and `object` is
// the member before its chain's closing receiver. The curve text, or -1.
ObjectRef LinkTarget(ObjectRef object, ObjectRef target);
// Links the target behind the object as one undo step: the receiver's
// characters go to the front of the target's text and the text flows on.
bool LinkChainBehind(ObjectRef object, ObjectRef target);

int32_t LinkHook(uint32_t code, void* data);

}  // namespace lm::pathglyph
