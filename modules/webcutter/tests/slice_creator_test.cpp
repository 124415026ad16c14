// The Slice Creator under the scripted mouse: whole-pixel rounding, edge
// snapping, the square and centred keys, the band's feedback, the slice
// layer, and undo and redo of the new slice.
#include <map>

#include "host/draw_recording.h"
#include "sdk/procs/ui_types.h"
#include "slice_creator.h"
#include "slice_edges.h"
#include "slice_geometry.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

class CreatorTest : public SlicerTest {
 protected:
  CreatorTest() : SlicerTest(96) {}
  void UseCreator() { procs().SelectPaletteTool(Creator()); }
};

class PointsTest : public SlicerTest {};

TEST_F(PointsTest, CoordinatesSnapToWholeScreenPixels) {
  struct Case {
    int32_t dpi;
    double in, out;
  } const cases[] = {{72, 10.4, 10}, {72, 10.5, 11}, {96, 10, 9.75}, {96, 0, 0}, {144, 10.3, 10.5}};
  for (const Case& c : cases) {
    host_.host().globals().screenResolution = c.dpi;
    EXPECT_EQ(SnapToPixel(F(c.in)), F(c.out)) << c.dpi << " dpi, " << c.in;
  }
}

TEST_F(PointsTest, SharedEdgesOverlapOnlyWhenTouchingCounts) {
  const FixedRect a{F(0), F(0), F(10), F(10)}, b{F(0), F(10), F(10), F(20)}, c{F(5), F(5), F(15), F(15)};
  EXPECT_FALSE(RectsOverlap(a, b, false, nullptr));
  EXPECT_TRUE(RectsOverlap(a, b, true, nullptr));
  FixedRect both{};
  EXPECT_TRUE(RectsOverlap(a, c, false, &both));
  EXPECT_EQ(both, (FixedRect{F(5), F(5), F(10), F(10)}));
}

TEST_F(PointsTest, EdgeListsStaySortedAndSnapWithinTheTolerance) {
  AddRectToEdgeLists({F(40), F(0), F(80), F(100)});
  AddRectToEdgeLists({F(10), F(100), F(40), F(30)});
  EXPECT_EQ(EdgeValues(Axis::kY), (std::vector<Fixed>{F(10), F(40), F(80)}));
  EXPECT_EQ(EdgeValues(Axis::kX), (std::vector<Fixed>{F(0), F(30), F(100)}));
  struct Case {
    double in;
    double out;
    bool snapped;
  } const cases[] = {{2.9, 0, true},  {3.1, 3, false}, {-2, 0, true},    {103, 100, true}, {30, 30, true},
                     {65, 65, false}, {15, 15, false}, {31.5, 30, true}, {65.4, 65, false}};
  for (const Case& c : cases) {
    Fixed v = F(c.in);
    const bool snapped = SnapToEdgeList(v, Axis::kX);
    EXPECT_EQ(snapped, c.snapped) << c.in;
    EXPECT_EQ(v, F(c.out)) << c.in;
  }
  std::vector<Fixed> xs{F(27), F(57)}, ys{F(500)};
  FixedPoint p{F(1), F(2)};
  const SnappedAxes axes = SnapMovedEdges(p, xs, ys);
  EXPECT_TRUE(axes.x);
  EXPECT_FALSE(axes.y);
  EXPECT_EQ(xs, (std::vector<Fixed>{F(30), F(60)})) << "the group moves by the winning edge's distance";
  EXPECT_EQ(p.h, F(5));
  FreeSliceEdgeLists();
  EXPECT_TRUE(EdgeValues(Axis::kX).empty());
}

TEST_F(CreatorTest, ADragMakesAPixelAlignedSliceWithAnUndoableStep) {
  UseCreator();
  Drag({{10, 10}, {40, 30}, {100.4, 80.1}});
  const std::vector<ObjectRef> slices = Slices();
  ASSERT_EQ(slices.size(), 1u);
  EXPECT_EQ(Bounds(slices[0]), RectAt(9.75, 9.75, 100.5, 80.25));
  EXPECT_EQ(GetSliceRecord(slices[0], true)->sliceNumber(), 1u);
  const LayerRef layer = FindSliceLayer(0, false);
  EXPECT_EQ(pages().IsLayerProtected(layer), 1);
  EXPECT_EQ(pages().GetLayerPrintable(pages().GetCurrentPage(), layer), 0);
  EXPECT_EQ(undo().UndoText(), "Undo: Create Slice");

  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_TRUE(Slices().empty());
  ASSERT_EQ(undo().RedoStep(), 0);
  ASSERT_EQ(Slices().size(), 1u);
  EXPECT_EQ(Slices()[0], slices[0]) << "redo puts the same slice back";
  ASSERT_EQ(undo().UndoStep(), 0) << "undo after redo finds the slice again";
  EXPECT_TRUE(Slices().empty());
}

