// What the parts of the line layout share.
#pragma once

#include <optional>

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
// wrap bands; nothing when the row leaves the frame's outline.
std::optional<Room> RowRoom(const LayoutFrame& frame, const ShapeBlockView& shape, double top, double height);

}  // namespace lm::host::layout
