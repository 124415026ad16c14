// The frames' own pictures decoded from an object's stored GIF (giflib), one
// after the other: what the object draws from when its frame objects are
// not in the document (data written from the stored layout alone).
#pragma once

#include "frame_composer.h"
#include "sdk/animated_gif_data.h"

namespace lm::flipbook {

// A source over the data's GIF bytes; the data must outlive it. Rows below
// the GIF's height are read and dropped.
FrameSource StoredGifFrames(const AnimatedGifData& data);

}  // namespace lm::flipbook