TEST_F(CreatorTest, CornersSnapToAnotherSlicesEdgeWithinThreePoints) {
  // An edge off the pixel grid, so that 2.9 and 3.1 points away fall on
  // different pixels.
  MakeSlice(RectAt(50, 50, 150.4, 120));
  for (const auto& [gap, left] : {std::pair{2.9, 150.75}, std::pair{3.1, 153.75}}) {
    UseCreator();
    Drag({{200, 200}, {190, 190}, {150.4 + gap, 130}});
    ASSERT_EQ(Slices().size(), 2u) << gap;
    EXPECT_EQ(D(Bounds(Slices().back()).left - PageRect().left), left) << gap;
    // Taken back, so that the next drag sees only the first slice's edges.
    ASSERT_EQ(undo().UndoStep(), 0);
  }
}

TEST_F(CreatorTest, TheConstrainAndCentreKeysGiveASquareAndACentredBand) {
  UseCreator();
  Drag({{100, 100}, {110, 110}, {130, 110}}, kModifierShift);  // constrain
  ASSERT_EQ(Slices().size(), 1u);
  EXPECT_EQ(Bounds(Slices()[0]), RectAt(99.75, 99.75, 129.75, 129.75)) << "a square of the larger side";
  Drag({{300, 300}, {290, 295}, {270, 285}}, kModifierShift);  // up and left of the anchor
  EXPECT_EQ(Bounds(Slices()[1]), RectAt(270, 270, 300, 300));
  Drag({{200, 400}, {210, 405}, {230, 410}}, kModifierAlt);  // centred
  EXPECT_EQ(Bounds(Slices()[2]), RectAt(170.25, 389.25, 230.25, 410.25));
  Drag({{400, 400}, {405, 405}, {410, 430}}, kModifierAlt | kModifierShift);  // centred square
  EXPECT_EQ(Bounds(Slices()[3]), RectAt(369.75, 369.75, 429.75, 429.75));
}

TEST_F(CreatorTest, APressWithoutAMoveMakesNoSliceButTheLayer) {
  const LayerRef before = pages().GetCurrentLayer();
  UseCreator();
  host::RecordingPort port;
  Drag({{50, 50}, {50, 50}});
  EXPECT_TRUE(Slices().empty());
  EXPECT_NE(FindSliceLayer(0, false), 0) << "the press made the missing slice layer";
  EXPECT_EQ(pages().GetCurrentLayer(), before);
  EXPECT_TRUE(port.Of("DrawRect").empty());
  // A band that ends with no width makes nothing either, and leaves no trace.
  Drag({{50, 50}, {80, 90}, {50, 120}});
  EXPECT_TRUE(Slices().empty());
  EXPECT_EQ(port.Of("DrawRect").size() % 2, 0u);
}

TEST_F(CreatorTest, TheBandIsDrawnAndErasedInPairsInExclusiveOr) {
  UseCreator();
  host::RecordingPort port;
  Drag({{10, 10}, {20, 20}, {30, 25}, {40, 40}});
  const std::vector<host::DrawCall> rects = port.Of("DrawRect");
  ASSERT_FALSE(rects.empty());
  std::map<std::vector<double>, int> times;
  for (const host::DrawCall& call : rects) {
    EXPECT_EQ(call.flags, kVerbFrame);
    std::vector<double> key;
    for (const DoublePoint& p : call.points) key.insert(key.end(), {p.h, p.v});
    ++times[key];
  }
  for (const auto& [rect, count] : times) EXPECT_EQ(count % 2, 0) << "every band drawn is erased";
  for (const host::DrawCall& mode : port.Of("SetPenMode")) EXPECT_EQ(mode.flags, kPenXor);
  EXPECT_EQ(Slices().size(), 1u);
}

}  // namespace
}  // namespace lm::webcutter::testing
