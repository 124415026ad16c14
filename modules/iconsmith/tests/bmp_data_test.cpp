// The palette's colour matching and the grid's editing operations.
#include <gtest/gtest.h>

#include "bmp_colors.h"
#include "bmp_data.h"

namespace lm::iconsmith {
namespace {

TEST(ColorMatch, ExactThenTolerancesInOrder) {
  struct Case {
    ColorRef color;
    int index;
  };
  const Case cases[] = {
      {0x808080, 248},                  // exact
      {0x0000FF, 252},                  // exact: red as 0x00BBGGRR
      {0x020202, 0},                    // within 3 of black
      {0x0E0E0E, 12},                   // within 3 of entry 12, though entry 11 is within 7 and black within 18
      {0x1A001A, 11},                   // first within 18
      {0x7A7A7A, 235}, {0x1643F7, -1},  // nothing within 26
  };
  for (const Case& c : cases) EXPECT_EQ(CBmpColors::Match(c.color), c.index) << std::hex << c.color;
  EXPECT_EQ(CBmpColors::Color(-1), 0u);
  EXPECT_EQ(CBmpColors::Color(256), 0u);
  EXPECT_EQ(CBmpColors::TableEntry(1), 0x000080u);  // dark blue: blue byte first in memory
}

TEST(ColorMatch, StandardColorsMapToTheirEntries) {
  for (int entry = 0; entry < 16; ++entry) {
    const int index = CBmpColors::StandardIndex(entry);
    EXPECT_EQ(CBmpColors::Color(index), CBmpColors::StandardColor(entry)) << entry;
  }
  EXPECT_EQ(CBmpColors::StandardIndex(16), -1);
}

TEST(BmpData, PixelsOutsideTheArrayAreIgnored) {
  BmpData grid(4, 3, 7);
  grid.SetPixel(4, 2, 1);  // position 12: past the end
  grid.SetPixel(-1, 0, 1);
  EXPECT_EQ(grid.GetPixel(4, 2), -1);
  EXPECT_EQ(grid.GetPixel(0, -1), -1);
  EXPECT_EQ(grid.GetPixel(3, 2), 7);
  grid.SetPixel(4, 0, 9);  // position 4: the next row's first cell
  EXPECT_EQ(grid.GetPixel(0, 1), 9);
}

TEST(BmpData, ResizeKeepsBytesInOrderAndAddsZero) {
  BmpData grid(2, 2);
  grid.bytes() = {1, 2, 3, 4};
  grid.Resize(3, 2);
  EXPECT_EQ(grid.bytes(), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0}));
  grid.Resize(1, 3);
  EXPECT_EQ(grid.bytes(), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(BmpData, FrameAndRectangleSortTheirCorners) {
  BmpData frame(5, 4), filled(5, 4);
  frame.DrawFrame(3, 3, 1, 0, 5);
  filled.FillRect(3, 3, 1, 0, 5);
  const char* frameRows[] = {".###.", ".#.#.", ".#.#.", ".###."};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(frame.GetPixel(x, y), frameRows[y][x] == '#' ? 5 : 0) << x << "," << y;
      EXPECT_EQ(filled.GetPixel(x, y), x >= 1 && x <= 3 ? 5 : 0) << x << "," << y;
    }
  }
}

TEST(BmpData, MoveCyclicWrapsAround) {
  BmpData grid(3, 2);
  grid.bytes() = {1, 2, 3, 4, 5, 6};
  BmpData moved = grid;
  moved.MoveCyclic(1, 1);
  EXPECT_EQ(moved.bytes(), (std::vector<uint8_t>{6, 4, 5, 3, 1, 2}));
  moved = grid;
  moved.MoveCyclic(-1, 0);
  EXPECT_EQ(moved.bytes(), (std::vector<uint8_t>{2, 3, 1, 5, 6, 4}));
  for (auto [dx, dy] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{-6, 4}}) {
    moved = grid;
    moved.MoveCyclic(dx, dy);
    EXPECT_EQ(moved.bytes(), grid.bytes()) << dx << "," << dy;
  }
}

TEST(BmpData, FloodFillTakesTheFourConnectedRegion) {
  // A ring of 1 around a hole; the corners touch only diagonally.
  BmpData grid(5, 5);
  const char* rows[] = {"1....", ".111.", ".1.1.", ".111.", "....1"};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) grid.SetPixel(x, y, rows[y][x] == '1' ? 1 : 0);
  BmpData inside = grid;
  inside.FloodFill(2, 2, 9);
  EXPECT_EQ(inside.GetPixel(2, 2), 9);
  EXPECT_EQ(std::count(inside.bytes().begin(), inside.bytes().end(), 9), 1);
  BmpData outside = grid;
  outside.FloodFill(1, 0, 9);
  // The top and right edges only: the left and bottom touch them diagonally.
  EXPECT_EQ(std::count(outside.bytes().begin(), outside.bytes().end(), 9), 7);
  EXPECT_EQ(outside.GetPixel(4, 3), 9);
  EXPECT_EQ(outside.GetPixel(0, 1), 0);
  EXPECT_EQ(outside.GetPixel(0, 0), 1);
  EXPECT_EQ(outside.GetPixel(2, 2), 0);
  BmpData same = grid;
  same.FloodFill(1, 1, 1);
  EXPECT_EQ(same.bytes(), grid.bytes());
}

TEST(BmpData, FloodFillCompletesOnTheLargestGrid) {
  // A serpentine corridor: every cell of the region lies on one long path.
  BmpData grid(256, 256);
  for (int y = 1; y < 256; y += 2) {
    for (int x = 0; x < 256; ++x) grid.SetPixel(x, y, 1);
    grid.SetPixel((y / 2) % 2 == 0 ? 255 : 0, y, 0);
  }
  grid.FloodFill(0, 0, 7);
  EXPECT_EQ(grid.GetPixel(0, 254), 7);
  EXPECT_EQ(grid.GetPixel(0, 255), 7);  // the last gap
  EXPECT_EQ(grid.GetPixel(128, 255), 1);
  // The free rows and one gap in each wall.
  EXPECT_EQ(std::count(grid.bytes().begin(), grid.bytes().end(), 7), 128 * 256 + 128);
  BmpData moved = grid;
  moved.MoveCyclic(-1, 257);
  EXPECT_EQ(moved.GetPixel(254, 1), 7);  // (255, 0) moved left by one and down by one
  moved.MoveCyclic(1, -1);
  EXPECT_EQ(moved.bytes(), grid.bytes());
}

}  // namespace
}  // namespace lm::iconsmith
