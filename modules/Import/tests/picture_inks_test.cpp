// Pens, dashes and fills from the picture's bundles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "host/tools.h"
#include "import_builder_support.h"
#include "picture.h"
#include "sdk/byte_order.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;

class PictureInksTest : public BuilderTest {
 protected:
  obj::CObjBase Rect() {
    const FixedRect frame{0, 0, 10 << 16, 10 << 16};
    return obj::CObjBase(&frame);
  }
  StrokeRecord StrokeOf(ObjectRef object) {
    StrokeRecord stroke{};
    const StrokeRef ref = procs().GetObjectStroke(object);
    if (ref != 0) std::memcpy(&stroke, procs().GetStrokeData(ref), sizeof stroke);
    return stroke;
  }
  ColorRecord InkColour(InkRef ink) {
    ColorRecord colour{};
    if (ink != 0 && procs().GetInkType(ink) == kInkSolid) std::memcpy(&colour, procs().GetInkData(ink), sizeof colour);
    return colour;
  }
};

TEST_F(PictureInksTest, StrokeRecordsFromWidthMiterCapAndJoin) {
  CPicture picture;
  picture.miterLimit = 3.0;
  StrokeRecord stroke = picture.MakeStrokeRecord(0.0);
  EXPECT_EQ(stroke.width, 1);
  EXPECT_EQ(stroke.height, 1);
  EXPECT_EQ(stroke.miterLimit, 5 << 16);
  EXPECT_EQ(stroke.cap, kCapRound);  // never set
  EXPECT_EQ(stroke.join, kJoinMiter);
  const struct {
    int32_t cap, join, wantCap, wantJoin;
  } rows[] = {{0, 1, kCapButt, kJoinRound}, {2, 2, kCapSquare, kJoinBevel}, {7, 0, kCapRound, kJoinMiter}};
  for (const auto& row : rows) {
    picture.capJoinWords[1] = row.cap;
    picture.capJoinWords[3] = row.join;
    picture.miterLimit = 8.5;
    stroke = picture.MakeStrokeRecord(1.5);
    EXPECT_EQ(stroke.width, 0x18000);
    EXPECT_EQ(stroke.miterLimit, 0x88000);
    EXPECT_EQ(stroke.cap, row.wantCap);
    EXPECT_EQ(stroke.join, row.wantJoin);
  }
}

TEST_F(PictureInksTest, PensCarryColourStrokeAndDash) {
  const struct {
    int32_t type;
    std::vector<int32_t> lengths;
  } rows[] = {{1, {}}, {7, {}}, {-2, {8, 2}}, {2, {6, 4}}, {5, {6, 4, 2, 4, 2, 4}}, {-3, {6, 4, 6, 4, 2, 4}}};
  for (const auto& row : rows) {
    const DashRecord dash = MakeDashRecord(row.type);
    EXPECT_EQ(dash.scale, 0x10000);
    ASSERT_EQ(dash.count, int32_t(row.lengths.size())) << row.type;
    for (size_t i = 0; i < row.lengths.size(); ++i) EXPECT_EQ(dash.lengths[i], row.lengths[i] << 16);
  }
  static int dashes = 0;
  dashes = 0;
  static auto setDash = procs().SetObjectDash;
  setDash = procs().SetObjectDash;
  procs().SetObjectDash = [](ObjectRef o, const DashRecord* d) {
    ++dashes;
    return setDash(o, d);
  };
  CPicture picture;
  for (const int32_t type : {1, 7, -2}) {
    obj::CObjBase shape = Rect();
    picture.ApplyPen(shape, LineBundle{type, 2.0, RgbColor(255, 0, 0)});
    EXPECT_EQ(InkColour(procs().GetObjectPenInk(shape.object)).components[0], 65535);
    EXPECT_EQ(StrokeOf(shape.object).width, 2 << 16);
  }
  EXPECT_EQ(dashes, 1);  // only the dashed type sets one

  obj::CObjBase hidden = Rect();
  picture.ApplyEdge(hidden, EdgeBundle{1, 1.0, GrayColor(0), 0, 0});
  EXPECT_EQ(procs().GetObjectPenInk(hidden.object), 0u);
}

