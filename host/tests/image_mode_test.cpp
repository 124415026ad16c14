// Mode conversions checked against ImageMagick, an independent converter:
// a small table of colours goes through both, and the results must agree
// within the stated tolerance.
//
// Tolerances: RGB, CMYK and grey bytes within 1 (rounding); Lab within 0.5
// in L and 0.6 in a and b from sRGB (one byte step of the stored form is
// 0.39 in L and 1 in a and b, halved by rounding), 1.0 when CMYK goes
// through RGB bytes first; RGB from stored Lab within 1.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "sdk/sdk.h"
#include "sdk/services/image_mode_service.h"

namespace {

constexpr const char* kConvert = "/usr/bin/convert";

// The colours of the table, sRGB bytes.
const std::vector<std::array<uint8_t, 3>> kColours = {
    {0, 0, 0},       {255, 255, 255}, {255, 0, 0},   {0, 255, 0},    {0, 0, 255}, {16, 128, 240},
    {200, 150, 100}, {128, 128, 128}, {50, 10, 200}, {250, 240, 20}, {1, 2, 3},   {90, 200, 180},
};

class ImageModeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(kConvert)) << "ImageMagick is a test dependency"; }

  const lm::ImageModeService& ims() { return *host_.services().imageMode; }
  std::string Path(const char* name) { return (folder_.path() / name).string(); }
  void Write(const char* name, const std::string& header, const std::vector<uint8_t>& bytes) {
    std::ofstream out(Path(name), std::ios::binary);
    out << header;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // Runs convert with `arguments` ending in a text image; each pixel's
  // numbers, from the part after `key` when given.
  std::vector<std::vector<double>> Magick(const std::string& arguments, const char* key = nullptr) {
    const std::string command = std::string(kConvert) + " " + arguments + " txt:-";
    int status = -1;
    const std::string text = lm::testing::RunCommand(command, &status);
    EXPECT_EQ(status, 0) << command << "\n" << text;
    std::vector<std::vector<double>> pixels;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] == '#') continue;
      size_t at = key ? line.find(key) : line.find('(');
      if (at == std::string::npos) continue;
      at = line.find('(', at) + 1;
      std::vector<double> values;
      std::istringstream numbers(line.substr(at, line.find(')', at) - at));
      for (std::string number; std::getline(numbers, number, ',');) values.push_back(std::stod(number));
      pixels.push_back(values);
    }
    return pixels;
  }
  std::vector<uint8_t> RgbBytes() {
    std::vector<uint8_t> bytes;
    for (const auto& c : kColours) bytes.insert(bytes.end(), c.begin(), c.end());
    return bytes;
  }
  std::string PpmHeader(size_t width) { return "P6\n" + std::to_string(width) + " 1\n255\n"; }

  lm::testing::TempFolder folder_;
  lm::host::Host host_;
};

TEST_F(ImageModeTest, RgbToLabAgreesWithImageMagick) {
  const std::vector<uint8_t> rgb = RgbBytes();
  Write("colours.ppm", PpmHeader(kColours.size()), rgb);
  const auto reference = Magick(Path("colours.ppm") + " -colorspace Lab", "cielab(");
  ASSERT_EQ(reference.size(), kColours.size());

  std::vector<uint8_t> lab(rgb.size());
  ASSERT_EQ(ims().RGBToLab(1, int32_t(kColours.size()), rgb.data(), 0, 3, 1, lab.data(), 0, 3, 1), 0);
  for (size_t i = 0; i < kColours.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(lab[i * 3] / 2.55, reference[i][0], 0.5);
    EXPECT_NEAR(lab[i * 3 + 1] - 128.0, reference[i][1], 0.6);
    EXPECT_NEAR(lab[i * 3 + 2] - 128.0, reference[i][2], 0.6);
  }
}

