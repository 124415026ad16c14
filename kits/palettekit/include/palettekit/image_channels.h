// Pixels between the host's tiled image channels and plain byte buffers:
// rectangles copied tile by tile, image documents made from pixel maps and
// pixel maps from image documents, single pixels, and a checkerboard painted
// into the transparent parts of an image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/image_records.h"
#include "sdk/procs/images_types.h"

namespace lm::palettekit {

enum class ChannelCopy { kOut, kIn };  // out of the channel into the buffer, or in

// Copies the rectangle between `channel` and `buffer`, (right - left) bytes a
// row, in runs that never cross a tile. 0, or the host's status.
int32_t CopyChannelRect(Channel* channel, int32_t top, int32_t left, int32_t bottom, int32_t right, uint8_t* buffer,
                        ChannelCopy direction);

// A new image document of the map's mode and size holding its pixels, with
// one more channel from `mask` when `withMask`. Without `baseAtBounds` the
// maps' base addresses pixel (0, 0), with it the bounds' top-left pixel.
// `imageBytes` and `maskBytes` are the sizes of the blocks at the base
// addresses: a map that would reach past its block is refused (-50) before
// anything is made, as is a mode other than 0, 1, 3, 4 and 9 (1). No
// document is left behind on a failure.
int32_t ImageDocFromPixelMap(const PixelMap& image, size_t imageBytes, const PixelMap* mask, size_t maskBytes,
                             ImageDoc** out, bool withMask, bool baseAtBounds);

// The first three channels of `document` as an interleaved map whose pixel
// block (a host memory block) the caller frees.
int32_t PixelMapFromImageDoc(PixelMap* out, const ImageDoc* document);

// The colour of pixel (x, y) of a grey, indexed or RGB image: -1 for another
// mode or a pixel outside the image (the outs are black then).
int32_t GetImageDocPixelRGB(const ImageDoc* document, int32_t x, int32_t y, uint8_t* red, uint8_t* green,
                            uint8_t* blue);

// The three bytes of offscreen pixel (x, y) as they lie in memory; 0, 0, 0
// outside.
void GetOffscreenPixel(Offscreen* offscreen, int32_t x, int32_t y, uint8_t out[3]);

// 8-bit components as 16-bit ones (value x 257).
void Rgb8ToRgb16(const uint8_t in[3], uint16_t out[3]);

// Paints the 8-pixel checkerboard of colours A and B (one value per colour
// channel) into every pixel whose transparency is 0, when the image's last
// channel is its transparency; nothing otherwise.
int32_t FillTransparentWithCheckerboard(ImageDoc* image, const uint8_t* coloursA, const uint8_t* coloursB);

}  // namespace lm::palettekit
