// Stroke adjustment: rectangles filled and lines stroked along the pixel
// grid land on whole device pixels, so that a frame or a rule drawn with
// smooth edges is as sharp and as even as the same shape drawn without
// them, and a line thinner than a pixel shows as one whole pixel instead of
// a faint band across two (stroke_adjust.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/procs/drawing_types.h"

namespace lm::host {

// A rectangle of whole device pixels: left and top in, right and bottom out.
struct PixelRectangle {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The pixels from `from` to `to` (from <= to) snap to the nearest pixel
// edges; a span that would vanish keeps the one pixel its start lies on.
void SnapSpan(double from, double to, int32_t* low, int32_t* high);

// The pixels an image along the axes covers from `from` to `to` (from <=
// to): every pixel the span reaches into and the one past its far edge, so
// that images placed side by side leave no seam; none when the span lies
// far outside any picture.
bool ImageSpan(double from, double to, int32_t* low, int32_t* high);

// A path of one subpath of four corners (a fifth repeating the first
// allowed) whose sides run along the device axes, as whole pixels; none for
// any other path.
std::optional<PixelRectangle> SnappedRectangle(const DoublePoint* device, int32_t count);

// How the ends and corners of a stroke are drawn.
struct StrokeEnds {
  enum class Cap { kButt, kSquare, kRound };
  double width = 0;  // device pixels
  // An open end stops at its point (butt), reaches half the width beyond it
  // (square) or is rounded.
  Cap cap = Cap::kButt;
  bool mitred = false;  // right-angled corners are mitred (their limit allows it)
};

// The stroke of polylines (device pixels, `counts` points a subpath, a
// subpath closed when its last point is its first) whose every segment runs
// along an axis, as rectangles of whole pixels whose union is the stroke;
// none when a segment is slanted, a line turns back on itself, or an end or
// a corner is rounded or cut.
std::optional<std::vector<PixelRectangle>> SnappedStroke(const DoublePoint* device, const int32_t* counts,
                                                         int16_t subpaths, const StrokeEnds& ends);

}  // namespace lm::host
