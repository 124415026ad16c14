// PixelOpsService: worked values of the documented arithmetic, every blend
// against a plain reference, the 3 x 3 kernels against SciPy and the blends
// at full opacity against ImageMagick's composite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/pixel_ops.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"

namespace {

using lm::host::pixelops::Blend;

class PixelOpsTest : public ::testing::Test {
 protected:
  const lm::PixelOpsService& ops() { return *host_.services().pixelOps; }
  lm::host::Host host_;
};

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = uint8_t(random());
  return bytes;
}

// The formulas of the header, in plain arithmetic.
int Mul(int a, int b) { return int(std::floor(a * b / 255.0 + 0.5)); }
int Reference(Blend mode, int a, int b) {
  switch (mode) {
    case Blend::kNormal: return b;
    case Blend::kMultiply: return Mul(a, b);
    case Blend::kScreen: return 255 - Mul(255 - a, 255 - b);
    case Blend::kOverlay: return a < 128 ? Mul(2 * a, b) : 255 - Mul(2 * (255 - a), 255 - b);
    case Blend::kHardLight: return b < 128 ? Mul(2 * b, a) : 255 - Mul(2 * (255 - b), 255 - a);
    case Blend::kSoftLight: return int(std::floor(a * a / 255.0 + 2.0 * b * a * (255 - a) / 65025.0 + 0.5 - 1e-9));
    case Blend::kDarken: return std::min(a, b);
    case Blend::kLighten: return std::max(a, b);
    case Blend::kDifference: return std::abs(a - b);
  }
  return -1;
}
int ReferenceMix(int p, int n, int w) { return p + int(std::trunc(w * (n - p) / 255.0)); }

constexpr Blend kModes[] = {Blend::kNormal,    Blend::kMultiply, Blend::kScreen,  Blend::kOverlay,   Blend::kSoftLight,
                            Blend::kHardLight, Blend::kDarken,   Blend::kLighten, Blend::kDifference};

