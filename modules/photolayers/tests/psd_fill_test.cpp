// Fill layers the writer left without pixels: the coverage of vector masks
// by their shape operations, and fill colours in the file's own mode.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "psd_fill.h"
#include "psd_fixture.h"

namespace {

using lm::photolayers::PsdFill;
using psdtest::MaskRect;
using psdtest::VectorMaskBlock;

// One row of an 8-column canvas, 2 rows high.
std::vector<uint8_t> CoverageRow(const std::vector<uint8_t>& block) {
  const std::vector<uint8_t> all = lm::photolayers::VectorMaskCoverage(block, 2, 8, lm::Rect32{0, 0, 2, 8});
  EXPECT_EQ(all.size(), 16u);
  EXPECT_TRUE(std::equal(all.begin(), all.begin() + 8, all.begin() + 8)) << "both rows alike";
  return {all.begin(), all.begin() + 8};
}

TEST(PsdVectorMask, ShapesMeetByTheirOperations) {
  constexpr uint8_t X = 255, o = 0;
  const MaskRect left{0, 0, 1, 0.5}, middle{0, 0.25, 1, 0.75, 3};
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    std::vector<uint8_t> want;
  } const cases[] = {
      {"one shape", VectorMaskBlock({left}), {X, X, X, X, o, o, o, o}},
      {"inverted", VectorMaskBlock({left}, 1), {o, o, o, o, X, X, X, X}},
      {"switched off", VectorMaskBlock({left}, 4), {X, X, X, X, X, X, X, X}},
      {"a first shape subtracted from all", VectorMaskBlock({{0, 0, 1, 0.5, 2}}), {o, o, o, o, X, X, X, X}},
      {"intersected", VectorMaskBlock({left, middle}), {o, o, X, X, o, o, o, o}},
      {"excluded", VectorMaskBlock({left, {0, 0.25, 1, 0.75, 0}}), {X, X, o, o, X, X, o, o}},
      {"subtracted", VectorMaskBlock({left, {0, 0.25, 1, 0.75, 2}}), {X, X, o, o, o, o, o, o}},
      {"joined to the shape before it", VectorMaskBlock({left, {0, 0.5, 1, 0.75, -1}}), {X, X, X, X, X, X, o, o}},
      {"an edge through a pixel covers it by half", VectorMaskBlock({{0, 0, 1, 0.4375}}), {X, X, X, 128, o, o, o, o}},
      {"no paths", VectorMaskBlock({}), {o, o, o, o, o, o, o, o}},
  };
  for (const Case& c : cases) EXPECT_EQ(CoverageRow(c.block), c.want) << c.what;
  // A block cut short of its head hides nothing.
  EXPECT_EQ(CoverageRow({0, 0, 0, 3}), std::vector<uint8_t>(8, X));
}

TEST(PsdVectorMask, AnOpenSubpathClosesWithAStraightLine) {
  // Knots at the top left, top right and bottom right of a 2 x 8 canvas;
  // the handles between the last and the first would bow a closing curve
  // out to the bottom left corner.
  psdtest::Bytes b;
  b.U32(3).U32(0).U16(3).U16(3).U16(1).Raw(std::vector<uint8_t>(20, 0));
  const uint32_t one = 1u << 24;
  const uint32_t knots[3][6] = {{one, 0, 0, 0, 0, 0}, {0, one, 0, one, 0, one}, {one, one, one, one, one, 0}};
  for (const auto& knot : knots) {
    b.U16(4);
    for (uint32_t word : knot) b.U32(word);
  }
  const auto coverage = lm::photolayers::VectorMaskCoverage(b.data, 2, 8, lm::Rect32{0, 0, 2, 8});
  ASSERT_EQ(coverage.size(), 16u);
  EXPECT_EQ(coverage[8], 0) << "the bottom left lies below the diagonal";
  EXPECT_EQ(coverage[7], 255);
}

TEST(PsdVectorMask, AnAreaIsTheCanvasPartItCovers) {
  // The left half of a 4 x 8 canvas, seen through columns 2..5 of rows 1..2.
  const auto part = lm::photolayers::VectorMaskCoverage(VectorMaskBlock({{0, 0, 1, 0.5}}), 4, 8, {1, 2, 3, 6});
  EXPECT_EQ(part, (std::vector<uint8_t>{255, 255, 0, 0, 255, 255, 0, 0}));
}

