// The integer colour-space conversions against their worked cases.
#include <gtest/gtest.h>

#include "pixelkit/colour_conversions.h"

namespace lm::pixelkit {
namespace {

TEST(ColourSpaces, HslRoundTripsAndItsKnownLoss) {
  struct Case {
    int16_t r, g, b;
    uint16_t hue, saturation, lightness;
    uint16_t backR, backG, backB;
  };
  const Case cases[] = {
      {255, 0, 0, 0, 255, 127, 254, 0, 0},  // saturated colours lose a unit
      {0, 255, 0, 120, 255, 127, 0, 254, 0},
      {128, 64, 64, 0, 85, 96, 128, 64, 64},
      {200, 200, 200, 999, 0, 200, 200, 200, 200},  // grey: the hue is left alone
  };
  for (const Case& c : cases) {
    uint16_t h = 999, s = 0, l = 0, r = 0, g = 0, b = 0;
    RgbToHsl(c.r, c.g, c.b, &h, &s, &l);
    EXPECT_EQ(h, c.hue) << c.r << " " << c.g << " " << c.b;
    EXPECT_EQ(s, c.saturation) << c.r << " " << c.g << " " << c.b;
    EXPECT_EQ(l, c.lightness) << c.r << " " << c.g << " " << c.b;
    HslToRgb(int16_t(h == 999 ? 0 : h), int16_t(s), l, &r, &g, &b);
    EXPECT_EQ(r, c.backR);
    EXPECT_EQ(g, c.backG);
    EXPECT_EQ(b, c.backB);
  }
}

TEST(ColourSpaces, LchAnglesByOctantAndTheWayBack) {
  struct Case {
    uint8_t a, b;
    uint16_t hue, chroma;
  };
  const Case cases[] = {{128, 128, 0, 0},    {228, 128, 0, 199},  {128, 228, 90, 199},
                        {28, 128, 180, 199}, {128, 28, 270, 199}, {178, 178, 45, 100}};
  for (const Case& c : cases) {
    uint16_t hue = 0, chroma = 0, lightness = 0;
    LabToLch(100, c.a, c.b, &hue, &chroma, &lightness);
    EXPECT_EQ(hue, c.hue) << int(c.a) << " " << int(c.b);
    EXPECT_EQ(chroma, c.chroma) << int(c.a) << " " << int(c.b);
    EXPECT_EQ(lightness, 100);
    uint16_t l = 0, a = 0, b = 0;
    LchToLab(int16_t(hue), int16_t(chroma), int16_t(lightness), &l, &a, &b);
    EXPECT_NEAR(l, 100, 1);  // the lightness truncates on the way back
    EXPECT_NEAR(a, c.a, 1) << int(c.a) << " " << int(c.b);
    EXPECT_NEAR(b, c.b, 1) << int(c.a) << " " << int(c.b);
  }
}

}  // namespace
}  // namespace lm::pixelkit
