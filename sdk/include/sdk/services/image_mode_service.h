// ImageModeService ("Image Mode Suite" version 2): pixel conversions
// between image modes.
//
// The pixel converters take (rows, columns, source, source row bytes, source
// pixel step, source plane step, destination, destination row bytes,
// destination pixel step, destination plane step): component p of pixel
// (r, c) lies at base + r x row bytes + c x pixel step + p x plane step.
// Source and destination may be one buffer when the destination's pixels are
// no wider than the source's. Each answers 0, or -50 for a null buffer.
//
// The colour model: RGB bytes are sRGB; Lab is CIE L*a*b* against the D65
// white of sRGB (no chromatic adaptation), stored as L x 2.55, a + 128 and
// b + 128; CMYK bytes are 255 - ink, and ink converts naively to RGB
// (red = (1 - cyan)(1 - black)) and back with all the grey in black.
#pragma once

#include <cstdint>

namespace lm {

using PixelConverter = int32_t (*)(int32_t rows, int32_t columns, const void* source, int32_t sourceRowBytes,
                                   int32_t sourceStep, int32_t sourcePlaneStep, void* destination,
                                   int32_t destinationRowBytes, int32_t destinationStep, int32_t destinationPlaneStep);

struct ImageModeService {
  PixelConverter ConvertPixelsEx;  // CMYK to Lab
  PixelConverter ConvertPixels;    // +4: Lab to RGB
  union {
    PixelConverter RGBToLab;
    PixelConverter RgbToLab;
  };
  // One destination byte a pixel: 255 where the colour lies outside the
  // gamut, else 0. The gamut is sRGB's, which the naive CMYK spans, so every
  // RGB pixel is inside; a Lab pixel is outside when a linear sRGB component
  // falls outside 0..1 before clamping.
  PixelConverter MarkOutOfGamutRGB;
  PixelConverter MarkOutOfGamutLab;
  // Interleaved pixels of `planes` bytes (1 grey, 3 RGB, 4 CMYK) into
  // `mode` (1 grey, 3 RGB or 4 CMYK), rows `destinationRowBytes` apart;
  // -30000 for another combination.
  int32_t (*ConvertToMode)(int32_t rows, int32_t columns, const void* source, int32_t sourceRowBytes, int32_t planes,
                           int32_t mode, void* destination, int32_t destinationRowBytes);
};

}  // namespace lm
