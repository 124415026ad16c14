// The table layout of placed images: the grid, the empty cells that fill
// it, the row order and the spacer cells.
#include "htmlkit/table_cells.h"

#include <gtest/gtest.h>

#include <tuple>

#include "cell_builder.h"

namespace lm::htmlkit {
namespace {

TableCell Image(int32_t x, int32_t y, int32_t w, int32_t h) { return CellAt(x, y, w, h); }

// x, y, width, height, first and last column, first and last row, kind.
using Placed = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t>;
std::vector<Placed> Of(const std::vector<TableCell>& cells) {
  std::vector<Placed> out;
  for (const TableCell& c : cells)
    out.emplace_back(c.x, c.y, c.width, c.height, c.firstColumn, c.lastColumn, c.firstRow, c.lastRow, c.kind);
  return out;
}

TEST(TableCellsTest, ImagesBecomeCellsAndTheUncoveredPlacesEmptyOnes) {
  // A wide image on top, a tall one at the left below it and a small one
  // beside it: the place under the small one is empty.
  int payload = 0;
  std::vector<TableCell> cells = {Image(0, 40, 30, 60), Image(30, 40, 70, 20), Image(0, 0, 100, 40)};
  cells[0].link = &payload;
  int32_t width = 100, height = 100;
  ASSERT_EQ(TabelizeCells(cells, &width, &height, false), 1);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 100);
  const std::vector<Placed> expected = {
      {0, 0, 100, 40, 0, 1, 0, 0, kCellImage},
      {0, 40, 30, 60, 0, 0, 1, 2, kCellImage},
      {30, 40, 70, 20, 1, 1, 1, 1, kCellImage},
      {30, 60, 70, 40, 1, 1, 2, 2, kCellEmpty},
  };
  EXPECT_EQ(Of(cells), expected);
  EXPECT_EQ(cells[1].link, &payload);  // carried along with its cell
}

TEST(TableCellsTest, SpacersAddAColumnAndARowAndWidenTheTable) {
  std::vector<TableCell> cells = {Image(0, 0, 50, 10), Image(50, 0, 20, 10), Image(0, 10, 70, 5)};
  int32_t width = 70, height = 15;
  ASSERT_EQ(TabelizeCells(cells, &width, &height, true), 1);
  EXPECT_EQ(width, 71);
  EXPECT_EQ(height, 16);
  const std::vector<Placed> expected = {
      {0, 0, 50, 10, 0, 0, 0, 0, kCellImage},   {50, 0, 20, 10, 1, 1, 0, 0, kCellImage},
      {70, 0, 1, 10, 2, 2, 0, 0, kCellSpacer},  {0, 10, 70, 5, 0, 1, 1, 1, kCellImage},
      {70, 10, 1, 5, 2, 2, 1, 1, kCellSpacer},  {0, 15, 50, 1, 0, 0, 2, 2, kCellSpacer},
      {50, 15, 20, 1, 1, 1, 2, 2, kCellSpacer}, {70, 15, 1, 1, 2, 2, 2, 2, kCellSpacer},
  };
  EXPECT_EQ(Of(cells), expected);
}

TEST(TableCellsTest, CellsOutsideTheTableAreClippedOrDropped) {
  std::vector<TableCell> cells = {Image(-5, 0, 15, 10), Image(20, 0, 5, 10)};
  int32_t width = 10, height = 10;
  ASSERT_EQ(TabelizeCells(cells, &width, &height, false), 1);
  const std::vector<Placed> expected = {{0, 0, 10, 10, 0, 0, 0, 0, kCellImage}};
  EXPECT_EQ(Of(cells), expected);
}

}  // namespace
}  // namespace lm::htmlkit
