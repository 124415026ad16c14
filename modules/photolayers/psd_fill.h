// Fill and shape layers that the writer left without pixels: a solid colour
// over the layer, cut by its vector mask. The colour comes from the layer's
// colour descriptor, the shape from its vector mask's path records, drawn
// with coverage-weighted (anti-aliased) edges at the canvas's pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/image_records.h"

namespace lm::photolayers {

// What a layer holds of its own fill: the colour as its descriptor gives it
// and the vector mask's block (version, flags, path records) when it has one.
struct PsdFill {
  // The colour's model: 0 none read, else one of kFillRgb and the others.
  uint8_t model = 0;
  // Components as stored: RGB 0..255; grey, CMYK 0..100 percent of ink;
  // Lab lightness 0..100, a and b -128..127.
  double components[4] = {};
  std::vector<uint8_t> vectorMask;
};

inline constexpr uint8_t kFillRgb = 1, kFillGrey = 2, kFillCmyk = 3, kFillLab = 4;

// Reads the colour of a solid colour block (version, then its descriptor).
// False when the descriptor names no colour of a model read here.
bool ReadSolidFillColour(const uint8_t* data, uint64_t size, PsdFill& fill);

// The fill's colour as channel bytes of an image of `mode` (CMYK bytes are
// 255 - ink); false when its model is not the mode's, which would take a
// conversion the file does not describe.
bool FillChannelValues(const PsdFill& fill, int16_t mode, uint8_t out[4]);

// The coverage (0..255) of the vector mask in `area` of a canvas of
// `canvasRows` x `canvasCols`, one byte a pixel, `area`'s width to a row.
// A block without paths, or one that is switched off, covers everything.
std::vector<uint8_t> VectorMaskCoverage(const std::vector<uint8_t>& block, int32_t canvasRows, int32_t canvasCols,
                                        const Rect32& area);

// Paints the fill's colour over the colour channels of `image`, which
// covers `area` of the canvas, and its vector mask's coverage in the
// transparency channel after them.
int16_t PaintSolidFill(const PsdFill& fill, ImageDoc& image, const Rect32& area, int32_t canvasRows,
                       int32_t canvasCols);

// The vector mask over `area` as a grey mask document in `*mask`; none (and
// 0) where it hides nothing.
int16_t MaskOfVectorMask(const PsdFill& fill, const Rect32& area, int32_t canvasRows, int32_t canvasCols,
                         ImageDoc** mask);

}  // namespace lm::photolayers
