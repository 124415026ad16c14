// De-Interlace, Clouds and Wheel: rows counted from the image's top
// whatever the bands, the colour tables and planes of Clouds, the wheel's
// centre, transparency and progress; the six filters of the distort group
// on one pixel and on one-pixel strips.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kDeInterlace = 16600, kClouds = 16200, kWheel = 16210;

uint8_t RenderSpeckle(int p, int r, int c) { return uint8_t((p * 37 + r * 29 + c * 17 + r * c * 11) % 256); }

class RenderFiltersTest : public PixelfxTest {
 protected:
  RenderFiltersTest() {
    ImageDoc& first = NewImage(kModeGray, 2, 2, false, RenderSpeckle);
    EXPECT_EQ(Run(kDeInterlace, first).result, 0);
  }
  int16_t SetDeInterlace(uint8_t eliminateOdd, uint8_t interpolate) {
    const uint8_t block[2] = {eliminateOdd, interpolate};
    return filters().SetParameterBlock({kModuleCode, kDeInterlace}, block, 2);
  }
};

TEST_F(RenderFiltersTest, DeInterlaceReplacesEveryOtherRowOfTheImage) {
  ASSERT_EQ(SetDeInterlace(1, 1), 0);
  ImageDoc& image = NewImage(kModeGray, 5, 9, false, RenderSpeckle);
  const std::vector<uint8_t> in = Plane(image, 0);
  ASSERT_EQ(Run(kDeInterlace, image).result, 0);
  std::vector<uint8_t> out = Plane(image, 0);
  auto at = [](const std::vector<uint8_t>& v, int r, int c) { return int(v[size_t(r * 9 + c)]); };
  for (int c = 0; c < 9; ++c) {
    EXPECT_EQ(at(out, 2, c), (at(in, 1, c) + at(in, 3, c)) >> 1) << c;
    for (const int r : {0, 1, 3, 4}) EXPECT_EQ(at(out, r, c), at(in, r, c)) << r << " " << c;
  }
  // Eliminate even by duplication: row 1 takes row 0, row 3 row 2, the last row stays.
  ASSERT_EQ(SetDeInterlace(0, 0), 0);
  ImageDoc& again = NewImage(kModeGray, 5, 9, false, RenderSpeckle);
  ASSERT_EQ(Run(kDeInterlace, again).result, 0);
  out = Plane(again, 0);
  for (int c = 0; c < 9; ++c) {
    EXPECT_EQ(at(out, 1, c), at(in, 0, c));
    EXPECT_EQ(at(out, 3, c), at(in, 2, c));
    for (const int r : {0, 2, 4}) EXPECT_EQ(at(out, r, c), at(in, r, c));
  }
  // A single row is left as it is.
  ImageDoc& row = NewImage(kModeGray, 1, 30, false, RenderSpeckle);
  const std::vector<uint8_t> single = Plane(row, 0);
  ASSERT_EQ(Run(kDeInterlace, row).result, 0);
  EXPECT_EQ(Plane(row, 0), single);
}

TEST_F(RenderFiltersTest, DeInterlaceGivesOnePictureWhateverTheBandsAndTheArea) {
  for (const uint8_t odd : {0, 1}) {
    ASSERT_EQ(SetDeInterlace(odd, 1), 0);
    std::vector<std::vector<uint8_t>> results;
    for (const int16_t bands : {1, 16, 7}) {
      host::FilterRunOptions options;
      options.bandCount = bands;
      ImageDoc& image = NewImage(kModeGray, 300, 20, false, RenderSpeckle);
      ASSERT_EQ(Run(kDeInterlace, image, options).result, 0);
      results.push_back(Plane(image, 0));
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
    // An area starting on an odd row replaces the same rows inside it.
    host::FilterRunOptions options;
    options.area = {51, 0, 250, 20};
    ImageDoc& part = NewImage(kModeGray, 300, 20, false, RenderSpeckle);
    const std::vector<uint8_t> in = Plane(part, 0);
    ASSERT_EQ(Run(kDeInterlace, part, options).result, 0);
    const std::vector<uint8_t> out = Plane(part, 0);
    for (int r = 0; r < 300; ++r) {
      const bool inside = r >= 51 && r < 250;
      const auto row = [&](const std::vector<uint8_t>& v) {
        return std::vector<uint8_t>(v.begin() + r * 20, v.begin() + (r + 1) * 20);
      };
      EXPECT_EQ(row(out), inside ? row(results[0]) : row(in)) << int(odd) << " " << r;
    }
  }
}

TEST_F(RenderFiltersTest, IndexedImagesDuplicate) {
  ASSERT_EQ(SetDeInterlace(1, 1), 0);
  ImageDoc& image = NewImage(kModeIndexed, 5, 9, false, RenderSpeckle);
  const std::vector<uint8_t> in = Plane(image, 0);
  ASSERT_EQ(Run(kDeInterlace, image).result, 0);
  const std::vector<uint8_t> out = Plane(image, 0);
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 18, out.begin() + 27),
            std::vector<uint8_t>(in.begin() + 27, in.begin() + 36));
}

