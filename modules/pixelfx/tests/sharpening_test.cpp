// Unsharp Mask and High Pass: the combinations over the host's blur, the
// worked cases of their rules, the blur buffer that follows the work
// rectangle, and the values they refuse.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kUnsharp = 16330, kHighPass = 16530;

class SharpeningTest : public PixelfxTest {
 protected:
  SharpeningTest() {
    ImageDoc& first = NewImage(kModeGray, 2, 2, false, [](int, int, int) { return uint8_t(1); });
    EXPECT_EQ(Run(kUnsharp, first).result, 0);
    EXPECT_EQ(Run(kHighPass, first).result, 0);
  }
  int16_t SetUnsharp(int32_t tenths, double amount, int32_t threshold) {
    uint8_t block[24] = {};
    std::memcpy(block, &tenths, 4);
    std::memcpy(block + 8, &amount, 8);
    std::memcpy(block + 16, &threshold, 4);
    return filters().SetParameterBlock({kModuleCode, kUnsharp}, block, 24);
  }
  int16_t SetHighPass(double pixels) { return filters().SetParameterBlock({kModuleCode, kHighPass}, &pixels, 8); }
  const uint8_t* Block(int32_t id) { return static_cast<const uint8_t*>(filters().Parameters({kModuleCode, id})); }
  // The host's blur of the plane, row then column, edges replicated.
  std::vector<uint8_t> HostBlur(const std::vector<uint8_t>& in, int rows, int columns, double sigma) {
    const PixelOpsService& ops = *host().services().pixelOps;
    std::vector<double> g(1024);
    int32_t n = 0;
    ops.GaussianWeights(sigma, g.data(), &n);
    const int pad = n - 1;
    std::vector<uint8_t> line(size_t(std::max(rows, columns) + 2 * pad)), across(in.size()), out(in.size());
    for (int r = 0; r < rows; ++r) {
      for (int i = 0; i < columns + 2 * pad; ++i)
        line[size_t(i)] = in[size_t(r * columns + std::clamp(i - pad, 0, columns - 1))];
      ops.ConvolveLine(columns, line.data() + pad, 1, across.data() + r * columns, 1, g.data(), nullptr, n);
    }
    for (int c = 0; c < columns; ++c) {
      for (int i = 0; i < rows + 2 * pad; ++i)
        line[size_t(i)] = across[size_t(std::clamp(i - pad, 0, rows - 1) * columns + c)];
      ops.ConvolveLine(rows, line.data() + pad, 1, out.data() + c, columns, g.data(), nullptr, n);
    }
    return out;
  }
};

uint8_t Spots(int, int r, int c) { return uint8_t((r * 7 + c * 13 + (r * c) % 11 * 19) % 256); }

TEST_F(SharpeningTest, UnsharpMaskSharpensOnlyPixelsBrighterThanTheirBlurBeyondTheThreshold) {
  constexpr int rows = 150, columns = 140;  // more than one work rectangle
  struct Case {
    int32_t tenths;
    double amount;
    int32_t threshold;
  };
  for (const Case& c : {Case{10, 100.0, 0}, Case{25, 250.0, 6}, Case{40, 3.0, 0}, Case{5, 500.0, 255}}) {
    SCOPED_TRACE(c.amount);
    ASSERT_EQ(SetUnsharp(c.tenths, c.amount, c.threshold), 0);
    ImageDoc& image = NewImage(kModeGray, rows, columns, false, Spots);
    const std::vector<uint8_t> in = Plane(image, 0);
    ASSERT_EQ(Run(kUnsharp, image).result, 0);
    const std::vector<uint8_t> blur = HostBlur(in, rows, columns, c.tenths / 10.0);
    const int strength = int(std::trunc(c.amount * 160.0 / 500.0));
    std::vector<uint8_t> expected(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      const int d = in[i] - blur[i];
      expected[i] = d > c.threshold ? uint8_t(std::clamp(in[i] + ((d * strength) >> 5), 0, 255)) : in[i];
    }
    EXPECT_EQ(Plane(image, 0), expected);
    if (strength == 0 || c.threshold == 255) {
      EXPECT_EQ(Plane(image, 0), in);  // below 3.125 per cent: nothing
    }
  }
}

