// The Lasso by scripted presses on a 200 x 150 image: the feather's reach
// for the dialog's radii, an outline of 100,000 points, outlines through
// and beyond the image's corners, and a press while the polygon renderer
// is missing. The masks themselves are checked against Pillow, cairo and
// scipy on the command line (tests/cli/lasso_test.sh).
#include <cmath>
#include <vector>

#include "brushwork_fixture.h"
#include "lasso_tool.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kLassoRows = 150, kLassoColumns = 200;
using host::PointerSample;

class LassoTest : public BrushworkTest {
 protected:
  void SetUp() override {
    Start();
    image_ = EditImage(kLassoRows, kLassoColumns);
    ASSERT_NE(image_, nullptr);
    host().procs().SelectPaletteTool(Tool("laso"));
  }
  // The options as the dialog gives them.
  void SetOptions(int16_t feather, bool antiAliased) {
    host().ui().script().SetValue(100, feather).SetValue(101, antiAliased ? 1 : 0).SetValue(102, 0).PressItem(1);
    ASSERT_EQ(host().procs().DeliverMessage(Tool("laso"), TM_TOOL_OPTIONS, nullptr), 1);
  }
  int32_t Count(uint8_t atLeast) {
    int32_t n = 0;
    for (int32_t y = 0; y < kLassoRows; ++y) {
      for (int32_t x = 0; x < kLassoColumns; ++x) n += Selected(image_, y, x) >= atLeast;
    }
    return n;
  }
  ImageDoc* image_ = nullptr;
};

TEST_F(LassoTest, TheFeatherReachesThreeNineteenAndAHundredAndFivePixels) {
  const struct {
    int16_t radius;
    int32_t reach;
  } cases[] = {{1, 3}, {10, 19}, {250, 105}};
  for (const auto& c : cases) {
    double kernel[kMaxFeatherTaps];
    int32_t count = 0;
    BuildFeatherKernel(c.radius, kernel, &count);
    EXPECT_EQ(count, c.reach) << c.radius;
    // A square of 120 pixels, feathered: soft across its edge, nothing
    // beyond the reach.
    host().painting().sessionSuite().SelectNone(image_, nullptr);
    SetOptions(c.radius, false);
    ASSERT_EQ(host().painting().Press({{40, 15}, {160, 15}, {160, 135}, {40, 135}}, 0), 1) << c.radius;
    EXPECT_GT(Selected(image_, 75, 100), 0) << c.radius;
    EXPECT_GT(Selected(image_, 75, 160), 0) << c.radius;
    EXPECT_LT(Selected(image_, 75, 159), 255) << c.radius;
    if (160 + c.reach < kLassoColumns) {
      EXPECT_GT(Selected(image_, 75, 159 + c.reach - 2), 0) << c.radius;
      EXPECT_EQ(Selected(image_, 75, 159 + c.reach), 0) << c.radius;
    }
  }
  EXPECT_TRUE(host().painting().reports().empty());
}

TEST_F(LassoTest, AnOutlineOfAHundredThousandPointsIsSelectedWhole) {
  SetOptions(0, false);
  // A serpentine of 500 rows of 200 points, each a new point, closed on
  // itself by the edge back to the start: the rows that run right (their
  // step down at the right edge) are inside by the winding rule.
  std::vector<PointerSample> samples;
  for (int y = 0; y < 500; ++y) {
    for (int i = 0; i < 200; ++i) samples.emplace_back(y % 2 == 0 ? i : 199 - i, y);
  }
  ASSERT_EQ(samples.size(), 100000u);
  ASSERT_EQ(host().painting().Press(samples, 0), 1);
  int32_t off = 0;
  for (int32_t y = 0; y < kLassoRows; ++y) {
    for (int32_t x = 0; x < kLassoColumns; ++x) off += Selected(image_, y, x) != (y % 2 == 0 && x < 199 ? 255 : 0);
  }
  EXPECT_EQ(off, 0);
  EXPECT_TRUE(host().painting().reports().empty());
}

TEST_F(LassoTest, OutlinesThroughAndBeyondTheCornersCoverTheImage) {
  for (const bool antiAliased : {false, true}) {
    SetOptions(0, antiAliased);
    host().painting().sessionSuite().SelectNone(image_, nullptr);
    ASSERT_EQ(host().painting().Press({{0, 0}, {200, 0}, {200, 150}, {0, 150}}, 0), 1);
    EXPECT_EQ(Count(255), kLassoRows * kLassoColumns) << antiAliased;
    host().painting().sessionSuite().SelectNone(image_, nullptr);
    ASSERT_EQ(host().painting().Press({{-30, -20}, {260, -1}, {201, 180}, {-1, 151}}, 0), 1);
    EXPECT_EQ(Count(255), kLassoRows * kLassoColumns) << antiAliased;
  }
  // Wholly beside the image: nothing is selected.
  ASSERT_EQ(host().painting().Press({{-30, -20}, {-5, -20}, {-5, 170}}, 0), 1);
  EXPECT_EQ(Count(1), 0);
  EXPECT_TRUE(host().painting().reports().empty());
}

TEST_F(LassoTest, APressWithoutThePolygonRendererSaysSoAndSelectsNothing) {
  SetOptions(0, false);
  host().broker().SetSuiteHidden(kPolygonRenderSuiteName, 1, true);
  EXPECT_EQ(host().painting().Press({{20, 20}, {80, 20}, {80, 60}}, 0), 1);
  host().broker().SetSuiteHidden(kPolygonRenderSuiteName, 1, false);
  ASSERT_EQ(host().painting().reports().size(), 1u);
  EXPECT_EQ(host().painting().reports()[0].rfind("could not use the lasso: ", 0), 0u);
  EXPECT_EQ(Count(1), 0);
}

}  // namespace
}  // namespace lm::brushwork
