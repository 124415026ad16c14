// The GIF suite's frames as paint objects: a GIF image asked for with frame
// data of drawing objects gets one paint object a frame, read by the import
// road at the frame's own size with its transparent colour as a mask.
#pragma once

#include <cstdint>

#include "sdk/services/gif_image_suite.h"

namespace lm::rasterport {

// Frames of `image` (as the options chose them from `file`) made into paint
// objects on the current layer; on failure none stays. Frame data of no
// kind needs nothing; other kinds are refused.
int32_t DecodeGifFrameObjects(GifFileRef file, const GifFrameOptions* options, GifImage* image);
// Installs the decoder and the disposal of the objects in the GIF suite.
void InstallGifFrameObjects();

}  // namespace lm::rasterport