TEST_F(PixelOpsTest, WorkedValues) {
  using lm::host::pixelops::BlendByte;
  using lm::host::pixelops::MixByte;
  struct Case {
    Blend mode;
    uint8_t a, b, expected;
  };
  const Case cases[] = {
      {Blend::kMultiply, 128, 128, 64},   {Blend::kMultiply, 255, 77, 77},  {Blend::kScreen, 128, 128, 192},
      {Blend::kScreen, 0, 77, 77},        {Blend::kOverlay, 100, 200, 157}, {Blend::kOverlay, 200, 100, 188},
      {Blend::kHardLight, 100, 200, 188}, {Blend::kSoftLight, 128, 0, 64},  {Blend::kSoftLight, 128, 255, 192},
      {Blend::kSoftLight, 40, 128, 40},   {Blend::kDarken, 30, 20, 20},     {Blend::kLighten, 30, 20, 30},
      {Blend::kDifference, 20, 30, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(BlendByte(c.mode, c.a, c.b), c.expected) << int(c.mode) << " " << int(c.a);
  EXPECT_EQ(MixByte(100, 200, 128), 150);
  EXPECT_EQ(MixByte(200, 100, 128), 150);  // truncated toward zero both ways
  EXPECT_EQ(MixByte(10, 0, 255), 0);
  EXPECT_EQ(MixByte(10, 250, 0), 10);

  uint8_t v[] = {100, 100, 100, 255, 200, 177};
  const uint8_t a[] = {128, 0, 255, 128, 128, 128};
  ops().MattePlane(1, 3, v, 0, a, 0, v, 0);
  EXPECT_EQ(v[0], 177);
  EXPECT_EQ(v[1], 255);
  EXPECT_EQ(v[2], 100);
  ops().UnmattePlane(1, 3, v + 3, 0, a + 3, 0, v + 3, 0);
  EXPECT_EQ(v[3], 255);
  EXPECT_EQ(v[4], 145);
  EXPECT_EQ(v[5], 99);  // matting 100 and unmatting gives back at most 100

  uint8_t plane[] = {0, 127, 128, 255};
  ops().ThresholdPixels(1, 4, plane, 4, plane, 4, 128);
  EXPECT_EQ(std::vector<uint8_t>(plane, plane + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
  ops().InvertPixels(1, 4, plane, 4);
  EXPECT_EQ(std::vector<uint8_t>(plane, plane + 4), (std::vector<uint8_t>{255, 255, 0, 0}));
  uint8_t rows[2][6] = {};
  ops().FillPixels(2, 3, rows[0], 6, 2, 9);
  EXPECT_EQ(std::vector<uint8_t>(rows[1], rows[1] + 6), (std::vector<uint8_t>{9, 0, 9, 0, 9, 0}));
  const uint8_t source[] = {1, 2, 3}, mask[] = {0, 127, 128};
  uint8_t filled[3] = {};
  ops().FillMasked(1, 3, source, 3, mask, 3, filled, 3, 50);
  EXPECT_EQ(std::vector<uint8_t>(filled, filled + 3), (std::vector<uint8_t>{1, 2, 50}));
  // The pattern form takes each pixel's colour from its own row and column.
  const uint8_t below[] = {100, 100, 100, 200}, weights[] = {255, 128, 0, 255}, pattern[] = {10, 200, 50, 0, 9, 9};
  uint8_t laid[4] = {};
  ops().NormalPatternMasked(2, 2, below, 2, weights, 2, laid, 2, pattern, 3);
  EXPECT_EQ(std::vector<uint8_t>(laid, laid + 4), (std::vector<uint8_t>{10, 150, 100, 9}));
  // A filled area made opaque by the opacity or the mask: a + trunc(w (255 - a) / 255).
  const uint8_t clear[] = {0, 100, 255, 40}, cover[] = {255, 128, 0, 51};
  uint8_t opaque[4] = {};
  ops().CoverTransparencyOpacity(1, 4, clear, 4, opaque, 4, 128);
  EXPECT_EQ(std::vector<uint8_t>(opaque, opaque + 4), (std::vector<uint8_t>{128, 177, 255, 147}));
  ops().CoverTransparencyMasked(1, 4, clear, 4, cover, 4, opaque, 4);
  EXPECT_EQ(std::vector<uint8_t>(opaque, opaque + 4), (std::vector<uint8_t>{255, 177, 255, 83}));
}

TEST_F(PixelOpsTest, EveryBlendFollowsItsFormula) {
  // Every pair of bytes at four weights, through the Opacity and Masked forms.
  std::vector<uint8_t> below(65536), mask(65536), out(65536);
  for (int i = 0; i < 65536; ++i) below[size_t(i)] = uint8_t(i >> 8);
  for (Blend mode : kModes) {
    for (int w : {0, 77, 128, 255}) {
      std::fill(mask.begin(), mask.end(), uint8_t(w));
      for (int b = 0; b < 256; ++b) {
        lm::host::pixelops::OpacityKernel(mode)(256, 1, below.data(), 256, out.data(), 256, uint8_t(w), uint8_t(b));
        for (int a = 0; a < 256; ++a) {
          ASSERT_EQ(out[size_t(a) * 256], ReferenceMix(a, Reference(mode, a, b), w))
              << "mode " << int(mode) << " a " << a << " b " << b << " w " << w;
        }
        lm::host::pixelops::MaskedKernel(mode)(256, 1, below.data(), 256, mask.data(), 256, out.data(), 256,
                                               uint8_t(b));
        for (int a = 0; a < 256; ++a) ASSERT_EQ(out[size_t(a) * 256], ReferenceMix(a, Reference(mode, a, b), w));
      }
    }
  }
}

TEST_F(PixelOpsTest, MaskedRowsOfEveryWidthBlendInPlaceAsByteByByte) {
  // Rows that end off a vector block, blended into their own source as a
  // paint session does, with a mask that differs in every byte.
  for (Blend mode : {Blend::kNormal, Blend::kMultiply, Blend::kDifference}) {
    for (int32_t width = 1; width <= 100; ++width) {
      constexpr int32_t kRows = 3, kStride = 128;
      std::vector<uint8_t> image(kRows * kStride), mask(kRows * kStride);
      for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 37 + 11), mask[i] = uint8_t(i * 53 + 5);
      const std::vector<uint8_t> before = image;
      lm::host::pixelops::MaskedKernel(mode)(kRows, width, image.data(), kStride, mask.data(), kStride, image.data(),
                                             kStride, 170);
      for (size_t i = 0; i < image.size(); ++i) {
        const int a = before[i];
        const int expected = int32_t(i % kStride) < width ? ReferenceMix(a, Reference(mode, a, 170), mask[i]) : a;
        ASSERT_EQ(image[i], expected) << "mode " << int(mode) << " width " << width << " byte " << i;
      }
    }
  }
}

TEST_F(PixelOpsTest, NormalThroughAMaskMixesEveryByteAndWeightInRowsOfEveryBlock) {
  // Every byte under every weight (column and row) in rows as wide as each
  // vector step and ending off them, into the source itself and into a
  // buffer of its own, at colours on both sides of every byte.
  constexpr int32_t kRows = 256, kStride = 272;
  std::vector<uint8_t> image(kRows * kStride), mask(kRows * kStride);
  for (int32_t r = 0; r < kRows; ++r) {
    for (int32_t c = 0; c < kStride; ++c) {
      image[size_t(r * kStride + c)] = uint8_t(c * 29 + 3 * r);
      mask[size_t(r * kStride + c)] = uint8_t(r);
    }
  }
  for (const int32_t columns : {7, 8, 13, 16, 27, 32, 45, 263}) {
    for (const int value : {0, 1, 77, 127, 128, 200, 254, 255}) {
      for (const bool inPlace : {true, false}) {
        std::vector<uint8_t> source = image, out(kRows * kStride, 9);
        uint8_t* target = inPlace ? source.data() : out.data();
        ops().NormalMasked(kRows, columns, source.data(), kStride, mask.data(), kStride, target, kStride,
                           uint8_t(value));
        int64_t wrong = 0;
        for (size_t i = 0; i < image.size(); ++i) {
          const int a = image[i];
          const int expected = int32_t(i % kStride) < columns ? ReferenceMix(a, value, mask[i]) : inPlace ? a : 9;
          wrong += target[i] != expected;
        }
        EXPECT_EQ(wrong, 0) << columns << " columns, colour " << value << (inPlace ? " in place" : " apart");
      }
    }
  }
}

TEST_F(PixelOpsTest, NormalThroughOneMaskOverSeveralPlanesMixesEachAsItsOwn) {
  // One to six planes (past a pass's group of four), each with bytes,
  // colour and row strides of its own, in rows as wide as each vector step
  // and ending off them, into themselves and into buffers of their own:
  // every byte is the formula's, and nothing right of the rectangle moves.
  constexpr int32_t kRows = 64, kMaskStride = 300;
  std::vector<uint8_t> mask(size_t(kRows) * kMaskStride);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = uint8_t(i * 7 + i / kMaskStride * 13);
  for (const int32_t count : {1, 3, 4, 6}) {
    for (const int32_t columns : {1, 3, 4, 5, 6, 7, 8, 13, 16, 27, 32, 45, 64, 127, 263}) {
      for (const bool inPlace : {true, false}) {
        std::vector<std::vector<uint8_t>> before, after;
        std::vector<lm::PixelPlane> planes;
        for (int32_t k = 0; k < count; ++k) {
          const int32_t stride = 270 + 3 * k;
          before.push_back(RandomBytes(size_t(kRows) * size_t(stride), uint32_t(11 + k)));
          after.push_back(inPlace ? before.back() : std::vector<uint8_t>(before.back().size(), 9));
        }
        for (int32_t k = 0; k < count; ++k) {
          const int32_t stride = 270 + 3 * k;
          const uint8_t* source = inPlace ? after[size_t(k)].data() : before[size_t(k)].data();
          planes.push_back({source, stride, after[size_t(k)].data(), stride, uint8_t(40 * k + 17 * (k % 2) + 3)});
        }
        ops().NormalMaskedPlanes(kRows, columns, planes.data(), count, mask.data(), kMaskStride);
        int64_t wrong = 0;
        for (int32_t k = 0; k < count; ++k) {
          const int32_t stride = 270 + 3 * k;
          for (int32_t r = 0; r < kRows; ++r) {
            for (int32_t c = 0; c < stride; ++c) {
              const int a = before[size_t(k)][size_t(r * stride + c)];
              const int expected = c < columns
                                       ? ReferenceMix(a, planes[size_t(k)].value, mask[size_t(r * kMaskStride + c)])
                                   : inPlace ? a
                                             : 9;
              wrong += after[size_t(k)][size_t(r * stride + c)] != expected;
            }
          }
        }
        EXPECT_EQ(wrong, 0) << count << " planes, " << columns << " columns" << (inPlace ? " in place" : " apart");
      }
    }
  }
}

TEST_F(PixelOpsTest, DissolveIsWholePixelsAndTheSameHoweverCut) {
  constexpr int n = 64;
  const std::vector<uint8_t> source(n * n, 10);
  std::vector<uint8_t> whole(n * n), pieces(n * n);
  ops().DissolveOpacity(n, n, source.data(), n, whole.data(), n, 100, 200, 7, 0, 0, 3);
  for (int top : {0, 32}) {
    for (int left : {0, 32}) {
      ops().DissolveOpacity(32, 32, source.data(), n, pieces.data() + top * n + left, n, 100, 200, 7, left, top, 3);
    }
  }
  EXPECT_EQ(whole, pieces);
  const auto laid = std::count(whole.begin(), whole.end(), 200);
  EXPECT_EQ(laid + std::count(whole.begin(), whole.end(), 10), n * n);
  EXPECT_NEAR(double(laid) / (n * n), 100.0 / 255.0, 0.05);
  ops().DissolveOpacity(n, n, source.data(), n, whole.data(), n, 255, 200, 7, 0, 0, 3);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), 200), n * n);
  const std::vector<uint8_t> none(n * n, 0);
  ops().DissolveMasked(n, n, source.data(), n, none.data(), n, whole.data(), n, 200, 7, 0, 0, 3);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), 10), n * n);
}