TEST_F(SharpeningTest, UnsharpWorkedCases) {
  // At amount 100 a dot brighter than its blur gains the difference; a darker one is unchanged.
  for (const auto& [centre, threshold, changed] :
       {std::tuple{138, 0, true}, std::tuple{118, 0, false}, std::tuple{200, 255, false}}) {
    ASSERT_EQ(SetUnsharp(10, 100.0, threshold), 0);
    ImageDoc& image = NewImage(kModeGray, 5, 5, false, [centre = centre](int, int r, int c) {
      return uint8_t(r == 2 && c == 2 ? centre : 128);
    });
    ASSERT_EQ(Run(kUnsharp, image).result, 0);
    const std::vector<uint8_t> in(25, 128);
    const std::vector<uint8_t> blur = HostBlur(
        [&] {
          auto v = in;
          v[12] = uint8_t(centre);
          return v;
        }(),
        5, 5, 1.0);
    const int d = centre - blur[12];
    EXPECT_EQ(Plane(image, 0)[12], changed ? std::clamp(centre + d, 0, 255) : centre) << centre;
  }
  // A difference equal to the threshold is not sharpened; one more is.
  ImageDoc& probe =
      NewImage(kModeGray, 5, 5, false, [](int, int r, int c) { return uint8_t(r == 2 && c == 2 ? 160 : 100); });
  const std::vector<uint8_t> probeIn = Plane(probe, 0);
  const int d = 160 - HostBlur(probeIn, 5, 5, 1.0)[12];
  ASSERT_EQ(SetUnsharp(10, 100.0, d), 0);
  ASSERT_EQ(Run(kUnsharp, probe).result, 0);
  EXPECT_EQ(Plane(probe, 0)[12], 160);
  ImageDoc& again =
      NewImage(kModeGray, 5, 5, false, [](int, int r, int c) { return uint8_t(r == 2 && c == 2 ? 160 : 100); });
  ASSERT_EQ(SetUnsharp(10, 100.0, d - 1), 0);
  ASSERT_EQ(Run(kUnsharp, again).result, 0);
  EXPECT_EQ(Plane(again, 0)[12], std::min(255, 160 + d));
}

TEST_F(SharpeningTest, UnsharpRefusesValuesOutOfRangeAndItsSliderEndsAt2500) {
  ASSERT_EQ(SetUnsharp(30, 120.0, 9), 0);
  for (const auto& [tenths, amount, threshold] :
       {std::tuple{0, 100.0, 0}, std::tuple{2501, 100.0, 0}, std::tuple{10, 0.5, 0}, std::tuple{10, 501.0, 0},
        std::tuple{10, 100.0, 256}, std::tuple{10, 100.0, -1}}) {
    EXPECT_EQ(SetUnsharp(tenths, amount, threshold), 0);
    int16_t radius = 0;
    std::memcpy(&radius, Block(kUnsharp), 2);
    EXPECT_EQ(radius, 30);
  }
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kUnsharp}, "12345678", 8), 0);
  host::FilterRunOptions options;
  options.showDialog = true;
  host().ui().script().SetValue(102, 1.0).SetValue(101, 150).SetValue(105, 4).PressItem(1);
  ImageDoc& image = NewImage(kModeGray, 3, 3, false, Spots);
  ASSERT_EQ(Run(kUnsharp, image, options).result, 0);
  int16_t radius = 0, threshold = 0;
  double amount = 0;
  std::memcpy(&radius, Block(kUnsharp), 2);
  std::memcpy(&amount, Block(kUnsharp) + 9240, 8);
  std::memcpy(&threshold, Block(kUnsharp) + 9248, 2);
  EXPECT_EQ((std::tuple{radius, amount, threshold}), (std::tuple{int16_t(2500), 150.0, int16_t(4)}));
  // Selector 29: tenths become whole pixels, the others pass as they are.
  std::unique_ptr<ActionDescriptor> out;
  ASSERT_EQ(filters().ConvertDescriptor({kModuleCode, kUnsharp}, *Items({{0x8ACB, 35}, {0x8ACD, 7}, {4242, 1}}), &out),
            0);
  EXPECT_EQ(Integers(out.get()), (std::vector<int32_t>{3, 7}));
  EXPECT_EQ(filters().ConvertDescriptor({kModuleCode, kUnsharp}, *Items({{0x8ACC, 35}}), &out), -1);
  EXPECT_EQ(out, nullptr);
}

