// The table layout of a page's boxes: cuts, growth of text boxes by their
// alignment, spacer areas, first-row and first-column rules, definer cells
// and the limits beyond which a page has no consistent grid.
#include "htmlkit/table_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "cell_builder.h"

namespace lm::htmlkit {
namespace {

TableCell LaidBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags = kBoxImage) {
  static int32_t next = 0;
  return CellAt(x, y, w, h, flags, next++);
}

// first and last column, first and last row, x, y, width, height, flags.
using Laid = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t>;
std::vector<Laid> LaidOf(const std::vector<TableCell>& cells) {
  std::vector<Laid> out;
  for (const TableCell& c : cells)
    out.emplace_back(c.firstColumn, c.lastColumn, c.firstRow, c.lastRow, c.x, c.y, c.width, c.height, c.flags);
  return out;
}

constexpr uint32_t kLeftText = kBoxText | kBoxUnframedText | kBoxAlignLeft;
constexpr uint32_t kRightText = kBoxText | kBoxUnframedText | kBoxAlignRight;
constexpr uint32_t kCentredText = kBoxText | kBoxUnframedText;

struct Case {
  const char* name;
  std::vector<TableCell> boxes;
  int32_t width, height;
  std::vector<Laid> cells;
  int32_t tableWidth, tableHeight;
};

TEST(TableLayoutTest, BoxesTakeTheirGridPlacesAndTheRestBecomesSpacers) {
  const std::vector<Case> cases = {
      {"one box as large as the page",
       {LaidBox(0, 0, 100, 30)},
       100,
       30,
       {{1, 1, 1, 1, 0, 0, 100, 30, kBoxImage}},
       100,
       30},
      {"a box from 10 to 60 between two spacers",
       {LaidBox(10, 0, 50, 30)},
       100,
       30,
       {{1, 1, 1, 1, 0, 0, 10, 30, kBoxSpacer},
        {2, 2, 1, 1, 10, 0, 50, 30, kBoxImage},
        {3, 3, 1, 1, 60, 0, 40, 30, kBoxSpacer}},
       100,
       30},
      {"a shared edge is one cut",
       {LaidBox(0, 0, 50, 20), LaidBox(50, 0, 50, 20)},
       100,
       20,
       {{1, 1, 1, 1, 0, 0, 50, 20, kBoxImage}, {2, 2, 1, 1, 50, 0, 50, 20, kBoxImage}},
       100,
       20},
      {"a left-aligned text takes the empty columns to the page's edge, merged into one",
       {LaidBox(0, 0, 40, 20, kLeftText), LaidBox(0, 20, 100, 20)},
       100,
       40,
       {{1, 1, 1, 1, 0, 0, 100, 20, kLeftText}, {1, 1, 2, 2, 0, 20, 100, 20, kBoxImage}},
       100,
       40},
      {"a right-aligned text grows to the left up to the page's edge",
       {LaidBox(60, 0, 40, 20, kRightText), LaidBox(0, 20, 100, 20)},
       100,
       40,
       {{1, 1, 1, 1, 0, 0, 100, 20, kRightText}, {1, 1, 2, 2, 0, 20, 100, 20, kBoxImage}},
       100,
       40},
      {"a right-aligned text in the first column cannot grow sideways",
       {LaidBox(0, 0, 40, 20, kRightText)},
       100,
       20,
       {{1, 1, 1, 1, 0, 0, 40, 20, kRightText}, {2, 2, 1, 1, 40, 0, 60, 20, kBoxSpacer}},
       100,
       20},
      {"a text that keeps its size does not grow",
       {LaidBox(0, 0, 40, 20, kLeftText | kBoxKeepSize)},
       100,
       20,
       {{1, 1, 1, 1, 0, 0, 40, 20, kLeftText | kBoxKeepSize}, {2, 2, 1, 1, 40, 0, 60, 20, kBoxSpacer}},
       100,
       20},
      {"a centred text only grows down",
       {LaidBox(0, 0, 40, 20, kCentredText)},
       100,
       40,
       {{1, 1, 1, 1, 0, 0, 40, 40, kCentredText}, {2, 2, 1, 1, 40, 0, 60, 40, kBoxSpacer}},
       100,
       40},
      {"an empty first row keeps a cell per column, a lower one spans them",
       {LaidBox(0, 10, 10, 10), LaidBox(10, 10, 10, 10), LaidBox(20, 10, 10, 10)},
       30,
       30,
       {{1, 1, 1, 1, 0, 0, 10, 10, kBoxSpacer},
        {2, 2, 1, 1, 10, 0, 10, 10, kBoxSpacer},
        {3, 3, 1, 1, 20, 0, 10, 10, kBoxSpacer},
        {1, 1, 2, 2, 0, 10, 10, 10, kBoxImage},
        {2, 2, 2, 2, 10, 10, 10, 10, kBoxImage},
        {3, 3, 2, 2, 20, 10, 10, 10, kBoxImage},
        {1, 3, 3, 3, 0, 20, 30, 10, kBoxSpacer}},
       30,
       30},
      {"an empty area over two rows is one spacer, and every row gets a definer",
       {LaidBox(0, 0, 10, 40), LaidBox(10, 0, 20, 10), LaidBox(10, 30, 20, 10), LaidBox(30, 0, 10, 20),
        LaidBox(30, 20, 10, 20)},
       40,
       40,
       {{0, 0, 1, 1, 0, 0, 1, 10, kBoxDefiner},
        {1, 1, 1, 4, 0, 0, 10, 40, kBoxImage},
        {2, 2, 1, 1, 10, 0, 20, 10, kBoxImage},
        {3, 3, 1, 2, 30, 0, 10, 20, kBoxImage},
        {0, 0, 2, 2, 0, 0, 1, 10, kBoxDefiner},
        {2, 2, 2, 3, 10, 10, 20, 20, kBoxSpacer},
        {0, 0, 3, 3, 0, 0, 1, 10, kBoxDefiner},
        {3, 3, 3, 4, 30, 20, 10, 20, kBoxImage},
        {0, 0, 4, 4, 0, 0, 1, 10, kBoxDefiner},
        {2, 2, 4, 4, 10, 30, 20, 10, kBoxImage}},
       41,
       40},
      {"a first-row box over two columns puts a definer row on top",
       {LaidBox(0, 0, 20, 10), LaidBox(0, 10, 10, 10), LaidBox(10, 10, 10, 10)},
       20,
       20,
       {{1, 1, 0, 0, 0, 0, 10, 1, kBoxDefiner},
        {2, 2, 0, 0, 10, 0, 10, 1, kBoxDefiner},
        {1, 2, 1, 1, 0, 0, 20, 10, kBoxImage},
        {1, 1, 2, 2, 0, 10, 10, 10, kBoxImage},
        {2, 2, 2, 2, 10, 10, 10, 10, kBoxImage}},
       20,
       21},
      {"a box wholly covered by a later one leaves the list",
       {LaidBox(0, 0, 10, 10), LaidBox(0, 0, 10, 10)},
       10,
       10,
       {{1, 1, 1, 1, 0, 0, 10, 10, kBoxImage}},
       10,
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TableCell> cells = c.boxes;
    int32_t width = c.width, height = c.height;
    std::string reason;
    ASSERT_EQ(LayOutCells(cells, &width, &height, true, &reason), 1) << reason;
    EXPECT_EQ(LaidOf(cells), c.cells);
    EXPECT_EQ(width, c.tableWidth);
    EXPECT_EQ(height, c.tableHeight);
  }
}

TEST(TableLayoutTest, LaidBoxesKeepTheCallersIndexAndTheLaterOfTwoBoxesWins) {
  std::vector<TableCell> cells = {LaidBox(0, 0, 10, 10), LaidBox(0, 0, 10, 10), LaidBox(10, 0, 10, 10)};
  const int32_t second = cells[1].box, third = cells[2].box;
  ASSERT_EQ(LayOutCells(cells, nullptr, nullptr, true, nullptr), 1);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].box, second);
  EXPECT_EQ(cells[1].box, third);
}

