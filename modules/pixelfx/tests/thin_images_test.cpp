// The noise, blur and stylize filters on a single pixel and on one-pixel
// strips: each runs to the end without reading outside what the host
// delivered (the sanitizer's part) and leaves a flat image as the filter
// leaves any flat area.
#include <gmock/gmock.h>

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

}  // namespace
}  // namespace lm::pixelfx
