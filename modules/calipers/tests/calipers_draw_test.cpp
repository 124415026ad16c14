// The lines and the text block of dimensions on the recording port: shafts
// and arrowheads, lines broken around the value text, bounds-only mode, the
// short-form rounding and turning of boxes, and the text box measured with
// the host's fonts.
#include <cmath>
#include <cstring>
#include <vector>

#include "calipers_fixture.h"
#include "click_state.h"
#include "dim_geometry.h"
#include "dim_lines.h"
#include "dim_settings.h"
#include "dimension_object.h"
#include "host/draw_recording.h"
#include "host/paint_records.h"
#include "sdk/draw_port.h"
#include "sdk/procs/fonts_types.h"
#include "text_block.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers::testing {
namespace {

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// An arrowhead block of the host's form: a filled triangle 8 wide and 12
// long whose tip lies on the line's end.
std::vector<uint8_t> TriangleHead() {
  std::vector<uint8_t> picture;
  Put32(picture, 2);  // filled
  Put32(picture, 4);
  for (auto [v, h] : {std::pair{0, 0}, {4, 12}, {8, 0}, {0, 0}}) {
    Put32(picture, uint32_t(IntToFixed(v)));
    Put32(picture, uint32_t(IntToFixed(h)));
  }
  std::vector<uint8_t> block;
  Put32(block, uint32_t(picture.size()));
  Put32(block, uint32_t(F(-4)));
  Put32(block, uint32_t(F(-12)));
  Put32(block, uint32_t(F(12)));
  block.insert(block.end(), {1, 1, 0, 0});
  Put32(block, 4);
  block.insert(block.end(), picture.begin(), picture.end());
  return block;
}

class DrawTest : public CalipersTest {
 protected:
  DrawTest() {
    procs().NewDocumentOfKind(kDocumentIllustration);
    EXPECT_TRUE(InitDimToolState(nullptr));
    if (GetDimClickState() == nullptr) {
      EXPECT_TRUE(SetDimClickState(DimClickState{}));
    }
    Working().workingFormat = MakeDimFormat();
    Working().workingFormat.textDisplay = 1;
    Working().workingStandard = MakeDimStandard();
  }
  DrawState& state() { return *host_.host().globals().hostContext->drawState; }

  std::vector<std::pair<FixedPoint, FixedPoint>> Lines() const {
    std::vector<std::pair<FixedPoint, FixedPoint>> out;
    for (const host::DrawCall& call : port_.Of("DrawLine")) {
      out.push_back({{DoubleToFixed(call.points[0].v), DoubleToFixed(call.points[0].h)},
                     {DoubleToFixed(call.points[1].v), DoubleToFixed(call.points[1].h)}});
    }
    return out;
  }

