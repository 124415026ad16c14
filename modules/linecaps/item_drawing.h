// Drawing the panel's and the Classic Arrows dialog's own items (off screen,
// through the palette kit): the port, the lines' arrowheads and handles.
#pragma once

#include <cstdint>

#include "palettekit/item_drawing.h"
#include "sdk/draw_port.h"
#include "sdk/geometry.h"

namespace lm::linecaps {

// The host's live drawing port.
DrawPortProcs& Port();

// The palette kit's off-screen item drawing, used for every item here.
using palettekit::DrawItemOffscreen;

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