// The image with its edges repeated one pixel out, as the filter host pads.
std::vector<uint8_t> Padded(const std::vector<uint8_t>& image, int rows, int columns) {
  std::vector<uint8_t> out(size_t(rows + 2) * size_t(columns + 2));
  for (int r = -1; r <= rows; ++r) {
    for (int c = -1; c <= columns; ++c) {
      out[size_t(r + 1) * size_t(columns + 2) + size_t(c + 1)] =
          image[size_t(std::clamp(r, 0, rows - 1)) * size_t(columns) + size_t(std::clamp(c, 0, columns - 1))];
    }
  }
  return out;
}

TEST_F(PixelOpsTest, NeighbourhoodKernelsMatchScipy) {
  constexpr int rows = 37, columns = 613;  // wider than one pass of sums
  const std::vector<uint8_t> image = RandomBytes(size_t(rows) * columns, 11);
  lm::testing::TempFolder folder;
  ASSERT_TRUE(lm::testing::WriteFile(folder / "in.raw", image));
  int status = -1;
  const std::string output = lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/filters/convolve_reference.py " +
          (folder / "in.raw").string() + " " + (folder / "out.raw").string() + " " + std::to_string(rows) + " " +
          std::to_string(columns),
      &status);
  ASSERT_EQ(status, 0) << output;
  const std::vector<uint8_t> expected = lm::testing::ReadBytes(folder / "out.raw");
  ASSERT_EQ(expected.size(), image.size() * 5);

  const std::vector<uint8_t> padded = Padded(image, rows, columns);
  const lm::PixelNeighbourhood kernels[] = {ops().Blur, ops().BlurMore, ops().Sharpen, ops().SharpenMore,
                                            ops().SharpenEdges};
  const char* names[] = {"Blur", "BlurMore", "Sharpen", "SharpenMore", "SharpenEdges"};
  for (size_t k = 0; k < 5; ++k) {
    std::vector<uint8_t> out(image.size());
    kernels[k](rows, columns, padded.data() + columns + 3, out.data(), columns + 2, columns);
    const std::vector<uint8_t> want(expected.begin() + long(k * image.size()),
                                    expected.begin() + long((k + 1) * image.size()));
    EXPECT_EQ(out, want) << names[k];
  }
}