TEST_F(RenderFiltersTest, CloudsColoursEachPlaneThroughItsRampAndMakesTransparencyOpaque) {
  // A grey image with transparency: plane 0 through black..white, the
  // transparency 255; an RGB one repeats the same field in each colour
  // plane with the default colours.
  ImageDoc& grey = NewImage(kModeGray, 70, 150, true, [](int p, int, int) { return uint8_t(p == 0 ? 9 : 40); });
  ASSERT_EQ(RunWith(kClouds, grey, {{35251, 99}}).result, 0);
  EXPECT_THAT(Plane(grey, 1), ::testing::Each(255));
  const std::vector<uint8_t> field = Plane(grey, 0);
  EXPECT_EQ(*std::min_element(field.begin(), field.end()), 0);  // the wide field is stretched
  EXPECT_EQ(*std::max_element(field.begin(), field.end()), 255);
  ImageDoc& rgb = NewImage(kModeRGB, 70, 150, false, RenderSpeckle);
  ASSERT_EQ(RunWith(kClouds, rgb, {{35251, 99}}).result, 0);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Plane(rgb, p), field) << p;
}

TEST_F(RenderFiltersTest, CloudsWithoutDescriptorsTakesTheBlocksColours) {
  host::FilterRunOptions options;
  options.offerDescriptor = false;
  options.foreColor[0] = 100;
  options.backColor[0] = 110;
  ImageDoc& image = NewImage(kModeGray, 40, 40, false, RenderSpeckle);
  ASSERT_EQ(Run(kClouds, image, options).result, 0);
  EXPECT_THAT(Plane(image, 0), ::testing::Each(::testing::AllOf(::testing::Ge(100), ::testing::Le(110))));
}

TEST_F(RenderFiltersTest, CloudsFitsSmallAreas) {
  // Areas under 3 pixels high or wide draw on a 3 x 3 grid and keep their part.
  for (const auto& [rows, columns] : {std::pair{1, 1}, std::pair{2, 300}, std::pair{300, 2}}) {
    ImageDoc& image = NewImage(kModeGray, rows, columns, false, RenderSpeckle);
    EXPECT_EQ(RunWith(kClouds, image, {{35251, 5}}).result, 0) << rows << " x " << columns;
  }
  // The same seed and area give the same field.
  ImageDoc& a = NewImage(kModeGray, 2, 300, false, RenderSpeckle);
  ImageDoc& b = NewImage(kModeGray, 2, 300, false, [](int, int, int) { return uint8_t(3); });
  ASSERT_EQ(RunWith(kClouds, a, {{35251, 77}}).result, 0);
  ASSERT_EQ(RunWith(kClouds, b, {{35251, 77}}).result, 0);
  EXPECT_EQ(Plane(a, 0), Plane(b, 0));
}

TEST_F(RenderFiltersTest, WheelCentreTransparencyAndProgress) {
  // 41 x 61: the centre (20, 30) has lightness 55, saturation 255 and hue 0: (110, 0, 0).
  ImageDoc& image = NewImage(kModeRGB, 41, 61, true, [](int, int, int) { return uint8_t(3); });
  host::FilterRunOptions options;
  ASSERT_EQ(Run(kWheel, image, options).result, 0);
  EXPECT_EQ(Plane(image, 0)[20 * 61 + 30], 110);
  EXPECT_EQ(Plane(image, 1)[20 * 61 + 30], 0);
  EXPECT_EQ(Plane(image, 2)[20 * 61 + 30], 0);
  EXPECT_THAT(Plane(image, 3), ::testing::Each(255));
  // The corners, beyond the inscribed ellipse, are white.
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Plane(image, p)[0], 255);
}

TEST_F(RenderFiltersTest, WheelProgressReachesTheWholeAreaOnlyAtTheEnd) {
  // 300 x 400: twelve work rectangles of unequal areas.
  ImageDoc& image = NewImage(kModeRGB, 300, 400, false, RenderSpeckle);
  const auto& events = host().ui().status().progressEvents();
  const size_t before = events.size();
  ASSERT_EQ(Run(kWheel, image).result, 0);
  std::vector<double> done;
  for (size_t i = before; i < events.size(); ++i) {
    if (events[i].kind != host::ProgressEvent::Kind::kUpdate) continue;
    EXPECT_EQ(events[i].total, 300 * 400);
    done.push_back(events[i].value);
  }
  ASSERT_GT(done.size(), 1u);
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  EXPECT_EQ(done.back(), 300 * 400);
  EXPECT_LT(done[done.size() - 2], 300 * 400);
}

TEST_F(PixelfxTest, TheDistortAndRenderFiltersRunOnOnePixelAndOnStrips) {
  for (const int32_t id : {16430, 17247, 18247, 16600, 16200, 16210}) {
    for (const auto& [rows, columns] : {std::pair{1, 1}, std::pair{1, 3000}, std::pair{3000, 1}}) {
      ImageDoc& image = NewImage(id == 16210 ? kModeRGB : kModeGray, rows, columns, id == 16200,
                                 [](int, int, int) { return uint8_t(90); });
      const host::FilterRunResult run = Run(id, image);
      EXPECT_EQ(run.result, 0) << id << " " << rows << " x " << columns;
      EXPECT_THAT(run.problems, ::testing::IsEmpty()) << id;
      // A flat picture stays flat under every distortion.
      if (id != 16200 && id != 16210) {
        EXPECT_THAT(Plane(image, 0), ::testing::Each(90)) << id << " " << rows << " x " << columns;
      }
    }
  }
}

}  // namespace
}  // namespace lm::pixelfx
