// Bevel through the host: the opaque part of a layer as its shape, a
// selection of one pixel and one reaching every edge, selector 28's block,
// out-of-range descriptor values, short memory; the distance map beside a
// search of the square about every boundary pixel; and where the light
// picture puts and reads its points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "../bevel_nearest.h"
#include "../filter_dials.h"
#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kBevel = 16440;
// Direction, elevation, brightness, width, edge and corner smoothness.
constexpr uint32_t kKeys[6] = {35549, 35551, 35552, 35550, 35606, 35607};
const std::vector<int32_t> kDefaults = {120, 10, 192, 5, 1, 2};

class BevelTest : public PixelfxTest {
 protected:
  ImageDoc& Ramp(bool transparent, const std::function<uint8_t(int, int)>& alpha = nullptr) {
    return NewImage(kModeRGB, 40, 50, transparent,
                    [alpha](int p, int r, int c) { return p == 3 ? alpha(r, c) : uint8_t(40 + r * 2 + c + p * 20); });
  }
  std::vector<int32_t> Kept(const host::FilterRunResult& run) {
    return run.descriptor ? Integers(run.descriptor.get()) : std::vector<int32_t>{};
  }
  std::vector<std::pair<uint32_t, int32_t>> Items(const std::vector<int32_t>& values) {
    std::vector<std::pair<uint32_t, int32_t>> items;
    for (size_t i = 0; i < 6; ++i) items.emplace_back(kKeys[i], values[i]);
    return items;
  }
};

TEST_F(BevelTest, TheOpaquePixelsAreTheShape) {
  // Opaque inside rows 10..29, columns 10..39: beyond the reach of 6 from
  // its outline, and outside it, nothing changes; along it the band does.
  auto opaque = [](int r, int c) { return uint8_t(r >= 10 && r < 30 && c >= 10 && c < 40 ? 255 : 0); };
  ImageDoc& image = Ramp(true, opaque);
  const std::vector<uint8_t> before = Plane(image, 1);
  ASSERT_EQ(Run(kBevel, image).result, 0);
  const std::vector<uint8_t> after = Plane(image, 1);
  int32_t changedInBand = 0;
  for (int r = 0; r < 40; ++r) {
    for (int c = 0; c < 50; ++c) {
      const size_t at = size_t(r) * 50 + size_t(c);
      const bool band = opaque(r, c) != 0 && (r < 16 || r >= 24 || c < 16 || c >= 34);
      if (!band) {
        EXPECT_EQ(after[at], before[at]) << r << "," << c;
      }
      changedInBand += band && after[at] != before[at];
    }
  }
  EXPECT_GT(changedInBand, 200);
  // A layer that is transparent throughout has no shape at all.
  ImageDoc& clear = Ramp(true, [](int, int) { return uint8_t(0); });
  const std::vector<uint8_t> untouched = Plane(clear, 0);
  ASSERT_EQ(Run(kBevel, clear).result, 0);
  EXPECT_EQ(Plane(clear, 0), untouched);
}

TEST_F(BevelTest, SelectionsOfOnePixelAndOfTheWholeImageShadeInsideTheMap) {
  for (const bool whole : {false, true}) {
    Channel* mask = host().images().NewChannel(40, 50, 8);
    for (int r = 0; r < 40; ++r)
      for (int c = 0; c < 50; ++c) mask->Set(r, c, uint8_t(whole || (r == 0 && c == 49) ? 255 : 0));
    host::FilterRunOptions options;
    options.mask = mask;
    ImageDoc& image = Ramp(false);
    const std::vector<uint8_t> before = Plane(image, 0);
    EXPECT_EQ(Run(kBevel, image, options).result, 0);
    // One pixel is all outline (it has no direction and stays); the whole
    // image is bevelled along its edges.
    EXPECT_EQ(Plane(image, 0) != before, whole);
    host().images().DisposeChannel(mask);
  }
}

TEST_F(BevelTest, OnlyA24ByteBlockInRangeSetsTheValues) {
  // Direction, width, elevation, brightness, corner and edge smoothness.
  const int32_t block[6] = {200, 12, 40, 90, 4, 6};
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kBevel}, block, 20), 0);
  ImageDoc& first = Ramp(false);
  EXPECT_EQ(Kept(Run(kBevel, first)), kDefaults);
  const int32_t outside[6] = {361, 51, 91, 256, 11, 51};
  for (int i = 0; i < 6; ++i) {
    int32_t wild[6];
    std::memcpy(wild, block, sizeof wild);
    wild[i] = outside[i];
    EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kBevel}, wild, 24), -1) << i;
  }
  ImageDoc& still = Ramp(false);
  EXPECT_EQ(Kept(Run(kBevel, still)), kDefaults);
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kBevel}, block, 24), 0);
  ImageDoc& set = Ramp(false);
  EXPECT_EQ(Kept(Run(kBevel, set)), (std::vector<int32_t>{200, 40, 90, 12, 6, 4}));
}

