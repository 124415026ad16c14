// Zoom Blur: the samples its factors pick along the ray, the settings that
// leave the image as it is, and the values it refuses.
#include <gmock/gmock.h>

#include <cstring>

#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kZoomBlur = 18250;

uint8_t Stripes(int p, int r, int c) { return uint8_t((p * 37 + r * 71 + c * 13 + c * c) % 256); }

class ZoomBlurTest : public PixelfxTest {
 protected:
  ZoomBlurTest() {
    ImageDoc& first = NewImage(kModeGray, 2, 2, false, Stripes);
    EXPECT_EQ(Run(kZoomBlur, first).result, 0);  // the settings block exists from now on
  }
  int16_t Set(int32_t zoom, int32_t span, double smoothness, int32_t offsetH = 0, int32_t offsetV = 0) {
    int32_t words[12] = {0, zoom, span, 0, 0, 0, 0, 0, offsetH, offsetV, 0, 0};
    std::memcpy(&words[6], &smoothness, 8);
    return filters().SetParameterBlock({kModuleCode, kZoomBlur}, words, 48);
  }
  std::vector<uint8_t> Blur(ImageDoc& image) {
    EXPECT_EQ(Run(kZoomBlur, image).result, 0);
    return Plane(image, 0);
  }
};

TEST_F(ZoomBlurTest, SpanOneAndZoomZeroLeaveTheImage) {
  for (const auto& [zoom, span] : {std::pair{50, 1}, std::pair{0, 40}, std::pair{-100, 1}}) {
    ASSERT_EQ(Set(zoom, span, 7.5), 0);
    ImageDoc& image = NewImage(kModeRGB, 33, 47, false, Stripes);
    const std::vector<uint8_t> before = Plane(image, 2);
    ASSERT_EQ(Run(kZoomBlur, image).result, 0);
    EXPECT_EQ(Plane(image, 2), before) << zoom << " " << span;
  }
}

TEST_F(ZoomBlurTest, TheDefaultsSampleAlongTheRayAndStopAtTheBorder) {
  // 3 x 501: the centre is (2, 251), half of 4 and of 502.
  ASSERT_EQ(Set(10, 6, 5.0), 0);
  ImageDoc& image = NewImage(kModeGray, 3, 501, false, Stripes);
  const std::vector<uint8_t> in = Plane(image, 0);
  const std::vector<uint8_t> out = Blur(image);
  auto at = [&](int c) { return int(in[size_t(2 * 501 + c)]); };
  // 200 to the right: the columns 200, 200, 201, 202, 203 and 204 from the centre.
  EXPECT_EQ(out[size_t(2 * 501 + 451)], (2 * at(451) + at(452) + at(453) + at(454) + at(455)) / 6);
  // The last column: every later sample leaves the image.
  EXPECT_EQ(out[size_t(2 * 501 + 500)], at(500));
  // The centre's own pixel samples only itself.
  EXPECT_EQ(out[size_t(2 * 501 + 251)], at(251));
}

TEST_F(ZoomBlurTest, InwardZoomCrossesTheCentre) {
  // k = -0.1: factors 1, 0.9, ... 0 at index 10, then negative: a pixel 5
  // to the right of the centre samples 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, -0,
  // -1, ... until it leaves the image on the other side.
  ASSERT_EQ(Set(-100, 100, 10.0), 0);
  ImageDoc& image = NewImage(kModeGray, 3, 21, false, Stripes);  // the centre is (2, 11)
  const std::vector<uint8_t> in = Plane(image, 0);
  const std::vector<uint8_t> out = Blur(image);
  int sum = 0, count = 0;
  for (int i = 0; i < 100; ++i) {
    const auto f = float(double(i) * double(float(-100 * (10.0 * 0.0001))) + 1.0);
    const int c = int(std::trunc(11 + 5 * double(f)));
    if (c < 0 || c >= 21) break;
    sum += in[size_t(2 * 21 + c)];
    ++count;
  }
  EXPECT_GT(count, 30);  // well past the centre
  EXPECT_EQ(out[size_t(2 * 21 + 16)], sum / count);
}

TEST_F(ZoomBlurTest, OutOfRangeValuesAreRefused) {
  ASSERT_EQ(Set(10, 6, 5.0), 0);
  const auto* s = static_cast<const int32_t*>(filters().Parameters({kModuleCode, kZoomBlur}));
  for (const auto& [zoom, span, smoothness, offset] :
       {std::tuple{101, 6, 5.0, 0}, std::tuple{10, 0, 5.0, 0}, std::tuple{10, 101, 5.0, 0}, std::tuple{10, 6, 0.5, 0},
        std::tuple{10, 6, 11.0, 0}, std::tuple{10, 6, 5.0, 1001}}) {
    EXPECT_NE(Set(zoom, span, smoothness, offset), 0) << zoom << " " << span << " " << smoothness << " " << offset;
    EXPECT_EQ(s[0], 10);
    EXPECT_EQ(s[1], 6);
  }
}

}  // namespace
}  // namespace lm::pixelfx