TEST_F(PictureInksTest, FillsByInteriorStyle) {
  CPicture picture;
  picture.lineBundles[0] = LineBundle{3, 4.0, RgbColor(0, 0, 255)};
  obj::CObjBase hollow = Rect();
  FillBundle fill;
  fill.colour = RgbColor(0, 255, 0);
  picture.ApplyFill(hollow, fill);  // the outline in the fill colour, solid, no fill
  EXPECT_EQ(InkColour(procs().GetObjectPenInk(hollow.object)).components[1], 65535);
  EXPECT_EQ(StrokeOf(hollow.object).width, 4 << 16);
  EXPECT_EQ(procs().GetObjectFillInk(hollow.object), 0u);
  EXPECT_EQ(picture.lineBundles[0].type, 3);  // the bundle itself stays

  obj::CObjBase solid = Rect();
  fill.interiorStyle = kInteriorSolid;
  picture.ApplyFill(solid, fill);
  EXPECT_EQ(InkColour(procs().GetObjectFillInk(solid.object)).components[1], 65535);

  static std::vector<std::vector<uint8_t>> patterns;
  patterns.clear();
  static auto setPattern = procs().SetObjectBitPattern;
  setPattern = procs().SetObjectBitPattern;
  procs().SetObjectBitPattern = [](ObjectRef o, const uint8_t* rows, int16_t c, int16_t r, const RGBColor16* fore,
                                   const RGBColor16* back, int16_t mode, int16_t h, int16_t v) {
    patterns.emplace_back(rows, rows + 8);
    return setPattern(o, rows, c, r, fore, back, mode, h, v);
  };
  fill.interiorStyle = kInteriorPattern;
  for (const int32_t index : {8, 9}) {
    obj::CObjBase patterned = Rect();
    fill.patternIndex = index;
    picture.ApplyFill(patterned, fill);
  }
  ASSERT_EQ(patterns.size(), 1u);  // index 9 sets none
  EXPECT_EQ(patterns[0], (std::vector<uint8_t>{0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF}));

  // Gradients without the gradient suite leave no fill.
  Suites().ReleaseSuites(kSuiteGradient);
  ASSERT_NE(procs().GetObjectFillInk(solid.object), 0u);
  fill.interiorStyle = kInteriorGradient;
  picture.ApplyFill(solid, fill);
  EXPECT_EQ(procs().GetObjectFillInk(solid.object), 0u);
}

TEST_F(PictureInksTest, GradientGeometryInTheUnitSquare) {
  GradientDescription gradient;
  gradient.kind = 2;
  gradient.angle = 0;  // theta 180
  const DRect radial = GradientGeometry(gradient);
  EXPECT_DOUBLE_EQ(radial.left, 0.5);
  EXPECT_DOUBLE_EQ(radial.top, 0.5);
  EXPECT_NEAR(radial.right, 0.5, 1e-9);
  EXPECT_NEAR(radial.bottom, 0.0, 1e-9);
  gradient.kind = 1;
  gradient.angle = 900;  // theta 90: phi 270 degrees
  gradient.centreX = 100;
  const DRect linear = GradientGeometry(gradient);
  EXPECT_DOUBLE_EQ(linear.left, 1.5);
  EXPECT_DOUBLE_EQ(linear.top, 0.5);
  EXPECT_NEAR(linear.right, 2.5, 1e-9);
  EXPECT_NEAR(linear.bottom, 0.5, 1e-9);
  gradient.kind = 9;
  const DRect other = GradientGeometry(gradient);
  EXPECT_EQ(other.left, 0.0);
  EXPECT_EQ(other.right, 1.0);
  EXPECT_EQ(other.top, 0.5);
}