  host::RecordingPort port_;
};

TEST_F(DrawTest, ArrowEndsDrawTheirHeadsOfTheGivenSize) {
  const std::vector<uint8_t> head = TriangleHead();
  state().startArrowhead = state().endArrowhead = head.data();
  host::RecordingPort& port = port_;  // hands on to the standard port, which draws the heads
  DimBounds bounds;
  DrawDimSegment({F(100), F(100)}, {F(100), F(300)}, kArrowBoth, bounds, nullptr, kPenCopy);
  std::vector<host::DrawCall> shafts, heads;
  for (const host::DrawCall& call : port.Of("DrawPolygonPaths"))
    (call.flags & kPathPenFill ? heads : shafts).push_back(call);
  ASSERT_EQ(shafts.size(), 1u);
  EXPECT_DOUBLE_EQ(shafts[0].points.front().h, 112);  // cut back under each head
  EXPECT_DOUBLE_EQ(shafts[0].points.back().h, 288);
  ASSERT_EQ(heads.size(), 2u);
  for (const host::DrawCall& call : heads) {
    double minH = 1e9, maxH = -1e9, minV = 1e9, maxV = -1e9;
    for (const DoublePoint& p : call.points) {
      minH = std::min(minH, p.h), maxH = std::max(maxH, p.h), minV = std::min(minV, p.v), maxV = std::max(maxV, p.v);
    }
    EXPECT_NEAR(maxH - minH, 12, 1e-6);
    EXPECT_NEAR(maxV - minV, 8, 1e-6);
  }
  EXPECT_EQ(bounds.rect, (FixedRect{F(100), F(100), F(100), F(300)}));
  // The state's arrowheads are back after the line.
  EXPECT_EQ(state().startArrowhead, head.data());

  port.Clear();
  DrawDimSegment({F(100), F(100)}, {F(100), F(300)}, kArrowAtEnd, bounds, nullptr, kPenCopy);
  int filled = 0;
  for (const host::DrawCall& call : port.Of("DrawPolygonPaths")) filled += (call.flags & kPathPenFill) != 0;
  EXPECT_EQ(filled, 1);
  state().startArrowhead = state().endArrowhead = nullptr;
}

// The arrowheads a new dimension gets are drawn into a picture through the
// port (nothing is painted meanwhile) and read back by the host's reader.
TEST_F(DrawTest, NewDimensionsGetTriangleHeadsAtBothEnds) {
  const ObjectRef object = Dimension(1, FixedRect{F(10), F(10), F(50), F(200)});
  ASSERT_TRUE(AddDimensionArrowheads(object));
  EXPECT_TRUE(port_.Of("DrawPolygonPaths").empty());
  const host::DrawingObject* made = docs().FindObject(object);
  ASSERT_NE(made, nullptr);
  const host::Stroke* stroke = docs().FindStroke(made->header.stroke);
  ASSERT_NE(stroke, nullptr);
  EXPECT_EQ(stroke->arrowheads.start, stroke->arrowheads.end);
  ArrowheadPicture head{};
  std::string problem;
  const auto shapes =
      host::ReadArrowheadPicture(stroke->arrowheads.end.data(), stroke->arrowheads.end.size(), &head, &problem);
  ASSERT_TRUE(shapes) << problem;
  EXPECT_EQ(head.pictureSize, stroke->arrowheads.end.size() - sizeof(ArrowheadPicture));
  EXPECT_EQ(head.acrossOffset, F(-4));
  EXPECT_EQ(head.alongOffset, F(-12));
  EXPECT_EQ(head.axisOffset, F(12));
  EXPECT_EQ(head.usePenSize, 1);
  EXPECT_EQ(head.usePenInk, 1);
  EXPECT_EQ(head.placeOnSegments, 4);
  ASSERT_EQ(shapes->size(), 1u);
  EXPECT_EQ((*shapes)[0].flags, kPathStroke | kPathFill);
  EXPECT_EQ((*shapes)[0].points, (std::vector<FixedPoint>{{0, 0}, {F(4), F(12)}, {F(8), 0}, {0, 0}}));
  // An object the host does not know gets none.
  EXPECT_FALSE(AddDimensionArrowheads(object + 1000));
}

TEST_F(DrawTest, LinesBreakAroundTheTextBox) {
  const std::vector<uint8_t> head = TriangleHead();
  state().startArrowhead = state().endArrowhead = head.data();
  const FixedRect box{F(90), F(180), F(110), F(220)};
  DimBounds bounds;
  // Through the box: two pieces, each with the head of its outer end.
  DrawDimSegment({F(100), F(100)}, {F(100), F(300)}, kArrowBoth, bounds, &box, kPenCopy);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first.h, F(100));
  EXPECT_EQ(lines[0].second.h, F(180) + 2048);
  EXPECT_EQ(lines[1].first.h, F(220) - 2048);
  EXPECT_EQ(lines[1].second.h, F(300));

  // From inside out: only the outside piece.
  port_.Clear();
  DrawDimSegment({F(100), F(200)}, {F(100), F(300)}, kArrowBoth, bounds, &box, kPenCopy);
  lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first.h, F(220) - 2048);

  // Wholly inside: nothing, and the bounds stay empty.
  port_.Clear();
  DimBounds untouched;
  DrawDimSegment({F(95), F(190)}, {F(95), F(210)}, kArrowBoth, untouched, &box, kPenCopy);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(untouched.empty);

  // Text above the line: never broken. A zero-length piece with a box draws nothing.
  Working().workingFormat.textDisplay = 4;
  port_.Clear();
  DrawDimSegment({F(100), F(100)}, {F(100), F(300)}, kArrowBoth, bounds, &box, kPenCopy);
  EXPECT_EQ(Lines().size(), 1u);
  Working().workingFormat.textDisplay = 1;
  port_.Clear();
  DrawDimSegment({F(50), F(50)}, {F(50), F(50)}, kArrowNone, bounds, &box, kPenCopy);
  EXPECT_TRUE(Lines().empty());

  // A turned box cuts as an upright one: from within it, crossing to end.
  ASSERT_NE(GetDimToolState(), nullptr);
  GetDimToolState()->textAngle = IntToFixed(30);
  port_.Clear();
  DrawDimSegment({F(100), F(200)}, {F(100), F(300)}, kArrowBoth, bounds, &box, kPenCopy);
  lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GT(lines[0].first.h, F(200));
  EXPECT_LT(lines[0].first.h, F(230));
  EXPECT_EQ(lines[0].second.h, F(300));
  GetDimToolState()->textAngle = 0;
  state().startArrowhead = state().endArrowhead = nullptr;
}

