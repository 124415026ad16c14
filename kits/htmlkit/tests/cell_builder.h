// A table cell at a place, as the layout tests hand them in.
#pragma once

#include "htmlkit/table_cells.h"

namespace lm::htmlkit {

inline TableCell CellAt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags = 0, int32_t box = -1) {
  TableCell c;
  c.x = x;
  c.y = y;
  c.width = w;
  c.height = h;
  c.flags = flags;
  c.box = box;
  return c;
}

}  // namespace lm::htmlkit
