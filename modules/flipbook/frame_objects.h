// An animated GIF object's frames as paint objects: one a frame, tagged with
// the module's code and chained to the object through its link, so that the
// document holds each frame's own picture beside the stored GIF.
#pragma once

#include <cstdint>

#include "frame_composer.h"
#include "sdk/fixed.h"
#include "sdk/procs/documents_types.h"

namespace lm::flipbook {

// Linking more frames than this, or frames of more pixels in all than
// kLargestCanvas, is refused (-108).
inline constexpr uint32_t kMostLinkedFrames = 1000;

// A paint object of `picture` (its alpha a transparency mask when it has
// one) with `bounds`, on the current layer.
int32_t NewFramePaintObject(const FramePicture& picture, const FixedRect& bounds, ObjectRef* out);
// Has the GIF suite make the `frames` frames of the GIF file at `path` into
// paint objects, puts each one point a pixel where its frame lies on the
// object, off every layer, and links them to `object` in order. On failure
// none stays.
int32_t LinkFrameObjects(ObjectRef object, const char* path, uint32_t frames);
// The i-th object (1-based) of the chain that carries the tag; kNoObject
// when there is none.
ObjectRef LinkedFrameObject(ObjectRef object, uint32_t frame);
// Frees the tagged objects of the chain and unlinks them.
void DisposeFrameObjects(ObjectRef object);

}  // namespace lm::flipbook