TEST_F(ImageModeTest, LabToRgbAndGamutAgreeWithImageMagick) {
  // Lab colours; the last two lie outside sRGB.
  // Lab colours in the stored form; the last two lie outside sRGB.
  std::vector<uint8_t> lab = {128, 148, 98, 191, 128, 128, 77, 108, 168, 230, 48, 208, 51, 188, 28};
  const size_t outside = 3;
  // The stored Lab of the sRGB table joins them.
  const std::vector<uint8_t> table = RgbBytes();
  lab.resize(15 + table.size());
  ASSERT_EQ(ims().RGBToLab(1, int32_t(kColours.size()), table.data(), 0, 3, 1, lab.data() + 15, 0, 3, 1), 0);
  const size_t count = lab.size() / 3;
  std::string arguments;
  for (size_t i = 0; i < count; ++i)
    arguments += " xc:\"cielab(" + std::to_string(lab[i * 3] / 2.55) + "," + std::to_string(lab[i * 3 + 1] - 128) +
                 "," + std::to_string(lab[i * 3 + 2] - 128) + ")\"";
  const auto reference = Magick(arguments + " +append -colorspace sRGB -depth 8");
  ASSERT_EQ(reference.size(), count);

  // In place, as callers convert a row buffer.
  std::vector<uint8_t> pixels = lab;
  ASSERT_EQ(ims().ConvertPixels(1, int32_t(count), pixels.data(), 0, 3, 1, pixels.data(), 0, 3, 1), 0);
  std::vector<uint8_t> marks(count, 0x55);
  ASSERT_EQ(ims().MarkOutOfGamutLab(1, int32_t(count), lab.data(), 0, 3, 1, marks.data(), 0, 1, 1), 0);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(pixels[i * 3 + k], reference[i][k], 1);
    EXPECT_EQ(marks[i], i == outside || i == outside + 1 ? 255 : 0);
  }

  // Every sRGB colour is inside the (naive CMYK) gamut.
  const std::vector<uint8_t> rgb = RgbBytes();
  std::vector<uint8_t> rgbMarks(kColours.size(), 0x55);
  ASSERT_EQ(ims().MarkOutOfGamutRGB(1, int32_t(kColours.size()), rgb.data(), 0, 3, 1, rgbMarks.data(), 0, 1, 1), 0);
  EXPECT_EQ(rgbMarks, std::vector<uint8_t>(kColours.size(), 0));
}