// A grey PGM file for ImageMagick.
bool WritePgm(const std::filesystem::path& path, const std::vector<uint8_t>& pixels, int rows, int columns) {
  std::string bytes = "P5\n" + std::to_string(columns) + " " + std::to_string(rows) + "\n255\n";
  bytes.append(pixels.begin(), pixels.end());
  return lm::testing::WriteFile(path, bytes);
}

TEST_F(PixelOpsTest, BlendsAtFullOpacityAgreeWithImageMagick) {
  constexpr int rows = 16, columns = 16;
  std::vector<uint8_t> below(size_t(rows) * columns);
  for (size_t i = 0; i < below.size(); ++i) below[i] = uint8_t(i);  // every level once
  lm::testing::TempFolder folder;
  ASSERT_TRUE(WritePgm(folder / "below.pgm", below, rows, columns));
  struct Mode {
    const char* compose;
    Blend blend;
  };
  const Mode modes[] = {{"Multiply", Blend::kMultiply},     {"Screen", Blend::kScreen},
                        {"Darken", Blend::kDarken},         {"Lighten", Blend::kLighten},
                        {"Difference", Blend::kDifference}, {"Overlay", Blend::kOverlay}};
  for (int value : {0, 51, 128, 200, 255}) {
    const std::vector<uint8_t> colour(below.size(), uint8_t(value));
    ASSERT_TRUE(WritePgm(folder / "colour.pgm", colour, rows, columns));
    for (const Mode& mode : modes) {
      SCOPED_TRACE(std::string(mode.compose) + " " + std::to_string(value));
      const auto out = folder / "out.pgm";
      int status = -1;
      const std::string said = lm::testing::RunCommand(
          "/usr/bin/composite -compose " + std::string(mode.compose) + " " + (folder / "colour.pgm").string() + " " +
              (folder / "below.pgm").string() + " -depth 8 " + out.string(),
          &status);
      ASSERT_EQ(status, 0) << said;
      const std::vector<uint8_t> file = lm::testing::ReadBytes(out);
      ASSERT_GE(file.size(), below.size());
      const uint8_t* theirs = file.data() + file.size() - below.size();
      std::vector<uint8_t> ours(below.size());
      lm::host::pixelops::OpacityKernel(mode.blend)(rows, columns, below.data(), columns, ours.data(), columns, 255,
                                                    uint8_t(value));
      for (size_t i = 0; i < ours.size(); ++i) ASSERT_NEAR(ours[i], theirs[i], 1) << "level " << i;
    }
  }
}