TEST(TableLayoutTest, PagesWithoutAConsistentGridAreRefusedWithTheReason) {
  const std::vector<std::pair<std::vector<TableCell>, const char*>> cases = {
      {{}, "no boxes"},
      {std::vector<TableCell>(kMaxTableBoxes + 1, LaidBox(0, 0, 1, 1)), "more than 32767"},
      {{LaidBox(-1, 0, 10, 10)}, "outside 0 to 65535"},
      {{LaidBox(65530, 0, 6, 10)}, "outside 0 to 65535"},
      {{LaidBox(0, 0, 10, 65536)}, "outside 0 to 65535"},
  };
  for (const auto& [boxes, reason] : cases) {
    std::vector<TableCell> cells = boxes;
    int32_t width = 100, height = 100;
    std::string why;
    EXPECT_EQ(LayOutCells(cells, &width, &height, true, &why), 0) << reason;
    EXPECT_NE(why.find(reason), std::string::npos) << why;
    EXPECT_EQ(cells.size(), boxes.size());
    EXPECT_EQ(width, 100);
  }
  // A diagonal of boxes would need the square of their count in places.
  std::vector<TableCell> diagonal;
  for (int32_t i = 0; i < 10000; ++i) diagonal.push_back(LaidBox(i * 3, i * 3, 2, 2));
  std::string why;
  EXPECT_EQ(LayOutCells(diagonal, nullptr, nullptr, true, &why), 0);
  EXPECT_NE(why.find("places"), std::string::npos) << why;
}

}  // namespace
}  // namespace lm::htmlkit

