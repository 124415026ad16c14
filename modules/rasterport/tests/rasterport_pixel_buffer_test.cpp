// The export preview's off-screen pixels: the checkerboard's grid, buffers
// of other modes left alone, and the pixel-area description with its mask.
#include <gtest/gtest.h>

#include <vector>

#include "host_testing/module_host.h"
#include "preview_pixel_buffer.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

class PixelBufferTest : public ::testing::Test {
 public:
  PixelBufferTest() {
    modules.Start({"rasterport"});
    ModuleHostProcs = &modules.host().procs();
  }
  ~PixelBufferTest() override { ModuleHostProcs = nullptr; }
  lm::testing::ModuleHost modules;
};

TEST_F(PixelBufferTest, TheCheckerboardKeepsItsGrid) {
  PixelBuffer buffer;
  ASSERT_EQ(buffer.Allocate({0, 0, 16, 16}, kModeRGB), 0);
  const PixelMap& map = buffer.map();
  EXPECT_EQ((std::vector<int32_t>{map.version, map.rowBytes, map.colBytes, map.planeBytes}),
            (std::vector<int32_t>{1, 16, 1, 256}));
  auto* base = static_cast<uint8_t*>(map.baseAddr);
  std::fill(base, base + 3 * 256, uint8_t(7));
  buffer.FillCheckerboard({0, 0, 16, 16}, 255, 224);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (int p = 0; p < 3; ++p)
        ASSERT_EQ(base[p * 256 + y * 16 + x], (x < 8) == (y < 8) ? 224 : 255) << x << "," << y << "," << p;
  // A part starting at (3, 5) lays the same squares and nothing outside.
  std::fill(base, base + 3 * 256, uint8_t(7));
  buffer.FillCheckerboard({5, 3, 30, 30}, 255, 224);
  EXPECT_EQ(base[4 * 16 + 3], 7);    // above the part
  EXPECT_EQ(base[5 * 16 + 2], 7);    // left of it
  EXPECT_EQ(base[5 * 16 + 3], 224);  // square (0, 0)
  EXPECT_EQ(base[5 * 16 + 9], 255);  // square (1, 0)
  EXPECT_EQ(base[9 * 16 + 9], 224);  // square (1, 1)

  // A buffer of another mode is left as it was.
  PixelBuffer grey;
  ASSERT_EQ(grey.Allocate({0, 0, 4, 4}, kModeGray), 0);
  auto* g = static_cast<uint8_t*>(grey.map().baseAddr);
  std::fill(g, g + 16, uint8_t(9));
  grey.FillCheckerboard({0, 0, 4, 4}, 255, 224);
  EXPECT_EQ(std::vector<uint8_t>(g, g + 16), std::vector<uint8_t>(16, 9));
  // An empty rectangle is refused and the buffer kept.
  EXPECT_NE(grey.Allocate({0, 0, 0, 4}, kModeGray), 0);
  EXPECT_EQ(grey.map().baseAddr, g);
}

TEST_F(PixelBufferTest, TheDescriptionPointsAtTheMaskPlane) {
  PixelBuffer buffer;
  ASSERT_EQ(buffer.Allocate({2, 3, 12, 23}, kModeRGB), 0);
  PixelMapDesc desc;
  const int32_t mask = 1, none = 0;
  desc.InitFromImage(buffer.map(), &mask);
  EXPECT_EQ(desc.hasMask, 1);
  EXPECT_EQ(desc.maskBaseAddr, static_cast<uint8_t*>(buffer.map().baseAddr) + 3 * 200);
  EXPECT_EQ(
      (std::vector<int32_t>{desc.imageMode, desc.rowBytes, desc.planeBytes, desc.maskRowBytes, desc.maskColBytes}),
      (std::vector<int32_t>{kModeRGB, 20, 200, 20, 1}));
  desc.InitFromImage(buffer.map(), &none);
  EXPECT_EQ(desc.hasMask, 0);
}

}  // namespace
}  // namespace lm::rasterport
