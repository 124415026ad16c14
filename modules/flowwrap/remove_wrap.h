// Taking wraps (and slants) off text objects: the shape block of the text
// in edit loses its wrap or slant and keeps its link data.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Takes the shape block off the record of the object in edit: a linked
// text keeps its link data in a link-only block; a slant's extra extent
// comes off the record's rectangle first.
void RemoveWrapShape();
// The same on an open record of a text.
void RemoveShapeOf(TextRecord** handle);
// Takes the wraps off the text object (1: every selected text object);
// with `recordUndo` each change is an undo step.
void RemoveWrap(ObjectRef object, int16_t recordUndo);

}  // namespace lm::flowwrap
