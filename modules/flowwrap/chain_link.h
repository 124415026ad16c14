// Linking two chains (the Text Link tool and TM_LINK_TEXT_OBJECTS): the
// first chain's text goes on into the second object, whose own text starts
// after a space and a return; objects that are not linked yet become flow
// texts first, quietly. One undo step takes the links back.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// The object a click links from or to: a linked text object's chain head,
// an unlinked text object itself, a curve text as its suite resolves it;
// false when it cannot be linked (after `first`, objects of its kind only).
bool ResolveLinkable(ObjectRef* object, ObjectRef first);
// Links every object after the first to the first one, in order, inside an
// undo step; true when every link was made.
bool LinkObjectList(const std::vector<ObjectRef>& objects, bool withUndo);

uint8_t LinkUndoProc(UndoRecord* record, void* word, uint32_t code, void* data);

}  // namespace lm::flowwrap
