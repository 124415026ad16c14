// Trace Contour: the contour on either side of the level, the planes it
// touches, and the values it refuses.
#include <gmock/gmock.h>

#include <cstdlib>

#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kTraceContour = 16410;

class TraceContourTest : public PixelfxTest {
 protected:
  TraceContourTest() {
    ImageDoc& first = NewImage(kModeGray, 2, 2, false, [](int, int, int) { return uint8_t(0); });
    EXPECT_EQ(Run(kTraceContour, first).result, 0);  // the settings block exists from now on
  }
  int16_t Set(int32_t level, int32_t upper) {
    const uint32_t word = uint32_t(level & 0xFFFF) | uint32_t(upper & 0xFF) << 16;
    return filters().SetParameterBlock({kModuleCode, kTraceContour}, &word, 4);
  }
  const uint8_t* Settings() { return static_cast<const uint8_t*>(filters().Parameters({kModuleCode, kTraceContour})); }
};

// A white disc of radius 5 about (8, 8) on black, 17 x 17.
uint8_t Disc(int, int r, int c) { return (r - 8) * (r - 8) + (c - 8) * (c - 8) <= 25 ? 255 : 0; }

TEST_F(TraceContourTest, DrawsTheRimOnTheChosenSide) {
  struct Case {
    int32_t level, upper;
    std::function<uint8_t(int, int, int)> image;
    // Which pixels are black: (inside the disc, touching the other side).
    bool blackInside;
  };
  auto touches = [](int r, int c, bool inside) {
    const int d[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : d) {
      const int rr = std::clamp(r + step[0], 0, 16), cc = std::clamp(c + step[1], 0, 16);
      if ((Disc(0, rr, cc) == 255) != inside) return true;
    }
    return false;
  };
  for (const Case& c : {Case{128, 0, Disc, true}, Case{128, 1, Disc, false}}) {
    ImageDoc& image = NewImage(kModeGray, 17, 17, false, c.image);
    ASSERT_EQ(Set(c.level, c.upper), 0);
    ASSERT_EQ(Run(kTraceContour, image).result, 0);
    const std::vector<uint8_t> out = Plane(image, 0);
    int black = 0;
    for (int r = 0; r < 17; ++r) {
      for (int col = 0; col < 17; ++col) {
        const bool inside = Disc(0, r, col) == 255;
        const bool expectBlack = inside == c.blackInside && touches(r, col, inside);
        EXPECT_EQ(out[size_t(r * 17 + col)], expectBlack ? 0 : 255) << c.upper << " at " << r << "," << col;
        black += expectBlack ? 1 : 0;
      }
    }
    EXPECT_GT(black, 20) << c.upper;
  }
}

TEST_F(TraceContourTest, FlatPlanesLevelZeroAndTheBorderStayWhite) {
  struct Case {
    int32_t level, upper;
    uint8_t value;  // a flat plane of it, or 0: a ramp of 0..15 across
  };
  for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 0}, Case{128, 0, 10}, Case{128, 1, 200}, Case{128, 0, 128}}) {
    ImageDoc& image = NewImage(kModeGray, 6, 16, false, [&](int, int, int col) {
      return c.value != 0 || c.level != 0 ? c.value : uint8_t(col * 16);
    });
    ASSERT_EQ(Set(c.level, c.upper), 0);
    ASSERT_EQ(Run(kTraceContour, image).result, 0);
    EXPECT_EQ(Plane(image, 0), std::vector<uint8_t>(96, 255)) << c.level << " " << c.upper << " " << int(c.value);
  }
  // A step at the image's top edge draws along the step only, not along the edge.
  ImageDoc& step = NewImage(kModeGray, 4, 4, false, [](int, int, int col) { return uint8_t(col < 2 ? 0 : 255); });
  ASSERT_EQ(Set(128, 0), 0);
  ASSERT_EQ(Run(kTraceContour, step).result, 0);
  EXPECT_EQ(Plane(step, 0),
            (std::vector<uint8_t>{255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255}));
}

TEST_F(TraceContourTest, LabColoursBecomeGreyAndTransparencyStays) {
  ImageDoc& lab = NewImage(kModeLab, 17, 17, false, Disc);
  ASSERT_EQ(Set(128, 0), 0);
  ASSERT_EQ(Run(kTraceContour, lab).result, 0);
  EXPECT_EQ(Plane(lab, 1), std::vector<uint8_t>(289, 128));
  EXPECT_EQ(Plane(lab, 2), std::vector<uint8_t>(289, 128));
  EXPECT_NE(Plane(lab, 0), std::vector<uint8_t>(289, 255));
  ImageDoc& layer = NewImage(kModeRGB, 17, 17, true, Disc);
  ASSERT_EQ(Run(kTraceContour, layer).result, 0);
  ImageDoc& original = NewImage(kModeRGB, 17, 17, true, Disc);
  EXPECT_EQ(Plane(layer, 3), Plane(original, 3));
}

TEST_F(TraceContourTest, ItsBlockGivesLevelAndEdgeAndOutOfRangeIsRefused) {
  ASSERT_EQ(Set(100, 1), 0);
  EXPECT_EQ(Settings()[0], 100);
  EXPECT_EQ(Settings()[2], 1);
  for (const auto& [level, upper] : {std::pair{256, 0}, std::pair{-1, 0}, std::pair{10, 2}}) {
    EXPECT_NE(Set(level, upper), 0) << level << " " << upper;
    EXPECT_EQ(Settings()[0], 100);
    EXPECT_EQ(Settings()[2], 1);
  }
}

}  // namespace
}  // namespace lm::pixelfx
