// The radius and diameter tools played with the scripted pointer: what they
// pick, the value on circles, ellipses and a turned ellipse, Alt's 45-degree
// steps, the centred label, the pieces drawn for each setting, a rebuild of
// a scaled dimension and the stored record read back byte for byte.
#include <cmath>
#include <cstring>
#include <vector>

#include "dim_snap.h"
#include "dimension_families.h"
#include "host/document_file.h"
#include "host/draw_recording.h"
#include "radial_dimension.h"
#include "sdk/matrix.h"
#include "sdk/services/transform_service.h"
#include "tool_play_fixture.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers::testing {
namespace {

class RadialToolTest : public ToolPlayTest {
 protected:
  // An oval of half-axes hr, vr about page point (150, 150).
  ObjectRef Oval(double hr, double vr) {
    return Shape(kObjectOval, {Page(0, 150 - vr).v, Page(150 - hr, 0).h, Page(0, 150 + vr).v, Page(150 + hr, 0).h});
  }
  RadialGeometry Stored(ObjectRef object, Fixed* value = nullptr) {
    FixedRect frame{};
    procs().GetObjectBoundsRect(&frame, object);
    RadialGeometry g{};
    ExpandRadialGeometry(Record(object), frame, g);
    if (value != nullptr) *value = GetDimToolState()->measuredRadius;
    return g;
  }
  // Tool 13 or 14 pressed at the centre and let go at page point (h, v).
  ObjectRef Measure(int16_t tool, double h, double v, uint32_t modifiers = 0) {
    Choose(tool);
    Place(150, 150, h, v, modifiers);
    return Top();
  }
  double Value(ObjectRef object) {
    Fixed value = 0;
    Stored(object, &value);
    return FixedToDouble(value);
  }
  void ExpectAt(const FixedPoint& p, const FixedPoint& want, double within = 0.05) {
    EXPECT_NEAR(FixedToDouble(p.h), FixedToDouble(want.h), within);
    EXPECT_NEAR(FixedToDouble(p.v), FixedToDouble(want.v), within);
  }
  DimFormat& RadialFormat() { return GetDimToolData()->formats[kFamilyRadial]; }
};

TEST_F(RadialToolTest, OnlyOvalsAndArcsArePicked) {
  Shape(kObjectRect, {Page(0, 300).v, Page(100, 0).h, Page(0, 400).v, Page(200, 0).h});
  Line(Page(300, 100), Page(400, 100));
  Shape(kObjectOval, {Page(0, 500).v, Page(100, 0).h, Page(0, 500).v, Page(200, 0).h});  // no height
  const int32_t before = Objects();
  const struct { double h, v; } presses[] = {{150, 350}, {350, 100}, {150, 500}, {600, 600}};
  for (int16_t tool : {kDimRadial, kDimDiameter}) {
    for (const auto& at : presses) {
      SCOPED_TRACE(::testing::Message() << tool << " at " << at.h << "," << at.v);
      const size_t beeps = Beeps();
      Choose(tool);
      Place(at.h, at.v, at.h + 40, at.v - 30);
      EXPECT_EQ(Objects(), before);
      EXPECT_GT(Beeps(), beeps);
    }
  }
}

TEST_F(RadialToolTest, TheValueFollowsTheDirectionOfThePointer) {
  const struct {
    double hr, vr;
    int16_t tool;
    double degrees, value;
  } cases[] = {
      {50, 50, kDimRadial, 0, 50},      {50, 50, kDimRadial, 45, 50},   {50, 50, kDimRadial, 90, 50},
      {50, 50, kDimRadial, 135, 50},    {50, 50, kDimRadial, 180, 50},  {50, 50, kDimRadial, 225, 50},
      {50, 50, kDimRadial, 270, 50},    {50, 50, kDimRadial, 315, 50},  {50, 50, kDimDiameter, 30, 100},
      {50, 20, kDimRadial, 0, 50},      {50, 20, kDimRadial, 90, 20},   {50, 20, kDimRadial, 270, 20},
      {50, 20, kDimDiameter, 180, 100}, {50, 20, kDimDiameter, 90, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hr << "x" << c.vr << " tool " << c.tool << " at " << c.degrees);
    const ObjectRef oval = Oval(c.hr, c.vr);
    const double t = c.degrees * M_PI / 180;
    const ObjectRef made = Measure(c.tool, 150 + 80 * std::cos(t), 150 + 80 * std::sin(t));
    ASSERT_NE(made, oval);
    EXPECT_EQ(Record(made).kind, c.tool);
    EXPECT_EQ(Record(made).linkedObject1, oval);
    EXPECT_EQ(Record(made).linkedObject2, 0);
    EXPECT_NEAR(Value(made), c.value, 0.01);
    const RadialGeometry g = Stored(made);
    ExpectAt(g.p[kRadialK], Page(150, 150));
    // Q1 is the crossing on the pointer's side.
    EXPECT_NEAR(FixedToDouble(PointAngle(g.p[kRadialQ1], g.p[kRadialK])), std::fmod(c.degrees, 360), 0.05);
  }
}

TEST_F(RadialToolTest, AltTurnsTheLeaderToTheNearest45Degrees) {
  const struct { double pointer, snapped; } cases[] = {{30, 45}, {20, 0}, {22.5, 45}, {200, 180}, {350, 360}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    RadialGeometry g{};
    g.p[kRadialK] = {F(100), F(100)};
    const double t = c.pointer * M_PI / 180;
    g.p[kRadialM] = {F(100 + 40 * std::sin(t)), F(100 + 40 * std::cos(t))};
    SnapRadialTo45(g);
    EXPECT_NEAR(std::fmod(FixedToDouble(PointAngle(g.p[kRadialM], g.p[kRadialK])) + 360, 360),
                std::fmod(c.snapped, 360), 0.05);
    EXPECT_NEAR(FixedToDouble(DimPointDistance(g.p[kRadialM], g.p[kRadialK])), 40, 0.05);
  }
  // Played: Alt held while placing at 30 degrees puts Q1 at 45.
  Oval(50, 50);
  const ObjectRef made =
      Measure(kDimRadial, 150 + 80 * std::cos(M_PI / 6), 150 + 80 * std::sin(M_PI / 6), kModifierAlt);
  EXPECT_NEAR(FixedToDouble(PointAngle(Stored(made).p[kRadialQ1], Page(150, 150))), 45, 0.05);
}

TEST_F(RadialToolTest, CentredLabelsGoToTheMiddleOfTheRadiusOrTheCentre) {
  Oval(50, 50);
  ASSERT_EQ(RadialFormat().centerText, 0);
  // Shift held to the end centres the radius's label on the middle of the
  // radius, and the family's labels stay centred.
  const RadialGeometry radius = Stored(Measure(kDimRadial, 230, 150, kModifierShift));
  ExpectAt(radius.p[kRadialM], Page(175, 150));
  EXPECT_EQ(RadialFormat().centerText, 1);
  const RadialGeometry diameter = Stored(Measure(kDimDiameter, 240, 120));
  ExpectAt(diameter.p[kRadialT], Page(150, 150));
  ExpectAt(diameter.p[kRadialM], Page(150, 150));
}

TEST_F(RadialToolTest, ATurnedEllipseIsMeasuredInItsOwnCoordinates) {
  const ObjectRef oval = Oval(50, 20);
  // Turned by 30 degrees about its centre.
  const FixedPoint c = Page(150, 150);
  const double a = M_PI / 6, ch = FixedToDouble(c.h), cv = FixedToDouble(c.v);
  const Matrix turn = {{std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0,
                        ch - ch * std::cos(a) + cv * std::sin(a), cv - ch * std::sin(a) - cv * std::cos(a), 1}};
  ASSERT_EQ(host_.host().services().transform->SetObjectTransform(oval, &turn), 0);
  // Along the turned long axis the radius is 50, across it 20.
  const struct { double degrees, value; } cases[] = {{30, 50}, {120, 20}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.degrees);
    const double t = k.degrees * M_PI / 180;
    const ObjectRef made = Measure(kDimRadial, 150 + 80 * std::cos(t), 150 + 80 * std::sin(t));
    ASSERT_NE(made, oval);
    EXPECT_NEAR(Value(made), k.value, 0.02);
    const RadialGeometry g = Stored(made);
    ExpectAt(g.p[kRadialK], c);
    EXPECT_NEAR(FixedToDouble(PointAngle(g.p[kRadialQ1], c)), k.degrees, 0.05);
  }
}