TEST(PsdVectorMask, AStrokeIsCentredOnTheOutline) {
  // The left half of a 4 x 8 canvas outlined 2 pixels wide, seen in row 1:
  // a pixel whose centre lies half a pixel from an edge is covered, one
  // and a half pixels away not.
  const auto block = VectorMaskBlock({{0, 0, 1, 0.5}});
  const auto row = lm::photolayers::StrokeCoverage(block, 4, 8, {1, 0, 2, 8}, 2.0);
  EXPECT_EQ(row, (std::vector<uint8_t>{255, 0, 0, 255, 255, 0, 0, 0}));
  // One pixel wide: centred, half on each side; inside or outside, the
  // whole pixel on that side.
  PsdFill aligned;
  aligned.vectorMask = block;
  const struct {
    uint8_t align;
    std::vector<uint8_t> want;
  } sides[] = {{lm::photolayers::kStrokeCentred, {128, 0, 0, 128, 128, 0, 0, 0}},
               {lm::photolayers::kStrokeInside, {255, 0, 0, 255, 0, 0, 0, 0}},
               {lm::photolayers::kStrokeOutside, {0, 0, 0, 0, 255, 0, 0, 0}}};
  for (const auto& side : sides) {
    aligned.strokeAlign = side.align;
    EXPECT_EQ(lm::photolayers::AlignedStroke(aligned, 4, 8, {1, 0, 2, 8}), side.want) << int(side.align);
  }
  // Its descriptor: switched on, the fill off, 3 pixels wide, inside, in an RGB colour.
  psdtest::Bytes b;
  b.U32(2).U32(16).U32(0).U32(0).Text("null").U32(5);
  b.U32(24).Text("strokeStyleLineAlignment").Text("enum").U32(24).Text("strokeStyleLineAlignment");
  b.U32(22).Text("strokeStyleAlignInside");
  b.U32(13).Text("strokeEnabled").Text("bool").U8(1).U32(11).Text("fillEnabled").Text("bool").U8(0);
  const double width = 3.0;
  uint64_t bits = 0;
  std::memcpy(&bits, &width, sizeof bits);
  b.U32(20).Text("strokeStyleLineWidth").Text("UntF#Pxl").U32(uint32_t(bits >> 32)).U32(uint32_t(bits));
  b.U32(18).Text("strokeStyleContent").Text("Objc").Raw(psdtest::SolidColourBlock(255, 0, 128));
  PsdFill fill;
  ASSERT_TRUE(lm::photolayers::ReadShapeStroke(b.data.data(), b.data.size(), fill));
  EXPECT_EQ(fill.stroke, 1);
  EXPECT_EQ(fill.fillEnabled, 0);
  EXPECT_EQ(fill.strokeWidth, 3.0);
  EXPECT_EQ(fill.strokeAlign, lm::photolayers::kStrokeInside);
  uint8_t values[4] = {};
  ASSERT_TRUE(lm::photolayers::StrokeChannelValues(fill, lm::kModeRGB, values));
  EXPECT_EQ(std::vector<uint8_t>(values, values + 3), (std::vector<uint8_t>{255, 0, 128}));
  EXPECT_FALSE(lm::photolayers::StrokeChannelValues(fill, lm::kModeCMYK, values));
  // Switched off, there is no stroke.
  const std::vector<uint8_t> off{0,   0,   0,   13,  's', 't', 'r', 'o', 'k', 'e', 'E',
                                 'n', 'a', 'b', 'l', 'e', 'd', 'b', 'o', 'o', 'l', 0};
  PsdFill none;
  EXPECT_FALSE(lm::photolayers::ReadShapeStroke(off.data(), off.size(), none));
  EXPECT_EQ(none.stroke, 0);
}

TEST(PsdFillColour, TheColourComesInTheFilesOwnMode) {
  const std::vector<uint8_t> rgb = psdtest::SolidColourBlock(10.2, 200.0, 255.0);
  lm::photolayers::PsdColour colour;
  ASSERT_TRUE(lm::photolayers::ReadSolidFillColour(rgb.data(), rgb.size(), colour));
  uint8_t bytes[4] = {};
  ASSERT_TRUE(lm::photolayers::ColourChannelValues(colour, lm::kModeRGB, bytes));
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 3), (std::vector<uint8_t>{10, 200, 255}));
  EXPECT_FALSE(lm::photolayers::ColourChannelValues(colour, lm::kModeGray, bytes)) << "no conversion the file names";
  struct Case {
    uint8_t model;
    std::vector<double> components;
    int16_t mode;
    std::vector<uint8_t> want;
  } const cases[] = {
      {lm::photolayers::kFillGrey, {25}, lm::kModeGray, {191}},
      {lm::photolayers::kFillCmyk, {0, 100, 50, 10}, lm::kModeCMYK, {255, 0, 128, 230}},
      {lm::photolayers::kFillLab, {50, -10, 20}, lm::kModeLab, {128, 118, 148}},
  };
  for (const Case& c : cases) {
    lm::photolayers::PsdColour other;
    other.model = c.model;
    std::copy(c.components.begin(), c.components.end(), other.components);
    uint8_t out[4] = {};
    ASSERT_TRUE(lm::photolayers::ColourChannelValues(other, c.mode, out));
    EXPECT_EQ(std::vector<uint8_t>(out, out + c.want.size()), c.want) << int(c.model);
  }
  const std::vector<uint8_t> nothing{0, 0, 0, 16, 'R', 'd'};
  EXPECT_FALSE(lm::photolayers::ReadSolidFillColour(nothing.data(), nothing.size(), colour));
}

}  // namespace
