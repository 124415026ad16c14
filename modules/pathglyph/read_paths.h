// The path points the stored forms of a document's curve texts carry, kept
// while the document is read. Once its objects and attachments are all
// made, a curve text whose path the document did not hold gets it back from
// those points as a hidden polygon tied to it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/sdk.h"

namespace lm::pathglyph {

// The host's read notices; answers 1 for them, 0 for any other code.
int32_t ReadNoticeHandler(ProcRecord*, int32_t, uint32_t code, void*);
// Keeps the point list (header and points) and, when not null, the 72-byte
// transformation of the object's path; nothing outside a read.
// Outside a read the points are kept for a few objects made again from a
// picture, until BindLooseCopy takes them.
void KeepReadPath(ObjectRef object, const std::byte* points, uint32_t size, const std::byte* transform);
// A curve text made again from a picture and placed, not bound: its path is
// made again from the points its picture carried, hidden above it on its
// layer and bound to it (undoable), and the text is laid out along it.
// False when the object is none such or the path cannot be made.
bool BindLooseCopy(ObjectRef object);

}  // namespace lm::pathglyph
