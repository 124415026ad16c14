// The noise, blur and stylize filters on a single pixel and on one-pixel
// strips: each runs to the end without reading outside what the host
// delivered (the sanitizer's part) and leaves a flat image as the filter
// leaves any flat area. A played descriptor with one wrong item changes
// none of their settings.
#include <gmock/gmock.h>

#include "host/messages.h"
#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

TEST_F(PixelfxTest, EveryNewFilterRunsOnOnePixelAndOnStrips) {
  struct Case {
    int32_t id;
    int flatResult;  // what a flat 90 becomes; -1: not one value (noise; Radial Blur's far pixels of a
                     // strip, whose arcs leave it entirely, become 0)
  };
  const Case cases[] = {{16100, -1}, {18248, 90}, {18249, -1}, {18250, 90}, {16420, 128}, {16410, 255}};
  for (const Case& c : cases) {
    for (const auto& [rows, columns] : {std::pair{1, 1}, std::pair{1, 4000}, std::pair{4000, 1}}) {
      ImageDoc& image = NewImage(kModeGray, rows, columns, false, [](int, int, int) { return uint8_t(90); });
      ASSERT_EQ(Run(c.id, image).result, 0) << c.id << " " << rows << " x " << columns;
      if (c.flatResult < 0) continue;
      EXPECT_EQ(Plane(image, 0), std::vector<uint8_t>(size_t(rows * columns), uint8_t(c.flatResult)))
          << c.id << " " << rows << " x " << columns;
    }
  }
}

TEST_F(PixelfxTest, ADescriptorWithAWrongItemChangesNoSetting) {
  struct Case {
    int32_t id;
    std::vector<std::pair<uint32_t, int32_t>> items;  // a good first value, then a wrong key or type
  };
  const Case cases[] = {
      {16100, {{0x8983, 77}, {0x1234, 1}}},  // Add Noise: an unknown key
      {18248, {{0x898E, 33}, {0x1234, 1}}},  // Motion Blur
      {18249, {{0x899F, 33}, {0x1234, 1}}},  // Radial Blur
      {18250, {{0x8995, 33}, {0x1234, 1}}},  // Zoom Blur
      {16420, {{0x89AA, 33}}},               // Emboss: the angle as an integer, not a double
      {16410, {{0x8AC9, 33}, {0x8ACA, 1}}},  // Trace Contour: the edge as an integer, not a boolean
  };
  // Every Add Noise run draws a new seed from the clock into its block; a
  // standing clock draws the same one each time, so the block shows only
  // what the descriptor could change, however long the runs take.
  host().messages().SetClock([] { return uint64_t(1000); });
  for (const Case& c : cases) {
    ImageDoc& image = NewImage(kModeGray, 4, 4, false, [](int, int, int) { return uint8_t(90); });
    ASSERT_EQ(Run(c.id, image).result, 0) << c.id;  // the settings block exists from now on
    const auto* block = static_cast<const uint8_t*>(filters().Parameters({kModuleCode, c.id}));
    const std::vector<uint8_t> before(block, block + 16);
    RunWith(c.id, image, c.items);
    block = static_cast<const uint8_t*>(filters().Parameters({kModuleCode, c.id}));
    EXPECT_EQ(std::vector<uint8_t>(block, block + 16), before) << c.id;
  }
  host().messages().SetClock({});
  // The same first value in a whole descriptor is taken.
  ImageDoc& image = NewImage(kModeGray, 4, 4, false, [](int, int, int) { return uint8_t(90); });
  ASSERT_EQ(RunWith(18248, image,
                    {{0x898E, 33}, {0x898F, 15}, {0x8990, 0}, {0x8991, 0}, {0x8992, 0}, {0x8993, 0}, {0x8994, 0}})
                .result,
            0);
  EXPECT_EQ(static_cast<const int32_t*>(filters().Parameters({kModuleCode, 18248}))[0], 33);
}

}  // namespace
}  // namespace lm::pixelfx
