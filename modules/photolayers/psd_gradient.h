// Gradient fill layers that the writer left without pixels: the gradient's
// colour and opacity stops, its style and geometry, drawn over the layer's
// box as the writer draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "psd_fill.h"

namespace lm::photolayers {

// Styles of a gradient fill.
enum class GradientStyle : uint8_t { kLinear, kRadial, kAngle, kReflected, kDiamond };

struct PsdGradientStop {
  // Where the stop stands, 0..1 along the gradient, and where between the
  // stop before it and it the two meet half and half, 0..1 of that span.
  double location = 0, midpoint = 0.5;
  // A colour stop's colour; an opacity stop's opacity, 0..1.
  PsdColour colour;
  double opacity = 1;
};

struct PsdGradient {
  GradientStyle style = GradientStyle::kLinear;
  // Degrees counter-clockwise from the right; the length in percent of the
  // box; the centre's offset in percent of the box's width and height.
  double angle = 90, scale = 100, offsetX = 0, offsetY = 0;
  bool reversed = false;
  // Drawn over the layer's own box (its shape's bounds) rather than the canvas.
  bool aligned = true;
  // 0..1: how far the colours ease in and out of each stop.
  double smoothness = 1;
  // The colours blend by their light rather than their values (RGB and grey).
  bool byLight = false;
  std::vector<PsdGradientStop> colours, opacities;
};

// Reads a gradient fill block (version, then its descriptor). False for a
// gradient this reader does not draw (a noise gradient, a stop whose
// colour is none of the models read here).
bool ReadGradientFill(const uint8_t* data, uint64_t size, PsdGradient& gradient);

// True when every colour stop can be painted in an image of `mode`.
bool GradientColoursFit(const PsdGradient& gradient, int16_t mode);

// Where along the gradient (0..1, before reversing) the pixel whose top
// left corner is at (`x`, `y`) of the canvas lies, for a gradient over `box`.
double GradientPosition(const PsdGradient& gradient, const Rect32& box, double x, double y);

// The channel values (as ColourChannelValues gives them, `colours` of them)
// and the opacity (0..1) at `position` along the gradient.
void GradientSample(const PsdGradient& gradient, int16_t mode, int16_t colours, double position, double out[4],
                    double& opacity);

// The gradient drawn over `area` of the canvas into `fill`'s pixels, one
// plane a colour channel and the opacity after them, for a gradient laid
// over `box`.
int16_t GradientPixels(const PsdGradient& gradient, int16_t mode, const Rect32& area, const Rect32& box,
                       PsdFillPixels& pixels);

}  // namespace lm::photolayers
