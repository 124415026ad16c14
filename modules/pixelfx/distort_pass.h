// What Spherize, Twirl and Ripple share: for every output pixel of the work
// rectangle the input position it takes its value from, nearest or by
// cubic interpolation, and the pass that asks only for the input those
// positions reach.
#pragma once

#include <cstdint>

#include "filter_protocol.h"
#include "pixelkit/pixel_rows.h"

namespace lm::pixelfx {

// How an output pixel gets its value.
enum class SourceKind : uint8_t {
  kKeep,        // left as the image has it
  kBackground,  // the plane's background value
  kNearest,     // the input pixel at (column, row)
  kCubic,       // the cubic of the 4 x 4 input neighbourhood about (x, y)
};

// One output pixel's source, in coordinates of the input area (the filter
// rectangle's top-left is 0, 0).
struct SourcePoint {
  double x;
  double y;
  int32_t column;  // kNearest: the pixel; kCubic: trunc(x)
  int32_t row;
  SourceKind kind;
};

// Fills one row-major SourcePoint for every pixel of `out` (image
// coordinates); `context` is the filter's.
using SourceMapper = void (*)(const FilterRecord& record, const Rect16& out, SourcePoint* points, const void* context);

struct DistortShape {
  SourceMapper map = nullptr;
  const void* context = nullptr;
  bool inBands = false;  // the sampling is cut into the host's bands
};

// One selector-27 call: the work rectangle mapped (with its first plane;
// its other planes use the same sources), the input that its sources reach
// asked for (inside the filter rectangle), the pixels sampled, and the plane
// ended (with the transparency plane). A table that cannot be made ends the
// call with the 14207 alert and the host's status.
int16_t DistortPassContinue(FilterRecord& record, const DistortShape& shape, Progress& progress);
// Frees the sources kept for the rectangle being rendered (the run's end).
void FreeDistortTable();

// The weights of the cubic about `point`.
pixelkit::CubicTaps CubicTapsOf(const SourcePoint& point);
// The value of `point` from the input plane delivered in `record` (the
// cubic's neighbourhood, weighted by `taps`, clamped into the filter rectangle).
uint8_t SampleSource(const FilterRecord& record, const SourcePoint& point, const pixelkit::CubicTaps& taps);

// Rounding half away from zero, then truncation.
inline int32_t RoundHalfAway(double v) { return int32_t(v > 0 ? v + 0.5 : v - 0.5); }

}  // namespace lm::pixelfx
