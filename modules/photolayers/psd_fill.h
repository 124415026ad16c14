// Fill and shape layers that the writer left without pixels: a solid colour
// over the layer, cut by its vector mask. The colour comes from the layer's
// colour descriptor, the shape from its vector mask's path records, drawn
// with coverage-weighted (anti-aliased) edges at the canvas's pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/image_records.h"

namespace lm::photolayers {

// A colour as a layer's descriptor gives it.
struct PsdColour {
  // The colour's model: 0 none read, else one of kFillRgb and the others.
  uint8_t model = 0;
  // Components as stored: RGB 0..255; grey, CMYK 0..100 percent of ink;
  // Lab lightness 0..100, a and b -128..127.
  double components[4] = {};
};

inline constexpr uint8_t kStrokeCentred = 0, kStrokeInside = 1, kStrokeOutside = 2;

// What a layer holds of its own fill: the colour, the vector mask's block
// (version, flags, path records) when it has one, and a shape's stroke when
// it is switched on and its colour read: drawn centred on the vector mask's
// outline over the fill (which may be off).
struct PsdFill {
  PsdColour colour;
  std::vector<uint8_t> vectorMask;
  uint8_t stroke = 0;
  uint8_t fillEnabled = 1;
  double strokeWidth = 1.0;
  double strokeOpacity = 1.0;
  // Where the stroke lies against the outline: centred on it, inside or outside.
  uint8_t strokeAlign = kStrokeCentred;
  PsdColour strokeColour;
};

inline constexpr uint8_t kFillRgb = 1, kFillGrey = 2, kFillCmyk = 3, kFillLab = 4;

// Reads the colour of a solid colour block (version, then its descriptor).
// False when the descriptor names no colour of a model read here.
bool ReadSolidFillColour(const uint8_t* data, uint64_t size, PsdColour& colour);

// Reads a shape's stroke block (version, then its descriptor): true when
// its stroke is switched on, which sets `fill.stroke` when its colour is
// one read here.
bool ReadShapeStroke(const uint8_t* data, uint64_t size, PsdFill& fill);

// A colour as channel bytes of an image of `mode` (CMYK bytes are 255 -
// ink); false when its model is not the mode's, which would take a
// conversion the file does not describe.
bool ColourChannelValues(const PsdColour& colour, int16_t mode, uint8_t out[4]);

// The coverage (0..255) of the vector mask in `area` of a canvas of
// `canvasRows` x `canvasCols`, one byte a pixel, `area`'s width to a row.
// A block without paths, or one that is switched off, covers everything.
// The stroke's colour as ColourChannelValues gives it; false when
// there is no stroke to paint.
bool StrokeChannelValues(const PsdFill& fill, int16_t mode, uint8_t out[4]);

// The coverage (0..255) of a stroke `width` pixels wide centred on the
// vector mask's outlines, as VectorMaskCoverage gives the shape's.
std::vector<uint8_t> StrokeCoverage(const std::vector<uint8_t>& block, int32_t canvasRows, int32_t canvasCols,
                                    const Rect32& area, double width);

// The coverage of the fill's stroke on its side of the outline: centred as
// StrokeCoverage gives it, or twice as wide within the shape or outside it.
std::vector<uint8_t> AlignedStroke(const PsdFill& fill, int32_t canvasRows, int32_t canvasCols, const Rect32& area);

std::vector<uint8_t> VectorMaskCoverage(const std::vector<uint8_t>& block, int32_t canvasRows, int32_t canvasCols,
                                        const Rect32& area);

// A fill drawn pixel by pixel (a gradient) over an area: one plane of
// channel values a colour channel, and the fill's own opacity (0..255).
struct PsdFillPixels {
  std::vector<uint8_t> planes[4];
  std::vector<uint8_t> opacity;
};

// Paints the fill over the colour channels of `image`, which covers `area`
// of the canvas: its colour, or `pixels` where given; its vector mask's
// coverage (times the pixels' opacity) goes in the transparency channel
// after them; a stroke lies over both.
int16_t PaintFill(const PsdFill& fill, ImageDoc& image, const Rect32& area, int32_t canvasRows, int32_t canvasCols,
                  const PsdFillPixels* pixels);

// The bounds of the vector mask's outlines on the canvas, whole pixels
// around them; false when it has none.
bool VectorMaskBounds(const std::vector<uint8_t>& block, int32_t canvasRows, int32_t canvasCols, Rect32& bounds);

// The vector mask over `area` as a grey mask document in `*mask`; none (and
// 0) where it hides nothing.
int16_t MaskOfVectorMask(const PsdFill& fill, const Rect32& area, int32_t canvasRows, int32_t canvasCols,
                         ImageDoc** mask);

}  // namespace lm::photolayers
