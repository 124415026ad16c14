// The integer colour conversions on the worked cases, and RGB to HSL and
// back against Python's colorsys over a lattice of RGB colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "host_testing/test_files.h"
#include "pixelkit/colour_conversions.h"
#include "pixelkit/histogram.h"

namespace lm::pixelkit {
namespace {

struct Hsl {
  uint16_t hue, sat, light;
};

TEST(RgbToHsl, PrimariesMagentaAndGray) {
  struct Case {
    int16_t r, g, b;
    Hsl want;
  };
  const Case cases[] = {{255, 0, 0, {0, 255, 127}},     {0, 255, 0, {120, 255, 127}},   {0, 0, 255, {240, 255, 127}},
                        {255, 0, 255, {300, 255, 127}}, {200, 100, 100, {0, 121, 150}}, {10, 20, 30, {210, 127, 20}}};
  for (const Case& c : cases) {
    Hsl got{999, 999, 999};
    RgbToHsl(c.r, c.g, c.b, &got.hue, &got.sat, &got.light);
    EXPECT_EQ(got.hue, c.want.hue) << c.r << " " << c.g << " " << c.b;
    EXPECT_EQ(got.sat, c.want.sat) << c.r << " " << c.g << " " << c.b;
    EXPECT_EQ(got.light, c.want.light) << c.r << " " << c.g << " " << c.b;
  }
  Hsl gray{77, 9, 9};
  RgbToHsl(100, 100, 100, &gray.hue, &gray.sat, &gray.light);
  EXPECT_EQ(gray.hue, 77);  // no hue: the caller's variable keeps its value
  EXPECT_EQ(gray.sat, 0);
  EXPECT_EQ(gray.light, 100);
}

TEST(HslToRgb, WorkedCasesAndTheHueRange) {
  uint16_t r, g, b;
  HslToRgb(0, 255, 127, &r, &g, &b);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({254, 0, 0}));
  HslToRgb(200, 0, 93, &r, &g, &b);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({93, 93, 93}));
  EXPECT_EQ(HueToComponent(10, 200, 360), 10);            // 360 stays 360: past 240
  EXPECT_EQ(HueToComponent(10, 200, -120), 10);           // works with 240
  EXPECT_EQ(HueToComponent(10, 200, 30), 10 + 190 / 2);   // rising
  EXPECT_EQ(HueToComponent(10, 200, 210), 10 + 190 / 2);  // falling
  EXPECT_EQ(HueToComponent(10, 200, 480), 200);           // 480 - 360 = 120
}

TEST(LabToLch, QuarterHuesAndTheChromaLimit) {
  struct Case {
    uint8_t a, b;
    uint16_t hue, chroma;
  };
  // Chroma 127 (the limit) is 65022 in 16 bits, 253 as a byte.
  const Case cases[] = {{128, 128, 0, 0},   {255, 128, 0, 253}, {128, 255, 90, 253}, {0, 128, 180, 253},
                        {128, 0, 270, 253}, {1, 128, 180, 253}, {192, 192, 45, 127}};
  for (const Case& c : cases) {
    uint16_t hue = 1, chroma = 1, lightness = 1;
    LabToLch(200, c.a, c.b, &hue, &chroma, &lightness);
    EXPECT_EQ(hue, c.hue) << int(c.a) << " " << int(c.b);
    EXPECT_EQ(chroma, c.chroma) << int(c.a) << " " << int(c.b);
    EXPECT_EQ(lightness, 200);
  }
  uint16_t L, a, b;
  LchToLab(0, 0, 77, &L, &a, &b);
  EXPECT_EQ(std::vector<int>({L, a, b}), std::vector<int>({77, 128, 128}));
  // Round trips on the axes and the diagonals.
  for (const auto& [hue, wantA, wantB] : {std::tuple{0, 255, 128}, {90, 128, 255}, {180, 0, 128}, {270, 128, 0}}) {
    LchToLab(int16_t(hue), 255, 50, &L, &a, &b);
    EXPECT_EQ(a, wantA) << hue;
    EXPECT_EQ(b, wantB) << hue;
  }
}

TEST(GrayAndDesaturate, WorkedCases) {
  const uint8_t white[3] = {255, 255, 255};
  uint8_t gray = 0;
  RgbToGray(1, 1, white, 3, 3, 1, &gray, 1);
  EXPECT_EQ(gray, 255);
  const uint8_t cmyk[8] = {255, 255, 255, 90, 0, 0, 0, 90};
  uint8_t grays[2];
  CmykToGray(1, 2, cmyk, 8, 4, 1, grays, 2);
  EXPECT_EQ(grays[0], 90);
  EXPECT_EQ(grays[1], 0);
  const uint8_t rgb[6] = {200, 50, 100, 1, 2, 3};
  uint8_t out[6];
  DesaturateRgb(1, 2, rgb, 6, out, 6);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{125, 125, 125, 2, 2, 2}));
  const uint8_t four[4] = {200, 50, 100, 33};
  uint8_t outFour[4];
  DesaturateCmyk(1, 1, four, 4, outFour, 4);
  EXPECT_EQ(std::vector<uint8_t>(outFour, outFour + 4), (std::vector<uint8_t>{125, 125, 125, 33}));
}

// A lattice of RGB colours (every fifth level, with both ends and the middle
// of the range and their neighbours, so that every ordering of the
// components and both lightness halves are met): ours written out with the
// colour, colorsys reads them and counts the components more than one level
// away. The whole cube takes minutes in Python; the lattice meets the same
// branches.
TEST(RgbToHsl, AgreesWithColorsysOverALatticeOfColours) {
  std::vector<int32_t> levels;
  for (int32_t v = 0; v < 256; ++v) {
    if (v % 5 == 0 || v <= 2 || v >= 253 || (v >= 126 && v <= 129)) levels.push_back(v);
  }
  lm::testing::TempFolder folder;
  const std::string path = (folder / "ours.bin").string();
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::vector<uint8_t> row(levels.size() * 11);
  for (int32_t r : levels) {
    for (int32_t g : levels) {
      for (size_t i = 0; i < levels.size(); ++i) {
        const int32_t b = levels[i];
        uint16_t h = 0, s = 0, l = 0, br = 0, bg = 0, bb = 0;
        RgbToHsl(int16_t(r), int16_t(g), int16_t(b), &h, &s, &l);
        HslToRgb(int16_t(h), int16_t(s), l, &br, &bg, &bb);
        uint8_t* p = &row[i * 11];
        p[0] = uint8_t(r), p[1] = uint8_t(g), p[2] = uint8_t(b);
        p[3] = uint8_t(h >> 8), p[4] = uint8_t(h), p[5] = uint8_t(s), p[6] = uint8_t(l);
        p[7] = uint8_t(br), p[8] = uint8_t(bg), p[9] = uint8_t(bb), p[10] = 0;
      }
      ASSERT_EQ(std::fwrite(row.data(), 1, row.size(), file), row.size());
    }
  }
  std::fclose(file);
  const std::string command = std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/colorsys_check.py " + path;
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace lm::pixelkit
