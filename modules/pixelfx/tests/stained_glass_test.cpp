// Stained Glass through the host's filter runs: selector 28's block and the
// descriptors refuse shapes the grid cannot lay out, a border as wide as
// the tile leaves only lead (black, or 0, 128, 128 in Lab), one area gives
// one picture whatever the bands, memory that cannot be had ends the run.
#include <gtest/gtest.h>

#include <cstring>

#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kStainedGlass = 18255;

uint8_t GlassSpeckle(int p, int r, int c) { return uint8_t((p * 71 + r * 13 + c * 5 + (r / 9) * (c / 7) * 29) % 256); }

class StainedGlassTest : public PixelfxTest {
 protected:
  // The settings block is made by a first run; selector 28 then changes it.
  StainedGlassTest() { EXPECT_EQ(Run(kStainedGlass, NewImage(kModeGray, 2, 2, false, GlassSpeckle)).result, 0); }
  // The selector-28 block: size, shape (16 bits), anti-alias, 5 bytes, border.
  int16_t Set(double size, int16_t shape, int8_t antiAlias, double border) {
    uint8_t block[24] = {};
    std::memcpy(block, &size, 8);
    std::memcpy(block + 8, &shape, 2);
    block[10] = uint8_t(antiAlias);
    std::memcpy(block + 16, &border, 8);
    return filters().SetParameterBlock({kModuleCode, kStainedGlass}, block, sizeof block);
  }
  std::vector<std::vector<uint8_t>> Planes(const ImageDoc& image, int count) {
    std::vector<std::vector<uint8_t>> planes;
    for (int p = 0; p < count; ++p) planes.push_back(Plane(image, p));
    return planes;
  }
  std::vector<std::vector<uint8_t>> Render(int16_t mode, int32_t bands = 4) {
    host::FilterRunOptions options;
    options.bandCount = int16_t(bands);
    ImageDoc& image = NewImage(mode, 150, 140, false, GlassSpeckle);
    EXPECT_EQ(Run(kStainedGlass, image, options).result, 0);
    return Planes(image, 3);
  }
};

TEST_F(StainedGlassTest, ShapesTheGridCannotLayOutAreRefused) {
  ASSERT_EQ(Set(9.0, 0, 0, 2.0), 0);
  const auto square = Render(kModeRGB);
  // Blocks out of range are ignored: the picture stays the square one.
  EXPECT_EQ(Set(9.0, 2, 0, 2.0), 0);
  EXPECT_EQ(Set(9.0, -1, 0, 2.0), 0);
  EXPECT_EQ(Set(2.0, 1, 0, 2.0), 0);
  EXPECT_EQ(Set(9.0, 1, 0, 10.5), 0);
  EXPECT_EQ(Render(kModeRGB), square);
  // A descriptor's shape 2 ends the run with the image as it was.
  ImageDoc& image = NewImage(kModeRGB, 40, 30, false, GlassSpeckle);
  const auto before = Planes(image, 3);
  ActionService& actions = *host().services().action;
  ActionWriter* writer = actions.NewWriter();
  for (const uint32_t key : {35559u, 35560u, 35561u, 35562u, 35563u}) actions.PutDouble(writer, key, 9.0);
  for (const auto& [key, value] : {std::pair{35564u, 1}, {35565u, 1}, {35566u, 2}, {35567u, 0}, {35568u, 0}})
    actions.PutInteger(writer, key, value);
  ActionDescriptor* made = nullptr;
  ASSERT_EQ(actions.CloseWriter(0, writer, &made), 0);
  const Descriptor descriptor(made, actions.DisposeDescriptor);
  host::FilterRunOptions options;
  options.descriptor = descriptor.get();
  EXPECT_EQ(Run(kStainedGlass, image, options).result, -1);
  EXPECT_EQ(Planes(image, 3), before);
  // The action descriptor has no code for it either.
  std::unique_ptr<ActionDescriptor> converted;
  EXPECT_EQ(filters().ConvertDescriptor({kModuleCode, kStainedGlass}, *descriptor, &converted), -1);
  EXPECT_EQ(converted, nullptr);
}

TEST_F(StainedGlassTest, ABorderAsWideAsTheTileLeavesOnlyLead) {
  for (const double border : {8.0, 10.0}) {
    ASSERT_EQ(Set(8.0, 1, 1, border), 0);
    for (const std::vector<uint8_t>& plane : Render(kModeRGB))
      EXPECT_EQ(std::count(plane.begin(), plane.end(), 0), std::ptrdiff_t(plane.size())) << border;
    const auto lab = Render(kModeLab);
    EXPECT_EQ(std::count(lab[0].begin(), lab[0].end(), 0), std::ptrdiff_t(lab[0].size()));
    for (int p = 1; p < 3; ++p)
      EXPECT_EQ(std::count(lab[p].begin(), lab[p].end(), 128), std::ptrdiff_t(lab[p].size())) << border;
  }
  // A thinner border lets the glass show.
  ASSERT_EQ(Set(8.0, 1, 1, 7.0), 0);
  const auto glass = Render(kModeRGB);
  EXPECT_LT(std::count(glass[0].begin(), glass[0].end(), 0), std::ptrdiff_t(glass[0].size()));
}

TEST_F(StainedGlassTest, OneAreaGivesOnePictureWhateverTheBands) {
  ASSERT_EQ(Set(12.0, 1, 1, 2.0), 0);
  const auto one = Render(kModeRGB, 1);
  EXPECT_EQ(Render(kModeRGB, 5), one);
  EXPECT_EQ(Render(kModeRGB, 1), one);
}

// Whatever memory runs short (the grid, the edge map, one pane's spans),
// the run ends with -108 and the image as it was; a run that succeeds drew
// every pane.
TEST_F(StainedGlassTest, MemoryThatCannotBeHadEndsTheRunAndNeverLeavesAHole) {
  ASSERT_EQ(Set(45.0, 0, 1, 1.0), 0);
  ExpectShortMemoryEndsCleanly(kStainedGlass, GlassSpeckle);
}

TEST_F(StainedGlassTest, ThinImagesRun) {
  ASSERT_EQ(Set(45.0, 1, 1, 1.0), 0);
  for (const auto& [rows, columns] : {std::pair{1, 1}, std::pair{1, 4000}, std::pair{4000, 1}}) {
    ImageDoc& image = NewImage(kModeRGB, rows, columns, false, GlassSpeckle);
    EXPECT_EQ(Run(kStainedGlass, image).result, 0) << rows << " x " << columns;
  }
}

}  // namespace
}  // namespace lm::pixelfx
