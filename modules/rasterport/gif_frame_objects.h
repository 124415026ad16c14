// The GIF suite's frames decoded by the import road: a GIF image asked for
// with frame data of image documents gets one image document a frame (its
// transparent colour made white in its palette, or its transparency kept as
// a last channel, as the options ask), one asked for with captured drawings
// a capture a frame whose picture holds that document's image, one asked
// for with drawing objects a paint object a frame with its transparent
// colour as a mask.
#pragma once

#include <cstdint>

#include "sdk/services/gif_image_suite.h"

namespace lm::rasterport {

// The `extra` word of the options: what happens to a frame's transparent
// colour (1: nothing).
inline constexpr uint32_t kGifTransparencyUntouched = 1;
inline constexpr uint32_t kGifTransparentWhite = 2;  // its palette entry becomes white
inline constexpr uint32_t kGifTransparencyMask = 4;  // kept as the image's last channel

// Frames of `image` (as the options chose them from `file`) decoded into
// data of the options' kind; on failure none stays (the suite disposes of
// what was made). Frame data of no kind needs nothing; other kinds are refused.
int32_t DecodeGifFrames(GifFileRef file, const GifFrameOptions* options, GifImage* image);
// Installs the decoder and the disposal of the frames' data in the GIF suite.
void InstallGifFrameObjects();

}  // namespace lm::rasterport
