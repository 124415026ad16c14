// Undo records of changes to chains: a chain made for flowing text, a
// chain cut and joined, a member taken out and one put in. Each is a toggle:
// the call that undoes prepares the redo.
#pragma once

#include "sdk/procs/documents_types.h"

namespace lm::pathglyph {

// The chain of the object and its receiver was made: undo unbinds the two.
bool PostChainBuildUndo(ObjectRef object, ObjectRef receiver);
// `second` was linked behind `first`, whose receiver left: undo cuts the
// chain there again, the receiver closing the first part.
bool PostChainLinkUndo(ObjectRef first, ObjectRef second, ObjectRef receiver);
// `member` joined the chain of `chainMember` before its last entry: undo
// takes it out.
bool PostChainMemberUndo(ObjectRef chainMember, ObjectRef member);
// `member` left the chain, where it stood behind `position`: undo puts it
// back there.
bool PostChainInsertUndo(ObjectRef position, ObjectRef member);

}  // namespace lm::pathglyph
