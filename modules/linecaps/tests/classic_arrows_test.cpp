// The Classic Arrows dialog: the shapes it records, their halves, and what
// OK and Cancel leave in the wells.
#include <cmath>

#include "../classic_dialog.h"
#include "../classic_shapes.h"
#include "../linecaps_ids.h"
#include "host/alerts.h"
#include "host/paint_records.h"
#include "host/ui.h"
#include "linecaps_fixture.h"

namespace linecaps_test {
namespace {

using namespace lm::linecaps;

class ClassicArrowsTest : public LinecapsTest {
 protected:
  lm::host::UserScript& Script() { return host_.host().ui().script(); }
  // The shapes of the end well's picture.
  std::vector<lm::host::PictureShapeData> EndShapes() {
    const std::vector<uint8_t> picture = PictureOf(state_->endArrowhead);
    auto shapes = lm::host::ReadPictureShapes(picture.data(), picture.size());
    EXPECT_TRUE(shapes.has_value());
    return shapes.value_or(std::vector<lm::host::PictureShapeData>{});
  }
};

TEST_F(ClassicArrowsTest, UntouchedOkGivesAFilledQuarterPieOnTheEnd) {
  Script().PressItem(1);
  ASSERT_EQ(ClassicArrowsDialog(), 1);
  ASSERT_NE(state_->endArrowhead, nullptr);
  EXPECT_EQ(state_->startArrowhead, nullptr);
  const ArrowheadPicture header = LoadArrowheadPicture(state_->endArrowhead);
  EXPECT_EQ(header.usePenSize, 1);
  EXPECT_EQ(header.usePenInk, 1);
  // A 90-degree slice of a 40-point circle: 20 deep, 2 · 20 · sin 45° across.
  const lm::FixedRect f = FrameOf(PictureOf(state_->endArrowhead));
  EXPECT_NEAR(Points(f.right - f.left), 20, 0.05);
  EXPECT_NEAR(Points(f.bottom - f.top), 40 * std::sin(M_PI / 4), 0.05);
  EXPECT_NEAR(Points(header.alongOffset), -Points(f.right - f.left) / 2, 0.01);
  EXPECT_NEAR(Points(header.acrossOffset), -Points(f.bottom - f.top) / 2, 0.01);
  const auto shapes = EndShapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_TRUE(shapes[0].flags & lm::kPathFill);
  // Flipped left to right, the wedge's point is at the right, on the middle.
  const lm::FixedPoint tip = shapes[0].points[0];
  EXPECT_EQ(tip.h, f.right);
  EXPECT_NEAR(Points(tip.v), Points(f.top + f.bottom) / 2, 0.01);
}

TEST_F(ClassicArrowsTest, HollowTriangleDoesNotTakeThePenInk) {
  Script().PressItem(kTriangleItem).PressItem(kHollowItem).PressItem(1);
  ASSERT_EQ(ClassicArrowsDialog(), 1);
  const ArrowheadPicture header = LoadArrowheadPicture(state_->endArrowhead);
  EXPECT_EQ(header.usePenInk, 0);
  EXPECT_EQ(header.usePenSize, 1);
  const auto shapes = EndShapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].flags & lm::kPathFill, 0);
  const lm::FixedRect f = FrameOf(PictureOf(state_->endArrowhead));
  EXPECT_NEAR(Points(f.right - f.left), 40, 0.01);
  EXPECT_NEAR(Points(f.bottom - f.top), 40, 0.01);
}

