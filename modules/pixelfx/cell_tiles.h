// The tiles of a cell grid as polygons, in drawing order: a square grid
// gives one square between four neighbouring points; a hexagonal grid,
// whose records each hold the upper half of a hexagon, gives two
// hexagons a record, the one centred below the record's upper half and the
// one centred between it and its right-hand neighbour one row down.
#pragma once

#include <cstdint>

#include "cell_geometry.h"
#include "sdk/filter_records.h"
#include "sdk/procs/memory_types.h"

namespace lm::pixelfx {

struct CellGridView {
  CellPoint* points;
  int32_t rows;
  int32_t columns;
  int32_t shape;  // kCellSquare or kCellHexagonal

  CellPoint& At(int32_t row, int32_t column, int32_t k) const {
    const int64_t perCell = shape == kCellHexagonal ? 4 : 1;
    return points[(int64_t(row) * columns + column) * perCell + k];
  }
};

// A grid the tile filters keep while they run; corners once moved keep
// their places until it is built again.
struct TileGrid {
  MemBlock block = nullptr;
  CellGridView view{};
};
void FreeTileGrid(TileGrid& grid);
// A new grid (BuildCellGrid) for the size and shape in place of the old
// one; the host's status or kFilterBadParameters, without a grid then.
int16_t BuildTileGrid(const FilterRecord& record, double size, int32_t shape, TileGrid& grid);

// `draw`(const CellVertex* points, int16_t count) for every tile, row by
// row; the first nonzero answer ends the walk and is the result.
template <typename Draw>
int16_t ForEachGridTile(const CellGridView& grid, Draw&& draw) {
  CellVertex tile[6];
  auto put = [&](int i, const CellPoint& p) { tile[i] = {p.x, p.y}; };
  for (int32_t r = 0; r + 1 < grid.rows; ++r) {
    for (int32_t c = 0; c + 1 < grid.columns; ++c) {
      if (grid.shape != kCellHexagonal) {
        put(0, grid.At(r, c, 0));
        put(1, grid.At(r, c + 1, 0));
        put(2, grid.At(r + 1, c + 1, 0));
        put(3, grid.At(r + 1, c, 0));
        if (const int16_t status = draw(static_cast<const CellVertex*>(tile), int16_t(4)); status != 0) return status;
        continue;
      }
      for (int k = 0; k < 4; ++k) put(k, grid.At(r, c, k));
      put(4, grid.At(r + 1, c, 2));
      put(5, grid.At(r + 1, c, 1));
      if (const int16_t status = draw(static_cast<const CellVertex*>(tile), int16_t(6)); status != 0) return status;
      put(0, grid.At(r + 1, c, 2));
      put(1, grid.At(r, c, 3));
      put(2, grid.At(r, c + 1, 0));
      put(3, grid.At(r + 1, c + 1, 1));
      put(4, grid.At(r + 1, c + 1, 0));
      put(5, grid.At(r + 1, c, 3));
      if (const int16_t status = draw(static_cast<const CellVertex*>(tile), int16_t(6)); status != 0) return status;
    }
  }
  return 0;
}

// FillPolygon with two span arrays of `capacity` entries made for it and
// freed after; the host's status when they cannot be had (nothing drawn:
// the caller ends its render call rather than leave a hole).
int16_t FillCellWithSpans(const CellVertex* points, int16_t count, FilterRecord& record, int32_t capacity,
                          const uint8_t* colour, bool antiAlias);

}  // namespace lm::pixelfx
