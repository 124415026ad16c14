// Oil Painting through the host's filter runs: which pixel of a window is
// copied, the window cut at the image's edge, refused brush sizes and the
// thinnest images.
#include <gtest/gtest.h>

#include <cstring>

#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kOilPainting = 18252;

class OilPaintingTest : public PixelfxTest {
 protected:
  OilPaintingTest() { EXPECT_EQ(Run(kOilPainting, NewImage(kModeGray, 2, 2, false, Flat)).result, 0); }
  static uint8_t Flat(int, int, int) { return 90; }
  int16_t SetBrush(int16_t size) { return filters().SetParameterBlock({kModuleCode, kOilPainting}, &size, 2); }
};

TEST_F(OilPaintingTest, WindowsCopyTheirWinningPixel) {
  ASSERT_EQ(SetBrush(3), 0);
  // A uniform image stays as it is.
  ImageDoc& flat = NewImage(kModeRGB, 9, 9, false, Flat);
  ASSERT_EQ(Run(kOilPainting, flat).result, 0);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Plane(flat, p), std::vector<uint8_t>(81, 90));
  // Equal luminance, other colours: the window's last pixel (bottom-right) is copied.
  ImageDoc& ties = NewImage(kModeRGB, 3, 3, false, [](int p, int r, int c) {
    // Luminance 0 everywhere: only the blue plane varies, below one step of luminance.
    return uint8_t(p == 2 ? (r * 3 + c) : 0);
  });
  ASSERT_EQ(Run(kOilPainting, ties).result, 0);
  const std::vector<uint8_t> blue = Plane(ties, 2);
  // The middle pixel's window is the whole image: its last pixel is (2, 2);
  // the top-left pixel's window is rows 0..1 and columns 0..1: its last is (1, 1).
  EXPECT_EQ(blue[4], 8);
  EXPECT_EQ(blue[0], 4);
  EXPECT_EQ(blue[2], 5);  // rows 0..1, columns 1..2
  // All luminances different: the window's first (top-left) pixel.
  ImageDoc& ramp = NewImage(kModeGray, 5, 5, false, [](int, int r, int c) { return uint8_t(r * 40 + c * 7); });
  ASSERT_EQ(Run(kOilPainting, ramp).result, 0);
  const std::vector<uint8_t> out = Plane(ramp, 0);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(out[size_t(r * 5 + c)], std::max(r - 1, 0) * 40 + std::max(c - 1, 0) * 7) << r << " " << c;
}

TEST_F(OilPaintingTest, BrushSizesOutOfRangeAreRefused) {
  ASSERT_EQ(SetBrush(5), 0);
  ImageDoc& image = NewImage(kModeGray, 20, 20, false, [](int, int r, int c) { return uint8_t((r * c) % 5 * 50); });
  ImageDoc& reference = NewImage(kModeGray, 20, 20, false, [](int, int r, int c) { return uint8_t((r * c) % 5 * 50); });
  ASSERT_EQ(Run(kOilPainting, reference).result, 0);
  for (const int16_t size : {2, 25, -4}) EXPECT_EQ(SetBrush(size), 0);
  ASSERT_EQ(Run(kOilPainting, image).result, 0);
  EXPECT_EQ(Plane(image, 0), Plane(reference, 0));
  for (const int32_t size : {2, 25, 0}) {
    ImageDoc& refused = NewImage(kModeGray, 20, 20, false, Flat);
    EXPECT_EQ(RunWith(kOilPainting, refused, {{35554, size}}).result, -1) << size;
  }
  const host::FilterRunResult run = RunWith(kOilPainting, image, {{35554, 24}});
  ASSERT_EQ(run.result, 0);
  ASSERT_NE(run.descriptor, nullptr);
  EXPECT_EQ(Integers(run.descriptor.get()).front(), 24);
}

// Windows are cut to the filter area: the area of a larger image paints as
// the same pixels alone would, whatever lies around it.
TEST_F(OilPaintingTest, WindowsUseOnlyTheFilterArea) {
  ASSERT_EQ(SetBrush(7), 0);
  auto pattern = [](int, int r, int c) { return uint8_t((r * 7 + c * 3) % 4 * 60); };
  ImageDoc& alone = NewImage(kModeGray, 20, 24, false, pattern);
  ASSERT_EQ(Run(kOilPainting, alone).result, 0);
  // The same pixels at rows 10.., columns 6.. of a picture whose rest is one
  // luminance that would win every window reaching it.
  ImageDoc& framed = NewImage(kModeGray, 40, 40, false, [&](int p, int r, int c) {
    return r >= 10 && r < 30 && c >= 6 && c < 30 ? pattern(p, r - 10, c - 6) : uint8_t(255);
  });
  host::FilterRunOptions options;
  options.area = {10, 6, 30, 30};
  ASSERT_EQ(Run(kOilPainting, framed, options).result, 0);
  const std::vector<uint8_t> a = Plane(alone, 0), f = Plane(framed, 0);
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 40; ++c) {
      const bool inside = r >= 10 && r < 30 && c >= 6 && c < 30;
      EXPECT_EQ(f[size_t(r * 40 + c)], inside ? a[size_t((r - 10) * 24 + c - 6)] : 255) << r << " " << c;
    }
}

TEST_F(OilPaintingTest, ThinImagesRun) {
  ASSERT_EQ(SetBrush(24), 0);
  for (const auto& [rows, columns] : {std::pair{1, 1}, std::pair{1, 4000}, std::pair{4000, 1}}) {
    ImageDoc& image = NewImage(kModeRGB, rows, columns, true, [](int p, int r, int c) { return uint8_t(p + r + c); });
    EXPECT_EQ(Run(kOilPainting, image).result, 0) << rows << " x " << columns;
  }
}

}  // namespace
}  // namespace lm::pixelfx