TEST_F(DrawTest, CutPiecesKeepOnlyTheArrowheadsOfTheWholeLinesEnds) {
  const std::vector<uint8_t> head = TriangleHead();
  state().startArrowhead = state().endArrowhead = head.data();
  const FixedRect box{F(90), F(180), F(110), F(220)};
  struct Case {
    int16_t ends;
    double from, to;
    std::vector<double> tips;  // where the heads sit
  } const cases[] = {
      {kArrowBoth, 100, 300, {100, 300}}, {kArrowAtStart, 100, 300, {100}}, {kArrowAtEnd, 100, 300, {300}},
      {kArrowBoth, 200, 300, {300}},      {kArrowAtStart, 200, 300, {}},    {kArrowBoth, 100, 200, {100}},
      {kArrowAtEnd, 100, 200, {}},
  };
  for (const Case& c : cases) {
    port_.Clear();
    DimBounds bounds;
    DrawDimSegment({F(100), F(c.from)}, {F(100), F(c.to)}, c.ends, bounds, &box, kPenCopy);
    std::vector<double> centres;
    for (const host::DrawCall& call : port_.Of("DrawPolygonPaths")) {
      if ((call.flags & kPathPenFill) == 0) continue;
      double sum = 0;
      const double* m = call.matrix.m;
      for (const DoublePoint& p : call.points) sum += call.transformed ? m[0] * p.h + m[3] * p.v + m[6] : p.h;
      centres.push_back(sum / double(call.points.size()));
    }
    ASSERT_EQ(centres.size(), c.tips.size()) << c.ends << " " << c.from;
    for (size_t i = 0; i < centres.size(); ++i) EXPECT_NEAR(centres[i], c.tips[i], 12) << c.ends << " " << c.from;
  }
  state().startArrowhead = state().endArrowhead = nullptr;
}

TEST_F(DrawTest, NearlyLevelLinesSnapAndBoundsOnlyDrawsNothing) {
  DimBounds bounds;
  DrawDimSegment({F(100), F(100)}, {F(100) + 2047, F(300)}, kArrowNone, bounds, nullptr, kPenCopy);
  DrawDimSegment({F(100), F(100)}, {F(100) + 2048, F(300)}, kArrowNone, bounds, nullptr, kPenCopy);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first.v, lines[0].second.v);
  EXPECT_EQ(lines[0].first.v, F(100) + 1024);  // the average, rounded
  EXPECT_EQ(lines[1].second.v - lines[1].first.v, 2048);

  port_.Clear();
  ASSERT_EQ(SetNoDraw(), 1);
  DimBounds extent;
  DrawDimSegment({F(10), F(20)}, {F(40), F(50)}, kArrowBoth, extent, nullptr, kPenCopy);
  DrawDimRectFrame({F(0), F(0), F(5), F(5)}, 0, extent);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(extent.rect, (FixedRect{F(0), F(0), F(40), F(50)}));
  ClearNoDraw();
}

TEST(DimGeometryTest, RoundingAnglesAndTurning) {
  struct Round {
    double value;
    int16_t whole;
  } const rounds[] = {{2.5, 3}, {-2.5, -2}, {32766.75, 32766}, {2.49, 2}, {-2.51, -3}};
  for (const Round& r : rounds) EXPECT_EQ(RoundCoordinate(F(r.value)), r.whole) << r.value;
  EXPECT_EQ(FixedPointToPoint(F(2.5), F(-2.5)), 0xFFFE0003u);
  EXPECT_EQ(PointToFixedPoint(0xFFFE0003u), (FixedPoint{F(3), F(-2)}));
  EXPECT_EQ(NormalizeAngle(F(-30)), F(330));
  EXPECT_EQ(NormalizeAngle(F(400)), F(40));
  EXPECT_EQ(NormalizeAngle(F(720)), F(360));
  const FixedPoint c{F(10), F(10)};
  EXPECT_EQ(PointAngle(c, c), 0);
  EXPECT_EQ(PointAngle({F(20), F(10)}, c), F(90));
  EXPECT_EQ(PointAngle({F(0), F(10)}, c), F(270));
  EXPECT_NEAR(FixedToDouble(PointAngle({F(0), F(0)}, c)), 225, 1e-4);
}

