// Drawing the panel's and the Classic Arrows dialog's own items: each is
// drawn off screen at its size through the host's drawing port (one pixel
// a point, the item's top left at the origin) and then copied onto the
// item's context in one transfer, so the user never sees it half drawn.
#pragma once

#include <cstdint>
#include <functional>

#include "sdk/draw_port.h"
#include "sdk/geometry.h"

namespace lm::linecaps {

// The host's live drawing port.
DrawPortProcs& Port();

// White inside a black frame, then `draw` through the port, all off
// screen; then onto `target` (the item's device context, in which `rect`,
// the item in dialog coordinates, lies) at `rect`.
void DrawItemOffscreen(void* target, const Rect16& rect,
                       const std::function<void(DrawPortProcs& port, int32_t width, int32_t height)>& draw);

// The arrowheads the port gives lines, set for one drawing and put back.
class LineArrowheads {
 public:
  LineArrowheads(const void* start, const void* end);
  ~LineArrowheads();
  LineArrowheads(const LineArrowheads&) = delete;
  LineArrowheads& operator=(const LineArrowheads&) = delete;

 private:
  DrawState& state_;
  const void* saved_[2];
};

// The port's pen ink, its fill or both, a solid colour.
void SetPortPenColor(DrawPortProcs& port, RGBColor16 color);
void SetPortFillColor(DrawPortProcs& port, RGBColor16 color);

inline constexpr RGBColor16 kBlack16{0, 0, 0};
inline constexpr RGBColor16 kRed16{0xFFFF, 0, 0};
inline constexpr RGBColor16 kGreen16{0, 0xFFFF, 0};
inline constexpr RGBColor16 kBlue16{0, 0, 0xFFFF};
inline constexpr RGBColor16 kGrey16{0x7F7F, 0x7F7F, 0x7F7F};

// A square handle `half` beyond `at` on every side, filled and framed in
// `color`.
void DrawHandleSquare(DrawPortProcs& port, FixedPoint at, Fixed half, RGBColor16 color);

}  // namespace lm::linecaps
