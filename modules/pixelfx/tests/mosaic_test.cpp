// Mosaic, which the module carries without offering it: the host runs its
// entry in place of the module's answer. Square tiles of 7 on 14 x 14, the
// tile whose centre lies outside the image, anti-aliased edges over what
// lies under them, and the id the module leaves unanswered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "../filter_settings.h"
#include "../filters.h"
#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kMosaic = 18254;

// Every pixel its own grey level.
uint8_t Distinct(int, int r, int c) { return uint8_t(r * 14 + c + 20); }

class MosaicTest : public PixelfxTest {
 protected:
  // The entry is this test's own copy of the module's code: it reaches the
  // host through the module's globals.
  MosaicTest() {
    ModuleHostProcs = &host().procs();
    ModuleHostGlobals = &host().globals();
  }
  ~MosaicTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  // Stored settings the run loads: size, shape, anti-alias.
  void Store(double size, int32_t shape, int32_t antiAlias) {
    uint8_t block[48] = {};
    std::memcpy(block + 16, &size, 8);
    std::memcpy(block + 24, &shape, 4);
    std::memcpy(block + 28, &antiAlias, 4);
    ASSERT_EQ(SaveFilterSettings(kMosaic, 256, block, sizeof block), 0);
  }
  std::vector<uint8_t> Render(ImageDoc& image) {
    host::FilterRunOptions options;
    options.entry = &MosaicEntry;
    EXPECT_EQ(Run(kMosaic, image, options).result, 0);
    return Plane(image, 0);
  }
};

TEST_F(MosaicTest, TheModuleOffersNoEntryForIt) {
  EXPECT_EQ(FilterEntryFor(kMosaic), nullptr);
  ImageDoc& image = NewImage(kModeGray, 14, 14, false, Distinct);
  EXPECT_NE(Run(kMosaic, image).result, 0);
  EXPECT_EQ(Plane(image, 0), Plane(NewImage(kModeGray, 14, 14, false, Distinct), 0));
}

TEST_F(MosaicTest, SquareTilesOfSevenCoverFourteenByFourteenInNineTiles) {
  Store(7.0, 0, 0);
  ImageDoc& image = NewImage(kModeGray, 14, 14, false, Distinct);
  const std::vector<uint8_t> out = Render(image);
  // Grid points at -3.5, 3.5, 10.5 and 17.5: tile centres at 0, 7 and 14,
  // the last outside the image and so read at 13.
  const int centre[] = {0, 7, 13};
  std::set<uint8_t> colours;
  for (int tr = 0; tr < 3; ++tr)
    for (int tc = 0; tc < 3; ++tc) colours.insert(Distinct(0, centre[tr], centre[tc]));
  // Every pixel lies in a tile: each holds one of the nine tiles' colours.
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(colours.count(out[i]), 1u) << i;
  EXPECT_EQ(std::set<uint8_t>(out.begin(), out.end()), colours);
  // The middle tile spans 3.5..10.5: its vertices fall on columns and rows
  // 3 and 10, the tiles to its right and below drawing over its last ones.
  for (int r = 0; r < 14; ++r) {
    for (int c = 0; c < 14; ++c) {
      const bool middle = r >= 3 && r < 10 && c >= 3 && c < 10;
      EXPECT_EQ(out[size_t(r * 14 + c)] == Distinct(0, 7, 7), middle) << r << ", " << c;
    }
  }
  EXPECT_EQ(out[13 * 14 + 13], Distinct(0, 13, 13));
}

TEST_F(MosaicTest, SmoothedEdgesBlendOverWhatLiesUnder) {
  Store(7.0, 0, 1);
  ImageDoc& image = NewImage(kModeGray, 14, 14, false, Distinct);
  const std::vector<uint8_t> out = Render(image);
  auto blend = [](double colour, double alpha, double under) {
    return uint8_t(std::trunc(colour * alpha + (1.0 - alpha) * under));
  };
  // Pixel (5, 3) holds the edge at 3.5: the tile to its left ends inside
  // it and leaves it; the middle tile covers half of it over the image.
  EXPECT_EQ(out[5 * 14 + 3], blend(Distinct(0, 7, 7), 0.5, Distinct(0, 5, 3)));
  // Where the middle tile and the one below it meet on row 10, the lower
  // tile's half lies over the image too; a corner pixel gets a quarter.
  EXPECT_EQ(out[10 * 14 + 5], blend(Distinct(0, 13, 7), 0.5, Distinct(0, 10, 5)));
  EXPECT_EQ(out[3 * 14 + 3], blend(Distinct(0, 7, 7), 0.25, Distinct(0, 3, 3)));
  // Inside a tile nothing blends.
  EXPECT_EQ(out[6 * 14 + 6], Distinct(0, 7, 7));
}

TEST_F(MosaicTest, HexagonsCoverTheImage) {
  Store(9.0, 1, 0);
  ImageDoc& image = NewImage(kModeGray, 40, 30, false, [](int, int r, int c) { return uint8_t(r * 6 + c % 6); });
  ImageDoc& original = NewImage(kModeGray, 40, 30, false, [](int, int r, int c) { return uint8_t(r * 6 + c % 6); });
  const std::vector<uint8_t> out = Render(image);
  const std::vector<uint8_t> in = Plane(original, 0);
  // Flat tiles: far fewer levels than the image has.
  EXPECT_LT(std::set<uint8_t>(out.begin(), out.end()).size(), std::set<uint8_t>(in.begin(), in.end()).size() / 4);
}

}  // namespace
}  // namespace lm::pixelfx
