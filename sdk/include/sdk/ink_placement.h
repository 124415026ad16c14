// Where a box-placed fill or pen (a gradient, a pattern) lies on its object:
// ten 16.16 values (GetFillPlacement / GetPenPlacement), in order: v and h of
// a point, the reference height and width, v and h extents, v and h of a
// second point, second v and h extents. Positions are measured from the top
// left of the object's frame (the box its fills are laid in) in a frame of
// the reference size.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "sdk/geometry.h"
#include "sdk/procs/drawing_types.h"

namespace lm {

using InkPlacement = FillGeometry;

// The value a broken 16.16 computation leaves behind.
inline constexpr Fixed kFixedInvalid = std::numeric_limits<Fixed>::min();

// Only a placement with a positive reference size and no invalid value can
// be measured against a frame.
inline bool IsMeasurablePlacement(const InkPlacement& placement) {
  for (Fixed g : placement.g) {
    if (g == kFixedInvalid) return false;
  }
  return placement.g[2] > 0 && placement.g[3] > 0;
}

// The placement's first point in the document, for an object with this
// frame; nothing when the placement cannot be measured.
inline std::optional<DoublePoint> PlacementPoint(const FixedRect& frame, const InkPlacement& placement) {
  if (!IsMeasurablePlacement(placement)) return std::nullopt;
  const Fixed* r = placement.g;
  const double down = (double(frame.bottom) - frame.top) / r[2];
  const double across = (double(frame.right) - frame.left) / r[3];
  return DoublePoint{(frame.left + r[1] * across) / 65536.0, (frame.top + r[0] * down) / 65536.0};
}

// `placement`, laid on an object whose frame is `from`, expressed again
// for the frame `to` so that it stays where it was in the document: measured
// from `to`'s corner in a frame of `to`'s size. Nothing when the placement
// cannot be measured or a value leaves the 16.16 range.
inline std::optional<InkPlacement> MapInkPlacement(const FixedRect& from, const InkPlacement& placement,
                                                   const FixedRect& to) {
  if (!IsMeasurablePlacement(placement)) return std::nullopt;
  const Fixed* r = placement.g;
  // Document points per reference unit, across and down.
  const double across = (double(from.right) - from.left) / r[3];
  const double down = (double(from.bottom) - from.top) / r[2];
  const double values[10] = {
      r[0] * down + from.top - to.top,
      r[1] * across + from.left - to.left,
      double(to.bottom) - to.top,
      double(to.right) - to.left,
      r[4] * down,
      r[5] * across,
      r[6] * down + from.top - to.top,
      r[7] * across + from.left - to.left,
      r[8] * down,
      r[9] * across,
  };
  InkPlacement out{};
  for (int i = 0; i < 10; ++i) {
    if (!(values[i] > std::numeric_limits<Fixed>::min() && values[i] <= std::numeric_limits<Fixed>::max()))
      return std::nullopt;
    out.g[i] = Fixed(std::llround(values[i]));
  }
  return out;
}

}  // namespace lm