TEST_F(DrawTest, TurnedBoxesKeepTheirCentre) {
  FixedRect box{F(0), F(0), F(20), F(60)};
  RotatedRectBounds(box, 0);
  EXPECT_EQ(box, (FixedRect{F(0), F(0), F(20), F(60)}));
  RotatedRectBounds(box, F(90));
  EXPECT_NEAR(FixedToDouble(box.right - box.left), 20, 0.01);
  EXPECT_NEAR(FixedToDouble(box.bottom - box.top), 60, 0.01);
  EXPECT_NEAR(FixedToDouble(box.left + box.right) / 2, 30, 0.01);

  // The corners of a text block turned by 30 degrees, about its centre.
  const FixedRect block{F(100), F(200), F(120), F(260)};
  FixedPoint corners[5];
  RectCornerPoints(block, F(30), corners);
  const double cv = 110, ch = 230, a = 30 * M_PI / 180;
  const double plain[4][2] = {{100, 200}, {100, 260}, {120, 260}, {120, 200}};
  for (int i = 0; i < 4; ++i) {
    const double dv = plain[i][0] - cv, dh = plain[i][1] - ch;
    EXPECT_NEAR(FixedToDouble(corners[i].h), ch + dh * std::cos(a) - dv * std::sin(a), 0.01) << i;
    EXPECT_NEAR(FixedToDouble(corners[i].v), cv + dh * std::sin(a) + dv * std::cos(a), 0.01) << i;
  }
  EXPECT_EQ(corners[4], corners[0]);
}

TEST_F(DrawTest, TextBlockMeasuresWithTheHostFontsAndTheGap) {
  int16_t font = 0;
  const char name[] =
      "\x0B"
      "DejaVu Sans";
  procs().GetFontNumber(reinterpret_cast<const uint8_t*>(name), &font);
  ASSERT_NE(font, 0);
  DimensionRecord record = DefaultDimensionRecord();
  record.kind = kDimHorizontal;
  record.fontNumber = font;
  record.fontSize = 12;
  LoadRecordSettings(record);
  SetUpDimTextMetrics(&record);
  DimFormat& format = Working().workingFormat;
  format.rdSymbols = 1;
  format.toleranceMode = 1;
  const DimTexts texts{"", "12.50", "", ""};
  const Rect16 box = MeasureDimTextBox(texts);
  const TextRunStyle run{font, 0, IntToFixed(12)};
  const int32_t width = FixedTrunc(procs().MeasureTextRun("12.50", 5, &run));
  FontMetrics metrics{};
  procs().GetFontMetrics(&metrics);
  const int32_t gap = RoundCoordinate(2 * Working().workingStandard.textGap);
  auto even = [](int32_t n) { return n % 2 != 0 ? n + 1 : n; };
  EXPECT_GT(gap, 0);
  EXPECT_EQ(box.right, even(width + gap));
  EXPECT_EQ(box.bottom, even(metrics.ascent + metrics.descent + gap));

  // A frame around the placed text lies on the box, gap included.
  FixedRect placed = RectToFixedRect(box);
  PlaceRectAtAnchor(placed, {F(100), F(200)}, 1);
  EXPECT_EQ(placed.top + placed.bottom, 2 * F(100));
  EXPECT_EQ(placed.left + placed.right, 2 * F(200));
  DimBounds bounds;
  DrawDimRectFrame(placed, 0, bounds);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].first, (FixedPoint{placed.top, placed.left}));
  EXPECT_EQ(lines[2].first, (FixedPoint{placed.bottom, placed.right}));
  EXPECT_EQ(bounds.rect, placed);

  // Alignment 0 starts at the anchor, any other ends there.
  PlaceRectAtAnchor(placed, {F(100), F(200)}, 0);
  EXPECT_EQ(placed.left, F(200));
  PlaceRectAtAnchor(placed, {F(100), F(200)}, 2);
  EXPECT_EQ(placed.right, F(200));
  EXPECT_EQ(TextWidth(""), 0);

  // The kept texts are drawn inside the placed box.
  Tracking().texts = texts;
  Tracking().box = placed;
  port_.Clear();
  DrawTrackingTexts();
  const auto runs = port_.Of("DrawTextRun");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "12.50");
}

}  // namespace
}  // namespace lm::calipers::testing