TEST_F(ImageModeTest, CmykAgreesWithImageMagick) {
  const std::vector<uint8_t> rgb = RgbBytes();
  const int32_t n = int32_t(kColours.size());
  Write("colours.ppm", PpmHeader(kColours.size()), rgb);
  const auto inks = Magick(Path("colours.ppm") + " -colorspace CMYK -depth 8");
  ASSERT_EQ(inks.size(), kColours.size());

  // RGB to CMYK through a pixel map; channel bytes are 255 - ink.
  std::vector<uint8_t> cmyk(size_t(n) * 4);
  const lm::PixelMap source{1, {0, 0, 1, n}, lm::kModeRGB, n * 3, 3, 1, const_cast<uint8_t*>(rgb.data()), {}};
  lm::PixelMap planar{1, {0, 0, 1, n}, lm::kModeCMYK, n, 1, n, cmyk.data(), {}};  // one plane after another
  ASSERT_EQ(host_.procs().ConvertPixelsToCMYK(&source, &planar, nullptr, nullptr), 0);
  std::vector<uint8_t> inkBytes;
  for (int32_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    for (int32_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(255 - cmyk[size_t(k * n + i)], inks[size_t(i)][size_t(k)], 1);
      inkBytes.push_back(uint8_t(255 - cmyk[size_t(k * n + i)]));
    }
  }

  // Some inks with grey beside black, then CMYK back to RGB.
  const std::vector<uint8_t> mixed = {0, 64, 128, 32, 255, 255, 255, 255, 10, 200, 30, 100, 128, 128, 128, 0};
  inkBytes.insert(inkBytes.end(), mixed.begin(), mixed.end());
  const int32_t m = int32_t(inkBytes.size() / 4);
  Write("inks.cmyk", "", inkBytes);
  const auto reference =
      Magick("-size " + std::to_string(m) + "x1 -depth 8 cmyk:" + Path("inks.cmyk") + " -colorspace sRGB -depth 8");
  ASSERT_EQ(reference.size(), size_t(m));
  std::vector<uint8_t> channelBytes(inkBytes.size()), back(size_t(m) * 3);
  for (size_t i = 0; i < inkBytes.size(); ++i) channelBytes[i] = uint8_t(255 - inkBytes[i]);
  const lm::PixelMap interleaved{1, {0, 0, 1, m}, lm::kModeCMYK, m * 4, 4, 1, channelBytes.data(), {}};
  lm::PixelMap out{1, {0, 0, 1, m}, lm::kModeRGB, m * 3, 3, 1, back.data(), {}};
  ASSERT_EQ(host_.procs().ConvertPixelsToRGB(&interleaved, &out, nullptr, nullptr), 0);
  for (int32_t i = 0; i < m; ++i)
    for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(back[size_t(i * 3 + k)], reference[size_t(i)][size_t(k)], 1) << i;

  // CMYK to Lab in place (4 bytes a pixel in, 3 out).
  const auto labReference = Magick(
      "-size " + std::to_string(m) + "x1 -depth 8 cmyk:" + Path("inks.cmyk") + " -colorspace sRGB -colorspace Lab",
      "cielab(");
  ASSERT_EQ(labReference.size(), size_t(m));
  ASSERT_EQ(ims().ConvertPixelsEx(1, m, channelBytes.data(), 0, 4, 1, channelBytes.data(), 0, 3, 1), 0);
  for (int32_t i = 0; i < m; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(channelBytes[size_t(i * 3)] / 2.55, labReference[size_t(i)][0], 1.0);
    EXPECT_NEAR(channelBytes[size_t(i * 3 + 1)] - 128.0, labReference[size_t(i)][1], 1.0);
    EXPECT_NEAR(channelBytes[size_t(i * 3 + 2)] - 128.0, labReference[size_t(i)][2], 1.0);
  }
}

TEST_F(ImageModeTest, GreyAgreesWithImageMagick) {
  const std::vector<uint8_t> rgb = RgbBytes();
  const int32_t n = int32_t(kColours.size());
  Write("colours.ppm", PpmHeader(kColours.size()), rgb);
  const auto reference = Magick(Path("colours.ppm") + " -grayscale Rec601Luma -depth 8");
  ASSERT_EQ(reference.size(), kColours.size());
  std::vector<uint8_t> grey(size_t(n), 0);
  ASSERT_EQ(ims().ConvertToMode(1, n, rgb.data(), n * 3, 3, lm::kModeGray, grey.data(), n), 0);
  for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(grey[size_t(i)], reference[size_t(i)][0], 1) << i;

  // Grey to RGB repeats the level; CMYK to grey goes through RGB.
  std::vector<uint8_t> rgbOut(size_t(n) * 3);
  ASSERT_EQ(ims().ConvertToMode(1, n, grey.data(), n, 1, lm::kModeRGB, rgbOut.data(), n * 3), 0);
  EXPECT_EQ(rgbOut[3 * 6 + 2], grey[6]);
  EXPECT_EQ(ims().ConvertToMode(1, n, grey.data(), n, 2, lm::kModeRGB, rgbOut.data(), n * 3), lm::kImageBadMode);
  EXPECT_EQ(ims().ConvertToMode(1, n, grey.data(), n, 1, lm::kModeLab, rgbOut.data(), n * 3), lm::kImageBadMode);
}

