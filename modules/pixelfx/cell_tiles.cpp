// The tile filters' grid and the span arrays of one tile's fill.
#include "cell_tiles.h"

#include "shell/module_globals.h"

namespace lm::pixelfx {

void FreeTileGrid(TileGrid& grid) {
  if (grid.block != nullptr) Host().FreeMemBlock(grid.block);
  grid = {};
}

int16_t BuildTileGrid(const FilterRecord& record, double size, int32_t shape, TileGrid& grid) {
  FreeTileGrid(grid);
  MemBlock block = nullptr;
  int32_t rows = 0, columns = 0;
  if (const int16_t status = BuildCellGrid(record, size, shape, &block, &rows, &columns); status != 0) return status;
  grid = {block, {static_cast<CellPoint*>(block), rows, columns, shape}};
  return 0;
}

int16_t FillCellWithSpans(const CellVertex* points, int16_t count, FilterRecord& record, int32_t capacity,
                          const uint8_t* colour, bool antiAlias) {
  MemBlock spans = nullptr;
  if (const int16_t status = Host().NewMemBlock(&spans, uint32_t(capacity) * 8); status != 0) return status;
  auto* left = static_cast<int32_t*>(spans);
  const int16_t result = FillPolygon(points, count, record, left, left + capacity, capacity, colour, antiAlias);
  Host().FreeMemBlock(spans);
  return result;
}

}  // namespace lm::pixelfx
