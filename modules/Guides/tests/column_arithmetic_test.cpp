// The column arithmetic: counts, default gutters, rescaling and the total
// correction on OK.
#include "../column_arithmetic.h"
#include "../column_guides_preview.h"

#include <gtest/gtest.h>

namespace lm::guides {
namespace {

ColumnLayout Equal(double extent, int32_t count) {
  ColumnLayout layout;
  layout.extent = extent;
  SetEqualColumns(layout, count);
  return layout;
}

TEST(ColumnArithmetic, CountsGuttersAndWidthsOfEqualColumns) {
  EXPECT_EQ(MaxColumnCount(540, 2.0), 89);
  EXPECT_EQ(MaxColumnCount(100, 18.0), 2);
  EXPECT_EQ(MaxColumnCount(1.0, 2.0), 0);
  struct Case {
    double extent;
    int32_t count;
    double gutter, width;
  };
  const Case cases[] = {
      {540, 3, 18.0, 168.0}, {100, 3, (100 - 4) / 11.0, (100 - 2 * (96 / 11.0)) / 3},
      {100, 2, 18.0, 41.0},  {20, 5, 2.0, 2.4},  // the smallest gutter holds
      {540, 1, 18.0, 540.0},
  };
  for (const Case& c : cases) {
    const ColumnLayout layout = Equal(c.extent, c.count);
    ASSERT_EQ(layout.count(), c.count);
    EXPECT_DOUBLE_EQ(layout.entries[0].gutter, 0.0);
    EXPECT_DOUBLE_EQ(layout.entries[size_t(c.count)].gutter, 0.0);
    EXPECT_NEAR(layout.entries[1].width, c.width, 1e-9) << c.extent << " / " << c.count;
    if (c.count > 1) {
      EXPECT_NEAR(layout.entries[1].gutter, c.gutter, 1e-9) << c.extent << " / " << c.count;
    }
    EXPECT_NEAR(ColumnsTotal(layout), c.extent, 1e-9);
  }
}

TEST(ColumnArithmetic, ScalingFollowsTheFixedFlags) {
  struct Case {
    const char* name;
    bool fixedWidths, fixedGutters;
    double newExtent;
    double width1, gutter1;  // expected after scaling
  };
  // Two columns of 41 with an 18 gutter across 100.
  const Case cases[] = {
      {"everything scales", false, false, 200, 82, 36},
      {"fixed gutters: widths take the change by their share", false, true, 120, 51, 18},
      {"fixed widths: gutters take the change", true, false, 120, 41, 38},
      {"both fixed: no column changes", true, true, 300, 41, 18},
      {"fixed gutters: widths never below 0", false, true, 0, 0, 18},
  };
  for (const Case& c : cases) {
    ColumnLayout layout = Equal(100, 2);
    layout.fixedWidths = c.fixedWidths;
    layout.fixedGutters = c.fixedGutters;
    ScaleColumns(layout, 100, c.newExtent);
    EXPECT_NEAR(layout.entries[1].width, c.width1, 1e-9) << c.name;
    EXPECT_NEAR(layout.entries[2].width, c.width1, 1e-9) << c.name;
    EXPECT_NEAR(layout.entries[1].gutter, c.gutter1, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(layout.extent, c.newExtent) << c.name;
  }
}

TEST(ColumnArithmetic, OkKeepsASizeWithinOnePercentAndTakesTheColumnsBeyond) {
  struct Case {
    double columnWidth;
    double extent;
  };
  // One column in a 100 point section.
  const Case cases[] = {{100.9, 100.0}, {99.1, 100.0}, {101.5, 101.5}, {90.0, 90.0}};
  for (const Case& c : cases) {
    ColumnLayout layout = Equal(100, 1);
    layout.entries[1].width = c.columnWidth;
    CorrectTotal(layout);
    EXPECT_DOUBLE_EQ(layout.extent, c.extent) << c.columnWidth;
  }
}

TEST(ColumnArithmetic, ThePreviewDrawsTheInnerEdgesScaledToThePicture) {
  ColumnLayout two;
  two.extent = 100;
  two.entries = {{0, 0}, {45, 10}, {45, 0}};
  ColumnLayout outer = two;  // outer gutters move the edges in
  outer.entries = {{0, 10}, {35, 10}, {35, 10}};
  struct Case {
    ColumnLayout layout;
    int32_t length;
    std::vector<int32_t> edges;
  };
  const Case cases[] = {
      {Equal(540, 3), 62, {25, 27, 46, 48}},
      {Equal(540, 1), 62, {}},
      {two, 62, {33, 40}},
      {outer, 100, {51, 61}},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewEdges(c.layout, c.length), c.edges) << c.layout.count();
}

}  // namespace
}  // namespace lm::guides