TEST_F(BevelTest, DescriptorValuesOutOfRangeBecomeTheDefaults) {
  ImageDoc& image = Ramp(false);
  // Width 70 and elevation -1 give 5 and 10; the others stay as read.
  EXPECT_EQ(Kept(RunWith(kBevel, image, Items({360, -1, 0, 70, 50, 10}))),
            (std::vector<int32_t>{360, 10, 0, 5, 50, 10}));
  // Out of order the descriptor is not taken: the record stays.
  ImageDoc& again = Ramp(false);
  EXPECT_EQ(Kept(RunWith(kBevel, again, {{35551, 30}, {35549, 90}})), (std::vector<int32_t>{360, 10, 0, 5, 50, 10}));
}

TEST_F(BevelTest, ShortMemoryEndsTheRunWithTheImageAsItWas) {
  ExpectShortMemoryEndsCleanly(kBevel, [](int, int r, int c) { return uint8_t(r * 2 + c); });
}

// The first boundary pixel in row order that is strictly nearer than any
// found before, over the square of side 2 reach about each.
void SearchSquares(int32_t w, int32_t h, const std::vector<uint8_t>& boundary, int32_t reach,
                   std::vector<float>& distance, std::vector<int16_t>& offsets) {
  for (int32_t by = 0; by < h; ++by) {
    for (int32_t bx = 0; bx < w; ++bx) {
      if (boundary[size_t(by) * w + bx] == 0) continue;
      for (int32_t py = std::max(0, by - reach); py < std::min(h, by + reach); ++py) {
        for (int32_t px = std::max(0, bx - reach); px < std::min(w, bx + reach); ++px) {
          const float d = float(std::sqrt(double((px - bx) * (px - bx) + (py - by) * (py - by))));
          const size_t at = size_t(py) * w + px;
          if (d < distance[at]) {
            distance[at] = d;
            offsets[2 * at] = int16_t(bx - px);
            offsets[2 * at + 1] = int16_t(py - by);
          }
        }
      }
    }
  }
}

TEST_F(BevelTest, TheDistanceMapFindsThePixelTheSquareSearchFinds) {
  // Scattered boundaries of every density: ties abound and each must go to
  // the first boundary pixel in row order.
  std::mt19937 random(7);
  for (int trial = 0; trial < 120; ++trial) {
    const int32_t w = 1 + int32_t(random() % 50), h = 1 + int32_t(random() % 50);
    const int32_t reach = 1 + int32_t(random() % 100), density = 1 + int32_t(random() % 30);
    std::vector<uint8_t> boundary(size_t(w) * h);
    for (uint8_t& b : boundary) b = int32_t(random() % 100) < density ? 1 : 0;
    std::vector<float> want(boundary.size(), float(reach)), got = want;
    std::vector<int16_t> wantOffsets(2 * boundary.size()), gotOffsets = wantOffsets;
    SearchSquares(w, h, boundary, reach, want, wantOffsets);
    ASSERT_TRUE(NearestBoundary(w, h, boundary.data(), reach, got.data(), gotOffsets.data()));
    ASSERT_EQ(got, want) << trial;
    ASSERT_EQ(gotOffsets, wantOffsets) << trial;
  }
}

TEST(BevelLightTest, ThePictureReadsWidthAndDirection) {
  const Rect16 item{0, 0, 58, 58};  // the circle read: radius 26 about (29, 29)
  struct Case {
    Point16 point;
    int32_t width, direction;
  } cases[] = {
      {{29, 29}, 1, 0},     // the centre: at least 1
      {{29, 55}, 50, 0},    // the rim on the right
      {{3, 29}, 50, 89},    // straight above: the turn is taken as 6.28
      {{29, 3}, 50, 179},   // on the left
      {{55, 29}, 50, 271},  // below
      {{29, 32}, 5, 0},
  };
  for (const Case& c : cases) {
    const BevelLightValue v = BevelLightValueAt(item, c.point);
    EXPECT_EQ(v.width, c.width) << c.point.v << "," << c.point.h;
    EXPECT_EQ(v.direction, c.direction) << c.point.v << "," << c.point.h;
  }
  // Drawn inside the circle inset by 8 (radius 21): -7 the centre, 50 its rim.
  EXPECT_EQ(BevelLightPoint(item, -7, 0).x, 29);
  EXPECT_EQ(BevelLightPoint(item, 50, 0).x, 50);
  EXPECT_EQ(BevelLightPoint(item, 50, 90).y, 8);
}

}  // namespace
}  // namespace lm::pixelfx