namespace lm::htmlkit {
namespace {

using Rects = std::vector<Rect32>;

TEST(TablePiecesTest, CuttingARectangleOutSplitsTheWayThatCutsLess) {
  // {top, left, bottom, right}: full-width strips cut 240, full-height ones 360.
  Rects pieces{{0, 0, 100, 100}};
  SubtractRect(pieces, {40, 10, 60, 90});
  EXPECT_EQ(pieces, (Rects{{0, 0, 40, 100}, {60, 0, 100, 100}, {40, 0, 60, 10}, {40, 90, 60, 100}}));
  // A tall cut is cheaper to go round left and right.
  pieces = {{0, 0, 100, 100}};
  SubtractRect(pieces, {10, 40, 90, 60});
  EXPECT_EQ(pieces, (Rects{{0, 0, 100, 40}, {0, 60, 100, 100}, {0, 40, 10, 60}, {90, 40, 100, 60}}));
  // A piece wholly inside the cut goes; one that only touches it stays.
  pieces = {{10, 10, 20, 20}, {0, 100, 10, 110}};
  SubtractRect(pieces, {0, 0, 50, 100});
  EXPECT_EQ(pieces, (Rects{{0, 100, 10, 110}}));
}

TEST(TablePiecesTest, InsideMeansProperlyInsideAndPiecesEndWithoutOverlaps) {
  EXPECT_FALSE(RectInsideRect({0, 0, 10, 10}, {0, 0, 10, 10}));
  EXPECT_TRUE(RectInsideRect({0, 0, 10, 9}, {0, 0, 10, 10}));
  EXPECT_FALSE(RectsOverlap({0, 0, 10, 10}, {0, 10, 10, 20}));
  // Two overlapping rectangles and one inside the first: the union is
  // covered once, the inner one adds nothing.
  const Rects pieces = DisjointPieces({{0, 0, 50, 50}, {20, 20, 80, 80}, {5, 5, 10, 10}, {0, 0, 0, 10}});
  int64_t area = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    area += int64_t(pieces[i].bottom - pieces[i].top) * (pieces[i].right - pieces[i].left);
    for (size_t k = i + 1; k < pieces.size(); ++k) EXPECT_FALSE(RectsOverlap(pieces[i], pieces[k]));
  }
  EXPECT_EQ(area, 50 * 50 + 60 * 60 - 30 * 30);
  EXPECT_EQ(pieces.front(), (Rect32{0, 0, 50, 50}));
}

TEST(TablePiecesTest, RectanglesThatMeetJoinUntilNoGroupsMeet) {
  // A and B overlap; C meets neither but lies in the rectangle around
  // them; D only touches it; the empty one goes; F stands alone.
  const Rects rects{{0, 0, 10, 10}, {5, 5, 20, 20}, {0, 12, 4, 18}, {20, 0, 30, 10}, {0, 0, 0, 5}, {50, 50, 60, 60}};
  const std::vector<MergedArea> merged = MergeOverlapping(rects);
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0].area, (Rect32{0, 0, 20, 20}));
  EXPECT_EQ(merged[0].first, 0u);
  EXPECT_EQ(merged[0].members, 3u);
  EXPECT_EQ(merged[1].area, rects[3]);
  EXPECT_EQ(merged[1].first, 3u);
  EXPECT_EQ(merged[1].members, 1u);
  EXPECT_EQ(merged[2].first, 5u);

  // Many random ones: the groups never overlap, every rectangle lies in
  // one of them, and each is counted once.
  std::mt19937 random(5);
  Rects many;
  for (int i = 0; i < 2000; ++i) {
    const int32_t top = int32_t(random() % 6000), left = int32_t(random() % 6000);
    many.push_back({top, left, top + 1 + int32_t(random() % 30), left + 1 + int32_t(random() % 30)});
  }
  const std::vector<MergedArea> groups = MergeOverlapping(many);
  size_t members = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    members += groups[i].members;
    for (size_t k = i + 1; k < groups.size(); ++k) ASSERT_FALSE(RectsOverlap(groups[i].area, groups[k].area));
  }
  EXPECT_EQ(members, many.size());
  EXPECT_GT(groups.size(), 1u);
  EXPECT_LT(groups.size(), many.size());
  for (const Rect32& r : many) {
    const auto holds = [&r](const MergedArea& g) {
      return g.area.top <= r.top && g.area.left <= r.left && g.area.bottom >= r.bottom && g.area.right >= r.right;
    };
    EXPECT_EQ(std::count_if(groups.begin(), groups.end(), holds), 1);
  }
}

}  // namespace
}  // namespace lm::htmlkit
