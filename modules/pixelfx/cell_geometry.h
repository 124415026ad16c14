// The cell filters' geometry: a grid of points over the image (square, or
// the vertices of a honeycomb), the columns a polygon covers on each row,
// and a polygon filled into the output planes of the filter step in
// progress, smoothed by 4 x 4 supersampling and optionally shaded along a
// direction.
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"
#include "sdk/procs/memory_types.h"

namespace lm::pixelfx {

// x along a row (the column), y down the image (the row).
struct CellVertex {
  double x;
  double y;
};
static_assert(sizeof(CellVertex) == 16);

struct CellPoint {
  double x;
  double y;
  int32_t mark;  // 0, for the caller's use
  int32_t unused;
};
static_assert(sizeof(CellPoint) == 24);

inline constexpr int32_t kCellSquare = 0;
inline constexpr int32_t kCellHexagonal = 1;
inline constexpr int16_t kMostPolygonVertices = 10;

// The grid over the record's image of cells `cellSize` wide (below 1 taken
// as 1): square, one point a cell from (-cell / 2, -cell / 2); hexagonal,
// four points a cell from (-6 s, -h) with h = cell / 2, s = h / sqrt(3),
// the upper half of one hexagon of side 2 s each, the row below giving its
// lower half. Records lie row by row; the block is the caller's, freed with
// FreeMemBlock. Another shape, a size that is not finite or not positive,
// or a grid too large for one block is refused with kFilterBadParameters;
// nothing is written unless the result is 0.
int16_t BuildCellGrid(const FilterRecord& record, double cellSize, int32_t shape, MemBlock* block, int32_t* rows,
                      int32_t* columns);

// The least and greatest x and y of `count` (at least 1) points.
struct PointExtent {
  double minX, maxX, minY, maxY;
};
PointExtent PolygonExtent(const CellVertex* points, int16_t count);

// A rectangle of whole (possibly supersampled) coordinates, ends included
// for the rows the span arrays index.
struct SpanBounds {
  int32_t top;
  int32_t left;
  int32_t bottom;
  int32_t right;
};

// For each row of `bounds` (entry row - top of the two arrays, which hold
// bottom - top + 1 entries) the leftmost and rightmost column the polygon's
// edges cross, walked from the vertices truncated toward zero; an edge
// covers its rows from its upper end up to, not including, its lower end,
// and a horizontal edge covers none. A row no edge crosses is left at
// left = bounds.right, right = bounds.left. Rows outside the bounds are not
// written.
void PolygonColumnSpans(const CellVertex* points, int16_t count, int32_t* left, int32_t* right,
                        const SpanBounds& bounds);

struct PolygonFill {
  const uint8_t* colour;  // one byte per output plane
  bool supersample;       // 4 x 4 sub-pixels a pixel
  bool shade;
  const double* direction = nullptr;  // two doubles, with shade
  double factor = 0;                  // with shade; 0 weighs every pixel 1
};

// The polygon (1 to 10 vertices, closed) filled into the record's output
// rectangle: each pixel moved toward the colour by its coverage,
// out = trunc(colour x alpha + (1 - alpha) x out); with shading the
// coverage is weighed by t = ((px - x0) d0 + (py - y0) d1) x factor held to
// 0.2..1 ((x0, y0) the first vertex). A pixel row or column whose last
// sub-row or sub-column lies outside the polygon's box is not written.
// `spanCapacity` entries in each span array. The host's allocation error;
// kFilterBadParameters for more than 10 vertices, a coordinate that is not
// finite or beyond 2^24, or span arrays shorter than the polygon's rows:
// nothing is written then.
int16_t RasterizePolygon(const CellVertex* points, int16_t count, FilterRecord& record, int32_t* left, int32_t* right,
                         int32_t spanCapacity, const PolygonFill& fill);
int16_t FillPolygon(const CellVertex* points, int16_t count, FilterRecord& record, int32_t* left, int32_t* right,
                    int32_t spanCapacity, const uint8_t* colour, bool supersample);
int16_t FillPolygonWeighted(const CellVertex* points, int16_t count, FilterRecord& record, int32_t* left,
                            int32_t* right, int32_t spanCapacity, const uint8_t* colour, bool supersample,
                            const double* direction, double factor);

}  // namespace lm::pixelfx