// The pieces of each setting, drawn on a recording port without a label
// box: the shafts as lines, and the arrowhead ends.
TEST_F(RadialToolTest, EachSettingDrawsItsPieces) {
  InitDimToolState(nullptr);
  Working().workingStandard = MakeDimStandard();
  RadialGeometry near{}, far{};
  for (RadialGeometry* g : {&near, &far}) {
    g->p[kRadialK] = {F(200), F(200)};
    g->p[kRadialQ1] = {F(200), F(250)};
    g->p[kRadialQ2] = {F(200), F(150)};
  }
  near.p[kRadialM] = {F(200), F(230)};  // inside the curve
  far.p[kRadialM] = {F(200), F(300)};   // beyond the stub
  Working().workingFormat.leaderSide = 3;
  using P = std::pair<int, int>;
  const struct {
    const RadialGeometry* g;
    int16_t tool;
    uint16_t inside;
    std::vector<P> lines;  // from, to
  } cases[] = {
      {&far, kDimRadial, 0, {{kRadialM, kRadialQ1}, {kRadialM, kRadialT}}},
      {&near, kDimRadial, 0, {{kRadialX1, kRadialQ1}}},
      {&far, kDimRadial, 1, {{kRadialK, kRadialQ1}, {kRadialQ1, kRadialM}, {kRadialM, kRadialT}}},
      {&near, kDimRadial, 1, {{kRadialK, kRadialQ1}}},
      {&far, kDimDiameter, 0, {{kRadialX2, kRadialQ2}, {kRadialM, kRadialQ1}, {kRadialM, kRadialT}}},
      {&near, kDimDiameter, 0, {{kRadialX2, kRadialQ2}, {kRadialX1, kRadialQ1}}},
      {&far, kDimDiameter, 1, {{kRadialQ2, kRadialQ1}, {kRadialQ1, kRadialM}, {kRadialM, kRadialT}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tool " << c.tool << " inside " << c.inside << " M at "
                                      << FixedToDouble(c.g->p[kRadialM].h));
    Working().workingFormat.arrowsInside = c.inside;
    RadialGeometry g = *c.g;
    PlaceRadialStubsAndAnchor(g, c.tool);
    host::RecordingPort port;
    DimBounds bounds;
    DrawRadialPieces(g, c.tool, bounds, nullptr, 8);
    const std::vector<host::DrawCall> lines = port.Of("DrawLine");
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      for (int end = 0; end < 2; ++end) {
        const DoublePoint& at = lines[i].points[end];
        ExpectAt({DoubleToFixed(at.v), DoubleToFixed(at.h)}, g.p[end == 0 ? c.lines[i].first : c.lines[i].second],
                 0.01);
      }
    }
  }
  Working().workingFormat = MakeDimFormat();
}

