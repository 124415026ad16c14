// What the parts of the line layout share.
#pragma once

#include <optional>
#include <span>

#include "host/text_layout.h"

namespace lm::host::layout {

// The width auto-sized text may grow to.
inline constexpr double kUnboundedWidth = 1e7;

// The horizontal room of one row, document points.
struct Room {
  double left = 0;
  double right = 0;
};

// The room of the row [top, top + height) inside the frame's shape and the
// wrap bands, beside the areas it keeps clear of (the wider side of each
// area the row meets; none when neither side is left); nothing when the row
// leaves the frame's outline.
std::optional<Room> RowRoom(const LayoutFrame& frame, const ShapeBlockView& shape, double top, double height,
                            std::span<const RepelArea> repellers = {});

}  // namespace lm::host::layout
