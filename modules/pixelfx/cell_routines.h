// The small routines the cell filters share: random draws from the module's
// generator, the shuffled order cells are drawn in, point rotation, grown
// rectangles, a pixel fetch held to an area, pixel luminance, the output's
// background and a polygon's bounds.
#pragma once

#include <cstdint>

#include "cell_geometry.h"
#include "filter_protocol.h"
#include "sdk/filter_records.h"
#include "sdk/geometry.h"

namespace lm::pixelfx {

// lo + (hi - lo) x the next draw / 32767, truncated toward zero and held to
// [lo, hi]; hi itself comes out only for the draw 32767 (lo >= 0).
int32_t RandomInt(int32_t lo, int32_t hi);
// The same draw as a double held to [lo, hi].
double RandomDouble(double lo, double hi);

// `order` (n entries) becomes a permutation of 0..n-1: the generator is
// reseeded with n, then 5 n swaps of two drawn places (first i, then j; i
// may equal j), so one n always gives one order.
void ShuffleCellOrder(uint32_t* order, int32_t n);

// p turned about the origin by the angle of cosine c and sine s.
void RotatePoint(CellVertex& p, double c, double s);

// r grown by n on the left and top and by n + 1 on the right and bottom,
// held inside bounds: from the single pixel {v, h, v, h} the half-open
// square of side 2n + 1 around it.
void GrowRect(Rect16& r, const Rect16& bounds, int16_t n);

// p held inside the half-open area (written back), then its `planes` bytes
// copied from `data`, whose first byte is the area's top-left pixel.
void FetchClampedPixel(Point16& p, const Rect16& area, const uint8_t* data, int32_t rowBytes, uint8_t* out,
                       int16_t planes);

// One plane: its value; three or four: (77 r + 150 g + 29 b) >> 8; any
// other count 0.
inline int32_t PixelLuminance(const uint8_t* pixel, int16_t planes) {
  if (planes == 1) return pixel[0];
  if (planes == 3 || planes == 4) return (77 * pixel[0] + 150 * pixel[1] + 29 * pixel[2]) >> 8;
  return 0;
}

// The output rectangle's planes set to white (255) or black (0); a Lab
// image gets 0, 128, 128 (black) either way. Bytes past each row's pixels
// are left alone.
void FillOutputBackground(FilterRecord& record, bool white);

// The points' extent, each side truncated toward zero with nothing added to
// bottom or right: only for testing whether a cell can touch a rectangle.
Rect16 PolygonBounds(const CellVertex* points, int16_t count);

// Whether a cell of PolygonBounds `bounds` (its ends included, so that a
// cell inside one pixel's row or column still counts) can touch the
// half-open rectangle `area`.
bool BoundsMeet(const Rect16& area, const Rect16& bounds);

// The planes the artistic filters render together: the record's planes but
// the transparency plane (at least one).
int32_t RenderedPlanes(const FilterRecord& record);
// The end of one render call: the rectangles cleared and every rendered
// plane asked for again, so that the host's next call starts alike.
void ClearRenderCall(FilterRecord& record, int32_t planes);
// `amount` more done, the progress shown and the abort test asked when the
// run has a total: kResultCancelled when the user asked to stop, else 0.
int16_t CountRenderProgress(FilterRecord& record, Progress& progress, int32_t amount);

}  // namespace lm::pixelfx