TEST_F(SharpeningTest, HighPassIsTheDifferenceFromTheBlurAboutMidGrey) {
  ASSERT_EQ(SetHighPass(2.0), 0);
  constexpr int rows = 130, columns = 131;
  ImageDoc& image = NewImage(kModeRGB, rows, columns, true, [](int p, int r, int c) {
    return p == 3 ? uint8_t(77) : uint8_t(Spots(p, r, c) / (p + 1));
  });
  std::vector<std::vector<uint8_t>> in;
  for (int p = 0; p < 4; ++p) in.push_back(Plane(image, p));
  ASSERT_EQ(Run(kHighPass, image).result, 0);
  for (int p = 0; p < 3; ++p) {
    const std::vector<uint8_t> blur = HostBlur(in[size_t(p)], rows, columns, 2.0);
    std::vector<uint8_t> expected(blur.size());
    for (size_t i = 0; i < blur.size(); ++i)
      expected[i] = uint8_t(std::clamp(in[size_t(p)][i] - blur[i] + 128, 0, 255));
    EXPECT_EQ(Plane(image, p), expected) << "plane " << p;
  }
  // The host counts the transparency among `planes`: it is filtered as one of them (flat: 128).
  EXPECT_EQ(Plane(image, 3), std::vector<uint8_t>(in[3].size(), 128));
  // Flat gives 128; 200 above or below its blur clamps.
  ImageDoc& flat = NewImage(kModeGray, 9, 9, false, [](int, int, int) { return uint8_t(90); });
  ASSERT_EQ(Run(kHighPass, flat).result, 0);
  EXPECT_EQ(Plane(flat, 0), std::vector<uint8_t>(81, 128));
  ASSERT_EQ(SetHighPass(1.0), 0);
  for (const auto& [centre, ground, want] : {std::tuple{255, 0, 255}, std::tuple{0, 255, 0}}) {
    ImageDoc& dot = NewImage(kModeGray, 5, 5, false, [centre = centre, ground = ground](int, int r, int c) {
      return uint8_t(r == 2 && c == 2 ? centre : ground);
    });
    ASSERT_EQ(Run(kHighPass, dot).result, 0);
    EXPECT_EQ(Plane(dot, 0)[12], want);
  }
  const int32_t four = 30;
  ASSERT_EQ(filters().SetParameterBlock({kModuleCode, kHighPass}, &four, 4), 0);
  int16_t radius = 0;
  std::memcpy(&radius, Block(kHighPass), 2);
  EXPECT_EQ(radius, 10);
  std::unique_ptr<ActionDescriptor> out;
  ASSERT_EQ(filters().ConvertDescriptor({kModuleCode, kHighPass}, *Items({{0x8A13, 25}, {4242, 1}}), &out), 0);
  EXPECT_EQ(Integers(out.get()), (std::vector<int32_t>{2}));
}

TEST_F(SharpeningTest, TheWidestKernelsServeOnePixel) {
  ASSERT_EQ(SetUnsharp(2500, 500.0, 0), 0);
  ASSERT_EQ(SetHighPass(250.0), 0);
  for (const int32_t id : {kUnsharp, kHighPass}) {
    ImageDoc& dot = NewImage(kModeGray, 1, 1, false, [](int, int, int) { return uint8_t(99); });
    ASSERT_EQ(Run(id, dot).result, 0) << id;
    EXPECT_EQ(Plane(dot, 0)[0], id == kUnsharp ? 99 : 128);
  }
}

}  // namespace
}  // namespace lm::pixelfx
