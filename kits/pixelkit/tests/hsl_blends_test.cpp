// The hue, saturation, color and luminosity blends on the worked cases:
// the copy shortcuts, gray pixels alike in every member, strides, the Lab
// chroma limit and clamp, and the truncating mix.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "host_testing/test_files.h"
#include "pixelkit/hsl_blends.h"

namespace lm::pixelkit {
namespace {

using Bytes = std::vector<uint8_t>;

// One RGB pixel through the masked, opacity and gradient members of a mode
// at one weight.
struct RgbMembers {
  decltype(&BlendHueRgbMasked) masked;
  decltype(&BlendHueRgbOpacity) opacity;
  decltype(&BlendHueRgbGradient) gradient;
};

const RgbMembers kHue{&BlendHueRgbMasked, &BlendHueRgbOpacity, &BlendHueRgbGradient};
const RgbMembers kSaturation{&BlendSaturationRgbMasked, &BlendSaturationRgbOpacity, &BlendSaturationRgbGradient};
const RgbMembers kColor{&BlendColorRgbMasked, &BlendColorRgbOpacity, &BlendColorRgbGradient};
const RgbMembers kLuminosity{&BlendLuminosityRgbMasked, &BlendLuminosityRgbOpacity, &BlendLuminosityRgbGradient};

Bytes Masked(const RgbMembers& m, Bytes pixel, Bytes colour, uint8_t w) {
  Bytes out(3, 0xEE);
  m.masked(1, 1, pixel.data(), 3, &w, 1, out.data(), 3, colour.data());
  return out;
}
Bytes Opacity(const RgbMembers& m, Bytes pixel, Bytes colour, uint8_t w) {
  Bytes out(3, 0xEE);
  m.opacity(1, 1, pixel.data(), 3, out.data(), 3, colour.data(), w);
  return out;
}
Bytes Gradient(const RgbMembers& m, Bytes pixel, Bytes colour, uint8_t w) {
  Bytes table(768, 0);
  const uint8_t index = 7;
  for (int k = 0; k < 3; ++k) table[size_t(256 * k + index)] = colour[size_t(k)];
  Bytes out(3, 0xEE);
  m.gradient(1, 1, pixel.data(), 3, &index, 1, out.data(), 3, table.data(), w);
  return out;
}

TEST(RgbBlends, WorkedCasesInEveryMember) {
  struct Case {
    const char* name;
    const RgbMembers* mode;
    Bytes pixel, colour;
    uint8_t weight;
    Bytes want;
  };
  const Case cases[] = {
      {"hue: blue on red", &kHue, {255, 0, 0}, {0, 0, 255}, 255, {0, 0, 254}},
      {"hue at weight 0", &kHue, {255, 0, 0}, {0, 0, 255}, 0, {255, 0, 0}},
      {"hue of a gray colour", &kHue, {255, 0, 0}, {90, 90, 90}, 255, {255, 0, 0}},
      {"hue on a gray pixel", &kHue, {60, 60, 60}, {0, 0, 255}, 255, {60, 60, 60}},
      {"saturation on a gray pixel", &kSaturation, {60, 60, 60}, {0, 0, 255}, 255, {60, 60, 60}},
      {"saturation of a gray colour", &kSaturation, {255, 0, 0}, {9, 9, 9}, 255, {127, 127, 127}},
      {"color on a gray pixel", &kColor, {100, 100, 100}, {0, 0, 255}, 255, {0, 0, 200}},
      {"luminosity on a gray pixel", &kLuminosity, {100, 100, 100}, {0, 0, 255}, 255, {127, 127, 127}},
      {"mix truncates toward the pixel", &kLuminosity, {200, 200, 200}, {0, 0, 0}, 128, {100, 100, 100}},
      {"luminosity of white on red", &kLuminosity, {255, 0, 0}, {255, 255, 255}, 255, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Masked(*c.mode, c.pixel, c.colour, c.weight), c.want) << c.name << " (masked)";
    EXPECT_EQ(Opacity(*c.mode, c.pixel, c.colour, c.weight), c.want) << c.name << " (opacity)";
    EXPECT_EQ(Gradient(*c.mode, c.pixel, c.colour, c.weight), c.want) << c.name << " (gradient)";
  }
}

TEST(RgbBlends, AGrayColourCopiesTheRectangleRowByRowOnItsOwnStrides) {
  // Two rows of two pixels, the source 7 bytes a row, the destination 9.
  Bytes src(14);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(10 + i);
  const Bytes mask(4, 255);
  Bytes dst(18, 0xEE);
  const uint8_t gray[3] = {50, 50, 50};
  BlendHueRgbMasked(2, 2, src.data(), 7, mask.data(), 2, dst.data(), 9, gray);
  const Bytes want{10, 11, 12, 13, 14, 15, 0xEE, 0xEE, 0xEE, 17, 18, 19, 20, 21, 22, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(dst, want);
}

TEST(LabBlends, ChromaLimitDirectionClampAndCopies) {
  struct Case {
    const char* name;
    bool hue;
    Bytes pixel, colour;
    uint8_t weight;
    Bytes want;
  };
  const Case cases[] = {
      {"saturation to the limit 126", false, {200, 128}, {255, 128}, 255, {254, 128}},
      {"saturation keeps the direction", false, {98, 188}, {128, 148}, 255, {118, 148}},
      {"saturation of a neutral pixel", false, {128, 128}, {255, 0}, 255, {128, 128}},
      {"hue takes the colour's direction", true, {168, 128}, {128, 28}, 255, {128, 88}},
      {"hue at 256 is held at 255", true, {0, 128}, {200, 128}, 255, {255, 128}},
      {"hue of a neutral colour", true, {10, 250}, {128, 128}, 255, {10, 250}},
      {"hue on the diagonal", true, {138, 98}, {178, 153}, 255, {158, 143}},
  };
  for (const Case& c : cases) {
    Bytes masked(2, 0xEE), opacity(2, 0xEE), gradient(2, 0xEE);
    const uint8_t index = 3;
    Bytes tableA(256, 128), tableB(256, 128);
    tableA[index] = c.colour[0];
    tableB[index] = c.colour[1];
    if (c.hue) {
      BlendHueLabMasked(1, 1, c.pixel.data(), 2, &c.weight, 1, masked.data(), 2, c.colour.data());
      BlendHueLabOpacity(1, 1, c.pixel.data(), 2, opacity.data(), 2, c.colour.data(), c.weight);
      BlendHueLabGradient(1, 1, c.pixel.data(), 2, &index, 1, gradient.data(), 2, tableA.data(), tableB.data(),
                          c.weight);
    } else {
      BlendSaturationLabMasked(1, 1, c.pixel.data(), 2, &c.weight, 1, masked.data(), 2, c.colour.data());
      BlendSaturationLabOpacity(1, 1, c.pixel.data(), 2, opacity.data(), 2, c.colour.data(), c.weight);
      BlendSaturationLabGradient(1, 1, c.pixel.data(), 2, &index, 1, gradient.data(), 2, tableA.data(), tableB.data(),
                                 c.weight);
    }
    EXPECT_EQ(masked, c.want) << c.name;
    EXPECT_EQ(opacity, c.want) << c.name;
    EXPECT_EQ(gradient, c.want) << c.name;
  }
}

// A random image and mask through the four masked RGB blends, checked by a
// per-pixel model on colorsys (data/blend_model.py).
TEST(RgbBlends, FourModesAgreeWithAColorsysModel) {
  constexpr int32_t kSide = 512;
  std::mt19937 random(117);
  Bytes image(size_t(kSide) * kSide * 3), mask(size_t(kSide) * kSide);
  for (uint8_t& v : image) v = uint8_t(random());
  for (uint8_t& v : mask) v = uint8_t(random());
  for (size_t i = 0; i < 4096; ++i) image[3 * i + 1] = image[3 * i + 2] = image[3 * i];  // some grays
  const uint8_t colour[3] = {40, 170, 220};
  const decltype(&BlendHueRgbMasked) modes[4] = {&BlendHueRgbMasked, &BlendSaturationRgbMasked, &BlendColorRgbMasked,
                                                 &BlendLuminosityRgbMasked};
  lm::testing::TempFolder folder;
  const std::string path = (folder / "blends.bin").string();
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(colour, 1, 3, file);
  std::fwrite(image.data(), 1, image.size(), file);
  std::fwrite(mask.data(), 1, mask.size(), file);
  Bytes out(image.size());
  for (const auto blend : modes) {
    blend(kSide, kSide, image.data(), kSide * 3, mask.data(), kSide, out.data(), kSide * 3, colour);
    std::fwrite(out.data(), 1, out.size(), file);
  }
  std::fclose(file);
  const std::string command =
      std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/blend_model.py " + path + " " + std::to_string(kSide);
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace lm::pixelkit
