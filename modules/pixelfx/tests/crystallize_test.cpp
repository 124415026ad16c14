// Crystallize through the host's filter runs: one layout for one area and
// size, the input margin, Lab black, refused settings, memory that cannot be
// had, and the thinnest images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kCrystallize = 18253;

uint8_t CrystalSpeckle(int p, int r, int c) { return uint8_t((p * 53 + r * 31 + c * 7 + r * c * 13) % 256); }

class CrystallizeTest : public PixelfxTest {
 protected:
  // The settings block is made by a first run; selector 28 then changes it.
  CrystallizeTest() { EXPECT_EQ(Run(kCrystallize, NewImage(kModeGray, 2, 2, false, CrystalSpeckle)).result, 0); }
  // The selector-28 block: size, 4 bytes, saturation, white, anti-alias, 6 bytes.
  int16_t Set(int32_t size, double saturation, int8_t white, int8_t antiAlias) {
    uint8_t block[24] = {};
    std::memcpy(block, &size, 4);
    std::memcpy(block + 8, &saturation, 8);
    block[16] = uint8_t(white);
    block[17] = uint8_t(antiAlias);
    return filters().SetParameterBlock({kModuleCode, kCrystallize}, block, sizeof block);
  }
  std::vector<std::vector<uint8_t>> Planes(const ImageDoc& image, int count) {
    std::vector<std::vector<uint8_t>> planes;
    for (int p = 0; p < count; ++p) planes.push_back(Plane(image, p));
    return planes;
  }
};

TEST_F(CrystallizeTest, OneAreaAndSizeGiveOneLayoutWhateverTheBands) {
  ASSERT_EQ(Set(7, 2.0, 0, 1), 0);
  std::vector<std::vector<std::vector<uint8_t>>> results;
  for (const int16_t bands : {1, 5}) {
    host::FilterRunOptions options;
    options.bandCount = bands;
    ImageDoc& image = NewImage(kModeRGB, 90, 70, false, CrystalSpeckle);
    const host::FilterRunResult run = Run(kCrystallize, image, options);
    ASSERT_EQ(run.result, 0);
    results.push_back(Planes(image, 3));
    EXPECT_NE(results.back(), Planes(NewImage(kModeRGB, 90, 70, false, CrystalSpeckle), 3));
  }
  EXPECT_EQ(results[1], results[0]);
  // Another size lays out other crystals.
  ASSERT_EQ(Set(8, 2.0, 0, 1), 0);
  ImageDoc& other = NewImage(kModeRGB, 90, 70, false, CrystalSpeckle);
  ASSERT_EQ(Run(kCrystallize, other).result, 0);
  EXPECT_NE(Planes(other, 3), results[0]);
}

