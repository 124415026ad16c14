// The span arrays of one tile's fill.
#include "cell_tiles.h"

#include "shell/module_globals.h"

namespace lm::pixelfx {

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