TEST_F(PixelOpsTest, EmbossIsTheAmountOfTwoDifferencesAbout128) {
  // One row of five between its neighbours: offsets -1 (left) and +1 (right).
  const uint8_t row[7] = {10, 10, 10, 60, 10, 10, 250};
  struct Case {
    int32_t a, b;
    int16_t amount;
    std::vector<uint8_t> out;
  };
  const Case cases[] = {
      {-1, -1, 100, {128, 128, 228, 28, 128}},  // 2 (p - left): 100 and -100
      {0, 1, 100, {128, 78, 178, 128, 0}},      // p - right: -50, 50, and -240 clamped
      {-1, 1, 1, {128, 128, 129, 128, 126}},    // 2p - left - right at one per cent, truncated toward zero
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(5);
    ops().EmbossPixels(1, 5, row + 1, 7, out.data(), 5, c.a, c.b, c.amount);
    EXPECT_EQ(out, c.out) << c.a << " " << c.b << " " << c.amount;
  }
}

}  // namespace

namespace {

// The Gaussian weights and the line convolution beside numpy's, for small,
// middling and capped deviations.
TEST_F(PixelOpsTest, GaussianWeightsAndLinesMatchNumpy) {
  const std::vector<uint8_t> line = RandomBytes(3000, 5);
  lm::testing::TempFolder folder;
  ASSERT_TRUE(lm::testing::WriteFile(folder / "line.raw", line));
  for (const double sigma : {0.1, 0.5, 2.0, 10.0, 250.0}) {
    SCOPED_TRACE(sigma);
    int status = -1;
    const std::string said = lm::testing::RunCommand(
        std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/filters/gaussian_reference.py " +
            (folder / "line.raw").string() + " " + std::to_string(sigma) + " " + (folder / "out.raw").string(),
        &status);
    ASSERT_EQ(status, 0) << said;
    const std::vector<uint8_t> expected = lm::testing::ReadBytes(folder / "out.raw");
    int32_t theirN = 0;
    std::memcpy(&theirN, expected.data(), 4);
    std::vector<double> weights(1024, -1.0);
    int32_t n = 0;
    ops().GaussianWeights(sigma, weights.data(), &n);
    ASSERT_EQ(n, theirN);
    EXPECT_LE(n, lm::kGaussianMaxWeights);
    EXPECT_EQ(weights[size_t(n)], -1.0);  // nothing written past the count
    double sum = weights[0];
    for (int32_t j = 1; j < n; ++j) {
      double theirs = 0;
      std::memcpy(&theirs, expected.data() + 4 + 8 * j, 8);
      EXPECT_NEAR(weights[size_t(j)], theirs, 1e-12);
      sum += 2 * weights[size_t(j)];
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    const size_t outCount = line.size() - size_t(2 * (n - 1));
    const std::vector<uint8_t> theirLine(expected.begin() + 4 + 8 * n, expected.end());
    ASSERT_EQ(theirLine.size(), outCount);
    std::vector<uint8_t> state(lm::kGaussianStateBytes, 0);
    ASSERT_EQ(ops().PrepareGaussian(weights.data(), n, state.data()), 0);
    std::fill(weights.begin(), weights.end(), 0.0);  // the prepared kernel is the host's own copy
    std::vector<uint8_t> ours(outCount * 2, 7);
    ops().ConvolveLine(int32_t(outCount), line.data() + n - 1, 1, ours.data(), 2, weights.data(), state.data(), n);
    for (size_t i = 0; i < outCount; ++i) ASSERT_EQ(ours[2 * i], theirLine[i]) << i;
    EXPECT_EQ(ours[1], 7);  // the destination step is kept
    ops().ReleaseGaussian(state.data());
    EXPECT_EQ(std::count(state.begin(), state.end(), 0), lm::kGaussianStateBytes);
    ops().ReleaseGaussian(state.data());  // nothing held: nothing done
  }
}

TEST_F(PixelOpsTest, SubtractPixelsScalesOffsetsAndClamps) {
  const uint8_t a[] = {10, 250, 0, 128, 200, 0};
  const uint8_t b[] = {10, 0, 250, 100, 0, 200};
  uint8_t out[6] = {};
  ops().SubtractPixels(2, 3, a, 3, b, 3, out, 3, 1, 128);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{128, 255, 0, 156, 255, 0}));
  uint8_t in[6] = {10, 20, 30, 40, 50, 60};
  ops().SubtractPixels(1, 3, in, 3, b, 3, in, 3, 2, 0);  // in place, twice the difference
  EXPECT_EQ(std::vector<uint8_t>(in, in + 6), (std::vector<uint8_t>{0, 40, 0, 40, 50, 60}));
}

}  // namespace