TEST_F(CrystallizeTest, InputReachesTheMarginAroundEachRenderedRectangle) {
  struct Case {
    int32_t size;
    double saturation;
    int16_t margin;
  };
  for (const Case c : {Case{5, 4.0, 36}, Case{1, 1.0, 5}, Case{15, 5.0, 95}}) {
    ASSERT_EQ(Set(c.size, c.saturation, 0, 0), 0);
    ImageDoc& image = NewImage(kModeGray, 300, 260, false, CrystalSpeckle);
    const host::FilterRunResult run = Run(kCrystallize, image);
    ASSERT_EQ(run.result, 0);
    int checked = 0;
    for (const auto& d : run.deliveries) {
      if (d.out.bottom <= d.out.top) continue;
      const Rect16 want{int16_t(std::max(0, d.out.top - c.margin)), int16_t(std::max(0, d.out.left - c.margin)),
                        int16_t(std::min(300, d.out.bottom + c.margin + 1)),
                        int16_t(std::min(260, d.out.right + c.margin + 1))};
      EXPECT_EQ(d.in, want) << c.size;
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }
}

TEST_F(CrystallizeTest, LabBackgroundIsBlackEvenWhenWhiteIsAsked) {
  // Small crystals leave gaps between them: there the background shows.
  ASSERT_EQ(Set(15, 1.0, 1, 0), 0);
  ImageDoc& lab = NewImage(kModeLab, 80, 80, false, [](int p, int, int) { return uint8_t(p == 0 ? 200 : 40); });
  ASSERT_EQ(Run(kCrystallize, lab).result, 0);
  const auto planes = Planes(lab, 3);
  int background = 0;
  for (size_t i = 0; i < planes[0].size(); ++i) {
    if (planes[0][i] != 0) continue;
    ++background;
    EXPECT_EQ(planes[1][i], 128);
    EXPECT_EQ(planes[2][i], 128);
  }
  EXPECT_GT(background, 0);
  ImageDoc& rgb = NewImage(kModeRGB, 80, 80, false, [](int, int, int) { return uint8_t(40); });
  ASSERT_EQ(Run(kCrystallize, rgb).result, 0);
  const std::vector<uint8_t> red = Plane(rgb, 0);
  EXPECT_EQ(*std::max_element(red.begin(), red.end()), 255);
}

TEST_F(CrystallizeTest, OutOfRangeSettingsAreRefused) {
  ASSERT_EQ(Set(4, 1.5, 0, 0), 0);
  ImageDoc& image = NewImage(kModeGray, 40, 40, false, CrystalSpeckle);
  ASSERT_EQ(Run(kCrystallize, image).result, 0);
  const std::vector<uint8_t> reference = Plane(image, 0);
  // Blocks out of range change nothing.
  for (const auto& [size, saturation] : {std::pair{0, 2.0}, std::pair{16, 2.0}, std::pair{5, 0.5}, std::pair{5, 5.5}})
    EXPECT_EQ(Set(size, saturation, 0, 0), 0);
  ImageDoc& again = NewImage(kModeGray, 40, 40, false, CrystalSpeckle);
  ASSERT_EQ(Run(kCrystallize, again).result, 0);
  EXPECT_EQ(Plane(again, 0), reference);
  // A descriptor's size out of range ends the run and leaves the image.
  for (const int32_t size : {0, 16, -3}) {
    ImageDoc& refused = NewImage(kModeGray, 40, 40, false, CrystalSpeckle);
    const std::vector<uint8_t> before = Plane(refused, 0);
    EXPECT_EQ(RunWith(kCrystallize, refused, {{35555, size}}).result, -1) << size;
    EXPECT_EQ(Plane(refused, 0), before);
  }
  // One in range is taken and written back.
  ImageDoc& taken = NewImage(kModeGray, 40, 40, false, CrystalSpeckle);
  const host::FilterRunResult run = RunWith(kCrystallize, taken, {{35555, 9}});
  ASSERT_EQ(run.result, 0);
  ASSERT_NE(run.descriptor, nullptr);
  EXPECT_EQ(Integers(run.descriptor.get()).front(), 9);
}

// Whatever memory runs short (the cells, the host's tiles, one crystal's
// spans), the run ends with -108 and the image as it was; a run that
// succeeds drew every crystal.
TEST_F(CrystallizeTest, MemoryThatCannotBeHadEndsTheRunAndNeverLeavesAHole) {
  // Large crystals: a crystal's spans outweigh the order of the few cells.
  ASSERT_EQ(Set(15, 5.0, 0, 1), 0);
  ExpectShortMemoryEndsCleanly(kCrystallize, CrystalSpeckle);
}

TEST_F(CrystallizeTest, ThinImagesRun) {
  ASSERT_EQ(Set(15, 5.0, 1, 1), 0);
  for (const auto& [rows, columns] : {std::pair{1, 1}, std::pair{1, 4000}, std::pair{4000, 1}}) {
    ImageDoc& image = NewImage(kModeRGB, rows, columns, false, CrystalSpeckle);
    EXPECT_EQ(Run(kCrystallize, image).result, 0) << rows << " x " << columns;
  }
}

}  // namespace
}  // namespace lm::pixelfx