TEST_F(PictureInksTest, SegmentPatternsChooseTheirTileKind) {
  SegmentMap segments;
  CPicture picture(&segments);
  picture.SetPatternDefinition(PatternDefinition{3, {}, {}}, 1);
  picture.SetPatternDefinition(PatternDefinition{4, {}, {}}, 2);
  const FixedRect frame{0, 0, 8 << 16, 8 << 16};
  obj::CPaintObj paint;
  paint.MakePaintObject(&frame);
  segments[3].builder = paint;
  obj::CObjBase a(&frame), b(&frame);
  segments[4].builder.AddChild(a, -1);
  segments[4].builder.AddChild(b, -1);
  FillBundle fill;
  fill.patternIndex = 1;
  EXPECT_EQ(picture.SegmentPatternInkKind(fill), 0u);  // no module draws either kind
  const auto answer = [](uint32_t, void*, uintptr_t) { return int32_t(0); };
  host.tools().RegisterHostTool(kInkTexture, answer);
  host.tools().RegisterHostTool(kInkVectorFill, answer);
  EXPECT_EQ(picture.SegmentPatternInkKind(fill), uint32_t(kInkTexture));
  fill.patternIndex = 2;
  EXPECT_EQ(picture.SegmentPatternInkKind(fill), uint32_t(kInkVectorFill));
  fill.patternIndex = 3;  // no definition
  EXPECT_EQ(picture.SegmentPatternInkKind(fill), 0u);
}

TEST_F(PictureInksTest, PatternFillsCarryTheirTilesAsInkData) {
  SegmentMap segments;
  CPicture picture(&segments);
  PatternEntry pattern;
  pattern.rows = 2;
  pattern.columns = 2;
  pattern.precision = 1;
  pattern.cells = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
  picture.patternTable[3] = pattern;
  FillBundle fill;
  fill.interiorStyle = kInteriorPattern;
  fill.patternIndex = 3;
  fill.colour = RgbColor(255, 0, 0);
  obj::CObjBase bitmap = Rect();
  picture.ApplyFill(bitmap, fill);
  const InkRef ink = procs().GetObjectFillInk(bitmap.object);
  ASSERT_NE(ink, 0u);
  EXPECT_EQ(procs().GetInkType(ink), uint32_t(kInkTextureRender));
  const auto* tile = static_cast<const uint8_t*>(procs().GetInkData(ink));
  const uint32_t size = procs().GetInkDataSize(ink);
  ASSERT_GT(size, kPatternTileHeaderSize);
  EXPECT_EQ(LoadLE32(tile + 16), uint32_t(100 << 16));
  EXPECT_EQ(LoadLE32(tile + 20), size - kPatternTileHeaderSize);
  EXPECT_EQ(LoadLE32(tile + 28), 1u);
  const std::string flattened(reinterpret_cast<const char*>(tile) + kPatternTileHeaderSize,
                              size - kPatternTileHeaderSize);
  EXPECT_NE(flattened.find("\"object\""), std::string::npos);
  EXPECT_NE(flattened.find("\"kind\":55"), std::string::npos);  // a paint object
  EXPECT_EQ(pattern.cells, picture.patternTable[3].cells);      // the stored cells stay as they were

  // A segment pattern: its drawing, clipped to the segment's rectangle.
  const FixedRect frame{0, 0, 8 << 16, 8 << 16};
  obj::CObjBase a(&frame), b(&frame);
  segments[4].builder.AddChild(a, -1);
  segments[4].builder.AddChild(b, -1);
  segments[4].rect.right = 8;
  segments[4].rect.bottom = 8;
  picture.SetPatternDefinition(PatternDefinition{4, {}, {}}, 2);
  picture.patternFillOptions.optionValue = 3;
  picture.patternFillOptions.optionByte = 7;
  fill.interiorStyle = kInteriorSegmentPattern;
  fill.patternIndex = 2;
  fill.widthVector = DPoint(8, 0);
  fill.heightVector = DPoint(0, 8);
  obj::CObjBase none = Rect();
  picture.ApplyFill(none, fill);  // no module draws 'vkfl' inks: no fill
  EXPECT_EQ(procs().GetObjectFillInk(none.object), 0u);
  host.tools().RegisterHostTool(kInkVectorFill, [](uint32_t, void*, uintptr_t) { return int32_t(0); });
  obj::CObjBase segmented = Rect();
  picture.ApplyFill(segmented, fill);
  const InkRef vector = procs().GetObjectFillInk(segmented.object);
  ASSERT_NE(vector, 0u);
  EXPECT_EQ(procs().GetInkType(vector), uint32_t(kInkVectorFill));
  const auto* header = static_cast<const uint8_t*>(procs().GetInkData(vector));
  EXPECT_EQ(LoadLE32(header + 8), uint32_t(3 << 16));
  EXPECT_EQ(header[32], 7);
  // The segment's own objects are untouched.
  EXPECT_EQ(segments[4].builder.GetChildCount(), 2);
}

}  // namespace
