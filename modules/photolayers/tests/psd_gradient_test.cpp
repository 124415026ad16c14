// Gradient fill layers the writer left without pixels: their descriptor
// read item by item, where each pixel lies along the gradient of each
// style, and the colours between stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "psd_descriptor.h"
#include "psd_fixture.h"
#include "psd_gradient.h"

namespace {

using lm::photolayers::GradientPosition;
using lm::photolayers::GradientStyle;
using lm::photolayers::PsdGradient;
using psdtest::GradientBlock;

TEST(PsdGradient, ReadsItsStyleGeometryAndStops) {
  PsdGradient g;
  const std::vector<uint8_t> block = GradientBlock("Rflc", "CstS", 25, 2048);
  ASSERT_TRUE(lm::photolayers::ReadGradientFill(block.data(), block.size(), g));
  EXPECT_EQ(g.style, GradientStyle::kReflected);
  EXPECT_DOUBLE_EQ(g.angle, 30);
  EXPECT_DOUBLE_EQ(g.scale, 50);
  EXPECT_TRUE(g.reversed);
  EXPECT_FALSE(g.aligned);
  EXPECT_DOUBLE_EQ(g.smoothness, 0);
  ASSERT_EQ(g.colours.size(), 2u);
  EXPECT_DOUBLE_EQ(g.colours[1].location, 0.5);
  EXPECT_DOUBLE_EQ(g.colours[1].midpoint, 0.25) << "the midpoint before the second stop";
  EXPECT_DOUBLE_EQ(g.colours[1].colour.components[2], 255);
  ASSERT_EQ(g.opacities.size(), 2u);
  EXPECT_DOUBLE_EQ(g.opacities[1].opacity, 0);
  EXPECT_TRUE(lm::photolayers::GradientColoursFit(g, lm::kModeRGB));
  EXPECT_FALSE(lm::photolayers::GradientColoursFit(g, lm::kModeCMYK)) << "RGB stops in a CMYK file";

  // A noise gradient, a style the format lacks and a block cut short are not drawn.
  const std::vector<uint8_t> noise = GradientBlock("Lnr ", "ClNs"), odd = GradientBlock("Xxxx", "CstS");
  EXPECT_FALSE(lm::photolayers::ReadGradientFill(noise.data(), noise.size(), g));
  EXPECT_FALSE(lm::photolayers::ReadGradientFill(odd.data(), odd.size(), g));
  EXPECT_FALSE(lm::photolayers::ReadGradientFill(block.data(), block.size() - 9, g));
}

TEST(PsdGradient, EachStyleMeasuresFromTheBoxCentre) {
  const lm::Rect32 box{0, 0, 10, 20};
  struct Case {
    const char* what;
    GradientStyle style;
    double angle, x, y, want;
  } const cases[] = {
      {"linear to the right, at the left edge", GradientStyle::kLinear, 0, 0, 5, 0},
      {"linear to the right, at the centre", GradientStyle::kLinear, 0, 10, 5, 0.5},
      {"linear to the right, three quarters across", GradientStyle::kLinear, 0, 15, 5, 0.75},
      {"linear upward, at the bottom", GradientStyle::kLinear, 90, 10, 10, 0},
      {"linear upward, spanning the box's height", GradientStyle::kLinear, 90, 10, 2.5, 0.75},
      {"radial, half way to the side", GradientStyle::kRadial, 0, 15, 5, 0.5},
      {"radial, beyond the edge", GradientStyle::kRadial, 0, 25, 5, 1},
      {"reflected, left of the centre", GradientStyle::kReflected, 0, 5, 5, 0.5},
      {"diamond, off both axes", GradientStyle::kDiamond, 0, 12.5, 7.5, 0.5},
      {"angle, a quarter turn clockwise", GradientStyle::kAngle, 0, 10, 8, 0.25},
      {"angle, three quarters", GradientStyle::kAngle, 0, 10, 2, 0.75},
  };
  for (const Case& c : cases) {
    PsdGradient g;
    g.style = c.style;
    g.angle = c.angle;
    EXPECT_NEAR(GradientPosition(g, box, c.x, c.y), c.want, 1e-9) << c.what;
  }
  PsdGradient half;
  half.angle = 0;
  half.scale = 50;
  half.offsetX = 25;
  EXPECT_NEAR(GradientPosition(half, box, 15, 5), 0.5, 1e-9) << "moved a quarter of the width right";
  EXPECT_NEAR(GradientPosition(half, box, 17.5, 5), 0.75, 1e-9) << "at half the length";
}

TEST(PsdGradient, ColoursMeetHalfAndHalfAtTheMidpoint) {
  PsdGradient g;
  const std::vector<uint8_t> block = GradientBlock("Lnr ", "CstS", 25, 2048);
  ASSERT_TRUE(lm::photolayers::ReadGradientFill(block.data(), block.size(), g));
  g.reversed = false;
  double values[4] = {}, opacity = 0;
  lm::photolayers::GradientSample(g, lm::kModeRGB, 3, 0.125, values, opacity);
  EXPECT_NEAR(values[0], 127.5, 1e-9) << "the midpoint, a quarter of the way to the second stop";
  EXPECT_NEAR(values[2], 127.5, 1e-9);
  EXPECT_NEAR(opacity, 0.875, 1e-9) << "opacity stops run on their own";
  lm::photolayers::GradientSample(g, lm::kModeRGB, 3, 0.75, values, opacity);
  EXPECT_DOUBLE_EQ(values[2], 255) << "past the last colour stop";
  g.byLight = true;
  lm::photolayers::GradientSample(g, lm::kModeRGB, 3, 0.125, values, opacity);
  EXPECT_NEAR(values[0], 255 * std::pow(0.5, 1 / 2.2), 1e-9) << "half the light of red";
  g.byLight = false;
  g.smoothness = 1;
  lm::photolayers::GradientSample(g, lm::kModeRGB, 3, 0.0625, values, opacity);
  EXPECT_NEAR(values[0], 255 - 255 * (0.25 + 0.5 * (0.15625 - 0.25)), 1e-9) << "eased half way";
}

TEST(PsdDescriptor, RefusesWhatNoWriterMakes) {
  // Objects nested past any writer's depth, a type the format lacks, and a
  // list that claims more items than it holds.
  psdtest::Descriptor deep;
  deep.b.U32(0);
  deep.Key("null").b.U32(1);
  for (int i = 0; i < 40; ++i) deep.Object("Deep", "Objc", "null", 1);
  deep.Long("Last", 1);
  psdtest::Descriptor odd;
  odd.b.U32(0);
  odd.Key("null").b.U32(1);
  odd.Key("Odd ").b.Text("what").U32(0);
  psdtest::Descriptor shortList;
  shortList.b.U32(0);
  shortList.Key("null").b.U32(1);
  shortList.List("List", 3).b.Text("long").U32(7);
  lm::photolayers::PsdItem root;
  EXPECT_FALSE(lm::photolayers::ReadPsdDescriptor(deep.b.data.data(), deep.b.data.size(), root));
  EXPECT_FALSE(lm::photolayers::ReadPsdDescriptor(odd.b.data.data(), odd.b.data.size(), root));
  EXPECT_FALSE(lm::photolayers::ReadPsdDescriptor(shortList.b.data.data(), shortList.b.data.size(), root));
  // One list item read whole.
  psdtest::Descriptor one;
  one.b.U32(0);
  one.Key("null").b.U32(1);
  one.List("List", 1).b.Text("long").U32(7);
  ASSERT_TRUE(lm::photolayers::ReadPsdDescriptor(one.b.data.data(), one.b.data.size(), root));
  ASSERT_NE(root.Find("List"), nullptr);
  ASSERT_EQ(root.Find("List")->items.size(), 1u);
  EXPECT_EQ(root.Find("List")->items[0].number, 7);
}

}  // namespace
