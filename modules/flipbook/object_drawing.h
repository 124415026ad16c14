// Drawing an animated GIF object through the host's draw port: its current
// frame stretched over the object's rectangle, or the rectangle's outline in
// the plain drawing state and for data that does not hold together.
#pragma once

#include <span>

#include "frame_composer.h"
#include "sdk/animated_gif_data.h"
#include "sdk/procs/documents_types.h"

namespace lm::flipbook {

// The current frame of the object's block; nothing for a frame number
// outside 1..N. A frame drawn right after the one before it is composed on
// from that one.
void DrawObjectFrame(ObjectRef object, std::span<uint8_t> block);
// Lets go of what drawing kept to go on from the object's last frame (of any
// object for kNoObject).
void ForgetContinuedFrames(ObjectRef object);
// The picture that stands for an animated GIF where no object is at hand
// (a stored object drawn from its stream): a film frame with a sun and a
// hill, in fixed colours.
void DrawPlaceholder(const FixedRect& area);
// A composed picture over the object's rectangle.
void DrawPicture(ObjectRef object, const FramePicture& picture);
// Where the object's frames come from: its linked frame objects, or when its
// chain does not hold them all, its stored GIF.
FrameSource FramesOf(ObjectRef object, const AnimatedGifData& data);

}  // namespace lm::flipbook
