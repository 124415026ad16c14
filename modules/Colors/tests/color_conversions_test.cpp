// The host's colour conversions the Color Manager relies on (RGB, HSL, CMYK
// and grey with 16-bit components), against Python's colorsys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "colors_fixture.h"
#include "host_testing/test_files.h"

namespace {

using namespace colors_test;

class ColorConversions : public EngineTest {};

int HueDistance(int a, int b) {
  const int d = std::abs(a - b) % 65536;
  return std::min(d, 65536 - d);
}

TEST_F(ColorConversions, AgreeWithColorsysOverAGrid) {
  // 10 x 10 x 10 colours, the corners and the middle of the cube among them.
  std::vector<lm::RGBColor16> grid;
  std::ostringstream input;
  for (int r = 0; r < 10; ++r) {
    for (int g = 0; g < 10; ++g) {
      for (int b = 0; b < 10; ++b) {
        const lm::RGBColor16 c{uint16_t(r * 7281), uint16_t(g * 7281 + (g == 9 ? 6 : 0)), uint16_t(b * 7281 + b)};
        grid.push_back(c);
        input << c.red << ' ' << c.green << ' ' << c.blue << '\n';
      }
    }
  }
  lm::testing::TempFolder folder;
  ASSERT_TRUE(lm::testing::WriteFile(folder / "in.txt", input.str()));
  const std::string command = std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/colorsys_reference.py < " +
                              (folder / "in.txt").string() + " > " + (folder / "out.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream reference(lm::testing::ReadText(folder / "out.txt"));
  for (const lm::RGBColor16& rgb : grid) {
    int want[11];
    for (int& v : want) ASSERT_TRUE(reference >> v);
    SCOPED_TRACE(std::to_string(rgb.red) + " " + std::to_string(rgb.green) + " " + std::to_string(rgb.blue));
    lm::HLSColor16 hls{};
    procs().RGBToHLS(&rgb, &hls);
    // A grey has no hue to agree on.
    if (rgb.red != rgb.green || rgb.green != rgb.blue) {
      EXPECT_LE(HueDistance(hls.hue, want[0]), 1);
    }
    EXPECT_NEAR(hls.lightness, want[1], 1);
    EXPECT_NEAR(hls.saturation, want[2], 1);
    const lm::HLSColor16 given{uint16_t(want[0]), uint16_t(want[2]), uint16_t(want[1])};
    lm::RGBColor16 back{};
    procs().HLSToRGB(&given, &back);
    EXPECT_NEAR(back.red, want[3], 1);
    EXPECT_NEAR(back.green, want[4], 1);
    EXPECT_NEAR(back.blue, want[5], 1);
    lm::ColorRecord color{};
    procs().SetColorRGB(&rgb, &color);
    EXPECT_NEAR(procs().GetColorGray(&color), want[6], 1);
    lm::CMYKColor16 cmyk{};
    procs().RGBToCMYK(&rgb, &cmyk);
    EXPECT_NEAR(cmyk.cyan, want[7], 1);
    EXPECT_NEAR(cmyk.magenta, want[8], 1);
    EXPECT_NEAR(cmyk.yellow, want[9], 1);
    EXPECT_NEAR(cmyk.black, want[10], 1);
    // And CMYK back to RGB through a colour record.
    procs().CmykToColorSpec(&cmyk, &color);
    procs().GetColorRGB(&color, &back);
    EXPECT_NEAR(back.red, rgb.red, 1);
    EXPECT_NEAR(back.green, rgb.green, 1);
    EXPECT_NEAR(back.blue, rgb.blue, 1);
    if (HasFailure()) break;  // one colour's report is enough
  }
}

}  // namespace