TEST_F(RadialToolTest, ARebuildAfterScalingShowsTheScaledRadius) {
  Oval(50, 50);
  const ObjectRef made = Measure(kDimRadial, 260, 120);
  EXPECT_NEAR(Value(made), 50, 0.01);
  FixedRect frame{};
  procs().GetObjectBoundsRect(&frame, made);
  const FixedRect doubled{frame.top, frame.left, frame.top + 2 * (frame.bottom - frame.top),
                          frame.left + 2 * (frame.right - frame.left)};
  procs().SetObjectFrame(made, &doubled);
  DimensionRecord copy = Record(made);
  RebuildDimension(copy, made);
  EXPECT_NEAR(Value(made), 100, 0.02);
}

TEST_F(RadialToolTest, ADimensionWhoseCurveIsGoneDrawsFromItsRecord) {
  const ObjectRef oval = Oval(50, 50);
  const ObjectRef made = Measure(kDimDiameter, 260, 120);
  ObjectPosition position{};
  ASSERT_NE(pages().FindObjectLayer(0, oval, &position), 0);
  ASSERT_EQ(pages().DeleteObjectAt(&position), 0);
  host::RecordingPort port;
  ObjectDrawRecord draw{};
  procs().GetObjectBoundsRect(&draw.area, made);
  draw.object = made;
  host_.Send(tool_, TM_OBJECT_DRAW, &draw);
  EXPECT_FALSE(port.Of("DrawPolygonPaths").empty() && port.Of("DrawLine").empty());
  EXPECT_NEAR(Value(made), 100, 0.01);
}

TEST_F(RadialToolTest, TheRecordIsWrittenAndReadBackByteForByte) {
  Oval(50, 30);
  const ObjectRef made = Measure(kDimDiameter, 250, 100);
  const DimensionRecord written = Record(made);
  EXPECT_EQ(written.kind, kDimDiameter);
  // Every point is a fraction within the frame.
  for (int i = 0; i < kRadialPoints; ++i) {
    EXPECT_GE(written.points[i].v, 0);
    EXPECT_LE(written.points[i].v, Fract(1) << 30);
  }
  const std::string saved = host::SaveDocumentText(host_.host(), docs().currentRef());
  host::LoadDocumentText(host_.host(), saved);
  const ObjectRef read = Top();
  ASSERT_NE(read, made);
  // The links name the objects of the document read; the rest is the same bytes.
  const DimensionRecord& back = Record(read);
  EXPECT_EQ(std::memcmp(&back, &written, offsetof(DimensionRecord, linkedObject1)), 0);
  EXPECT_EQ(back.frame, written.frame);
  EXPECT_EQ(procs().GetObjectKind(back.linkedObject1), kObjectOval);
}

}  // namespace
}  // namespace lm::calipers::testing