TEST_F(ClassicArrowsTest, PieHalvesKeepTheirAngles) {
  struct Case {
    const char* what;
    std::vector<int32_t> parts;
    double start, sweep;
  } cases[] = {
      {"Top", {kTopHalf}, 0, M_PI / 4},
      {"Top twice", {kTopHalf, kTopHalf}, 0, M_PI / 4},
      {"Full, Top, Full", {kFull, kTopHalf, kFull}, 7 * M_PI / 4, M_PI / 2},
      {"Bottom", {kBottomHalf}, 2 * M_PI - M_PI / 4, M_PI / 4},
      {"Bottom, Full", {kBottomHalf, kFull}, 2 * M_PI - M_PI / 4, M_PI / 2},
      {"Top, Bottom", {kTopHalf, kBottomHalf}, 2 * M_PI - M_PI / 4, M_PI / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClassicShapes shapes = MakeClassicShapes();
    ClassicShape& pie = shapes.Current();
    ASSERT_EQ(pie.classicType, kPie);
    for (int32_t part : c.parts) SetClassicPart(pie, part);
    EXPECT_NEAR(pie.pieStart, c.start, 1e-9);
    EXPECT_NEAR(pie.pieSweep, c.sweep, 1e-9);
  }
}

TEST_F(ClassicArrowsTest, HalvesSitOnTheirSideOfThePath) {
  struct Case {
    const char* what;
    int32_t part;
    int32_t well;
    double across;  // in picture heights
  } cases[] = {
      {"top half, end", kTopItem, kEndWell, -1},
      {"top half, start", kTopItem, kStartWell, 0},
      {"bottom half, end", kBottomItem, kEndWell, 0},
      {"bottom half, start", kBottomItem, kStartWell, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectWell(*state_, c.well);
    Script().PressItem(kTriangleItem).PressItem(c.part).PressItem(1);
    ASSERT_EQ(ClassicArrowsDialog(), 1);
    lm::MemBlock record = SelectedRecord(*state_);
    const lm::FixedRect f = FrameOf(PictureOf(record));
    EXPECT_NEAR(Points(f.bottom - f.top), 20, 0.01);
    EXPECT_NEAR(Points(LoadArrowheadPicture(record).acrossOffset), c.across * 20, 0.01);
  }
}

TEST_F(ClassicArrowsTest, CancelLeavesBothWells) {
  Script().PressItem(1);
  ASSERT_EQ(ClassicArrowsDialog(), 1);
  const std::vector<uint8_t> end = BlockBytes(state_->endArrowhead);
  Script().PressItem(kTriangleItem).PressItem(2);
  EXPECT_EQ(ClassicArrowsDialog(), 0);
  EXPECT_EQ(BlockBytes(state_->endArrowhead), end);
  EXPECT_EQ(state_->startArrowhead, nullptr);
}

// OK when the host cannot record the shape: the error is shown and the well
// keeps its arrowhead.
TEST_F(ClassicArrowsTest, OkWhoseCaptureFailsShowsTheErrorAndKeepsTheWell) {
  Script().PressItem(1);
  ASSERT_EQ(ClassicArrowsDialog(), 1);
  const std::vector<uint8_t> end = BlockBytes(state_->endArrowhead);
  lm::HostProcs& procs = host_.host().procs();
  const auto kept = procs.NewDrawingCapture;
  procs.NewDrawingCapture = [](int32_t, int32_t) -> lm::DrawingCapture { return nullptr; };
  Script().PressItem(kTriangleItem).PressItem(1);
  const int32_t answer = ClassicArrowsDialog();
  procs.NewDrawingCapture = kept;
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(host_.host().alerts().shown().size(), 1u);
  EXPECT_EQ(host_.host().alerts().shown()[0].message, "The arrowhead could not be made of this shape.");
  EXPECT_EQ(BlockBytes(state_->endArrowhead), end);
}

TEST_F(ClassicArrowsTest, AShapeThatDrawsNothingMakesNoRecord) {
  ClassicShapes shapes = MakeClassicShapes();
  ClassicShape line = shapes.shapes[4];
  ASSERT_EQ(line.classicType, kLine);
  line.witness = 0;
  lm::MemBlock picture = CaptureClassicShape(line, false);
  EXPECT_EQ(picture, nullptr);
  EXPECT_EQ(ClassicShapeToArrowhead(line, picture, false), nullptr);
}

}  // namespace
}  // namespace linecaps_test
