// The undo of a text object replaced by the curve text made of it: undo
// puts the text back in its place and takes the curve text from the
// drawing and from its path; redo does the reverse. Whichever of the two is
// out of the drawing when the history lets the record go is disposed of.
#pragma once

#include "sdk/host_types.h"

namespace lm::pathglyph {

// The curve text stands where `replaced` stood (top level only), bound to
// `path` (-1: none); the record takes over the replacement's undo.
bool PostReplaceObjectUndo(ObjectRef curve, ObjectRef replaced, ObjectRef path);

// Puts `curve` in the place of `replaced`, which leaves the drawing alive,
// without records of the host's: PostReplaceObjectUndo stands for them.
// False when `replaced` has no place of its own on a layer.
bool ReplaceObject(ObjectRef replaced, ObjectRef curve);

}  // namespace lm::pathglyph

namespace lm::pathglyph {

// The text object `text` stands where the curve text `curve` stood, and the
// curve text left its path `path` (-1: none): undo puts the curve text back,
// bound again; redo converts again.
bool PostConvertObjectUndo(ObjectRef curve, ObjectRef text, ObjectRef path);

}  // namespace lm::pathglyph
