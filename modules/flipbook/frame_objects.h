// An animated GIF object's frames as paint objects: one a frame, tagged with
// the module's code and chained to the object through its link, so that the
// document holds each frame's own picture beside the stored GIF.
#pragma once

#include <cstdint>
#include <functional>

#include "sdk/procs/documents_types.h"
#include "sdk/services/gif_image_suite.h"

namespace lm::flipbook {

// Linking more frames than this, or frames of more pixels in all than the
// GIF suite makes into objects, is refused (-108).
inline constexpr uint32_t kMostLinkedFrames = 1000;

// Has the GIF suite make the `frames` frames of the GIF file at `path` into
// paint objects (on the current layer, where the file places them) and hands
// each to `take` in order; an object it accepts (answer 0) is the caller's,
// the others are freed when one is refused or the GIF fails.
using FrameObjectTaker = std::function<int32_t(uint32_t frame, const GifFrameInfo& info, ObjectRef object)>;
int32_t TakeFrameObjects(const char* path, uint32_t frames, const FrameObjectTaker& take);
// Has the GIF suite make the `frames` frames of the GIF file at `path` into
// paint objects, puts each one point a pixel where its frame lies on the
// object, off every layer, and links them to `object` in order. On failure
// none stays.
int32_t LinkFrameObjects(ObjectRef object, const char* path, uint32_t frames);
// The i-th object (1-based) of the chain that carries the tag; kNoObject
// when there is none.
ObjectRef LinkedFrameObject(ObjectRef object, uint32_t frame);
// Gives `copy`, made from `source` with its link, a chain of copies of the
// source's frames (only those); -108 and no frames when one cannot be made.
int32_t CopyFrameObjects(ObjectRef source, ObjectRef copy);
// Frees the tagged objects of the chain and unlinks them.
void DisposeFrameObjects(ObjectRef object);

}  // namespace lm::flipbook
