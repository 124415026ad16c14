// The table layout of placed images: rectangles of whole pixels become the
// cells of one HTML table, with the places no image covers filled by empty
// cells and, when asked, a row and a column of spacer cells that hold every
// column's width and every row's height in the browser.
#pragma once

#include <cstdint>
#include <vector>

namespace lm::htmlkit {

enum TableCellKind : uint32_t {
  kCellEmpty = 2,   // a place no image covers
  kCellSpacer = 3,  // one of the spacer row's or column's cells
  kCellImage = 4,
};

struct TableCell {
  int32_t x = 0, y = 0, width = 0, height = 0;  // pixels from the table's top left
  int32_t firstColumn = 0, lastColumn = 0;
  int32_t firstRow = 0, lastRow = 0;
  uint32_t kind = kCellImage;
  uint32_t flags = 0;    // the box layout's cell flags (table_layout.h)
  int32_t box = -1;      // the caller's index of the box; -1 for a cell the layout made
  void* link = nullptr;  // the caller's, carried along
};

// Lays the cells out in a table of `width` x `height` pixels (cells outside
// are clipped to it): fills every cell's columns and rows, adds the empty
// cells, sorts by first row and then first column, and with `spacers` adds
// a spacer column on the right and a spacer row at the bottom, one pixel
// each, which widen the table. 1 done, 0 when memory ran out.
int32_t TabelizeCells(std::vector<TableCell>& cells, int32_t* width, int32_t* height, bool spacers);

}  // namespace lm::htmlkit