TEST_F(ImageModeTest, IndexedBitmapHsbAndHslAgreeWithImageMagick) {
  // Indices through a 768-byte planar table.
  std::vector<uint8_t> table(768), palette;
  for (int i = 0; i < 256; ++i) {
    table[size_t(i)] = uint8_t(i), table[size_t(256 + i)] = uint8_t(i * 3), table[size_t(512 + i)] = uint8_t(255 - i);
    palette.insert(palette.end(), {table[size_t(i)], table[size_t(256 + i)], table[size_t(512 + i)]});
  }
  Write("palette.ppm", PpmHeader(256), palette);
  const std::vector<uint8_t> indices = {0, 7, 255, 100, 128};
  Write("indices.pgm", "P5\n5 1\n255\n", indices);
  const auto indexed = Magick(Path("indices.pgm") + " -set colorspace sRGB -type TrueColor " + Path("palette.ppm") +
                              " -interpolate Integer -clut -depth 8");
  ASSERT_EQ(indexed.size(), indices.size());
  std::vector<uint8_t> rgb(indices.size() * 3);
  const lm::PixelMap source{1, {0, 0, 1, 5}, lm::kModeIndexed, 5, 1, 1, const_cast<uint8_t*>(indices.data()), {}};
  lm::PixelMap out{1, {0, 0, 1, 5}, lm::kModeRGB, 15, 3, 1, rgb.data(), {}};
  ASSERT_EQ(host_.procs().ConvertPixelsToRGB(&source, &out, table.data(), nullptr), 0);
  for (size_t i = 0; i < indices.size(); ++i)
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(rgb[i * 3 + k], indexed[i][k]) << i;

  // Two rows of packed bits, a set bit black, as in a PBM file.
  const std::vector<uint8_t> bits = {0b10110000, 0b10000000, 0b01001111, 0b00000000};
  Write("bits.pbm", "P4\n9 2\n", bits);
  const auto bitmap = Magick(Path("bits.pbm") + " -depth 8");
  ASSERT_EQ(bitmap.size(), 18u);
  std::vector<uint8_t> rgbBits(18 * 3);
  const lm::PixelMap bitSource{1, {0, 0, 2, 9}, lm::kModeBitmap, 2, 1, 1, const_cast<uint8_t*>(bits.data()), {}};
  lm::PixelMap bitOut{1, {0, 0, 2, 9}, lm::kModeRGB, 27, 3, 1, rgbBits.data(), {}};
  ASSERT_EQ(host_.procs().ConvertPixelsToRGB(&bitSource, &bitOut, nullptr, nullptr), 0);
  for (size_t i = 0; i < 18; ++i) EXPECT_EQ(rgbBits[i * 3], bitmap[i][0]) << i;

  // HSB and HSL bytes (hue byte / 255 of a turn) as ImageMagick reads them.
  const std::vector<uint8_t> hues = {0, 255, 128, 85, 255, 255, 170, 128, 200, 20, 60, 240, 213, 200, 90};
  Write("hues.raw", "", hues);
  for (const auto& [mode, name] : {std::pair{lm::kModeHSB, "HSB"}, std::pair{lm::kModeHSL, "HSL"}}) {
    SCOPED_TRACE(name);
    const auto reference = Magick("-size 5x1 -depth 8 rgb:" + Path("hues.raw") + " -set colorspace " + name +
                                  " -colorspace sRGB -depth 8");
    ASSERT_EQ(reference.size(), 5u);
    std::vector<uint8_t> converted(15);
    const lm::PixelMap hueSource{1, {0, 0, 1, 5}, mode, 15, 3, 1, const_cast<uint8_t*>(hues.data()), {}};
    lm::PixelMap hueOut{1, {0, 0, 1, 5}, lm::kModeRGB, 15, 3, 1, converted.data(), {}};
    ASSERT_EQ(host_.procs().ConvertPixelsToRGB(&hueSource, &hueOut, nullptr, nullptr), 0);
    for (size_t i = 0; i < 5; ++i)
      for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(converted[i * 3 + k], reference[i][k], 1) << i;
  }

  const lm::PixelMap unknown{1, {0, 0, 1, 5}, 12, 5, 1, 1, const_cast<uint8_t*>(indices.data()), {}};
  EXPECT_EQ(host_.procs().ConvertPixelsToRGB(&unknown, &out, nullptr, nullptr), lm::kImageBadMode);
}

}  // namespace
