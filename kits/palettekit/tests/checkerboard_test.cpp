#include "palettekit/checkerboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "palettekit_host.h"
#include "sdk/fixed.h"

namespace lm::palettekit {
namespace {

// An offscreen buffer over `bounds` (whole pixels) of `depth` bits, all 0.
class Buffer {
 public:
  Buffer(const Rect32& bounds, int32_t depth) {
    const FixedRect fixed{IntToFixed(bounds.top), IntToFixed(bounds.left), IntToFixed(bounds.bottom),
                          IntToFixed(bounds.right)};
    EXPECT_EQ(Host().NewOffscreen(&fixed, &offscreen_, 0, depth), 0);
    map_ = Host().GetOffscreenPixMap(offscreen_);
  }
  ~Buffer() { Host().DisposeOffscreen(offscreen_); }
  Offscreen* offscreen() const { return offscreen_; }
  // Byte `b` of the pixel at (row, column) counted from the map's corner.
  uint8_t At(int32_t row, int32_t column, int32_t b = 0) const {
    return Host().GetPixMapBaseAddress(
        map_)[row * Host().GetPixMapRowBytes(map_) + column * Host().GetPixMapDepth(map_) / 8 + b];
  }
  std::vector<uint8_t> Bytes() const {
    const uint8_t* base = Host().GetPixMapBaseAddress(map_);
    return {base, base + size_t(Host().GetPixMapRowBytes(map_)) * size_t(Host().GetPixMapHeight(map_))};
  }

 private:
  Offscreen* offscreen_ = nullptr;
  OffscreenPixMap* map_ = nullptr;
};

TEST(TransparencyCheckerboard, SquaresStartDarkAtTheRectanglesCornerAndEveryByteOfAPixelTakesTheLevel) {
  OnHost on;
  Buffer buffer({0, 0, 32, 32}, 32);
  const Rect16 rect{5, 5, 30, 30};
  DrawTransparencyCheckerboard(buffer.offscreen(), &rect);
  struct {
    int32_t row, column;
    uint8_t level;
  } const cases[] = {{5, 5, 212},   {12, 12, 212}, {5, 13, 255}, {13, 5, 255}, {13, 13, 212},
                     {29, 29, 212}, {4, 5, 0},     {5, 4, 0},    {30, 10, 0},  {10, 30, 0}};
  for (const auto& c : cases) {
    for (int32_t b = 0; b < 4; ++b) EXPECT_EQ(buffer.At(c.row, c.column, b), c.level) << c.row << ", " << c.column;
  }
}

TEST(TransparencyCheckerboard, ThreeBytePixelsLeaveTheRowPaddingAlone) {
  OnHost on;
  Buffer buffer({0, 0, 2, 5}, 24);  // rows of 15 bytes padded to 16
  DrawTransparencyCheckerboard(buffer.offscreen(), nullptr);
  const std::vector<uint8_t> bytes = buffer.Bytes();
  ASSERT_EQ(bytes.size(), 32u);
  for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], i % 16 == 15 ? 0 : 212) << i;
}

TEST(TransparencyCheckerboard, AMapAwayFromTheOriginIsAddressedInItsOwnCoordinates) {
  OnHost on;
  Buffer whole({10, 20, 20, 40}, 8);
  DrawTransparencyCheckerboard(whole.offscreen(), nullptr);
  EXPECT_EQ(whole.At(0, 0), 212);
  EXPECT_EQ(whole.At(0, 8), 255);
  EXPECT_EQ(whole.At(9, 15), 212);
  EXPECT_EQ(whole.At(9, 19), 255);

  Buffer part({10, 20, 20, 40}, 8);
  const Rect16 rect{12, 22, 14, 24};
  DrawTransparencyCheckerboard(part.offscreen(), &rect);
  EXPECT_EQ(part.At(2, 2), 212);
  EXPECT_EQ(part.At(3, 3), 212);
  EXPECT_EQ(part.At(1, 1), 0);
  EXPECT_EQ(part.At(4, 4), 0);
}

TEST(TransparencyCheckerboard, RectanglesOutsideTheMapAndPartialBytePixelsDrawNothing) {
  OnHost on;
  struct {
    Rect32 bounds;
    int32_t depth;
    Rect16 rect;
  } const cases[] = {
      {{0, 0, 16, 16}, 32, {0, 0, 17, 8}},   // taller than the map
      {{0, 0, 16, 16}, 32, {8, 8, 20, 12}},  // runs past the bottom
      {{0, 0, 16, 16}, 32, {-1, 0, 4, 4}},   // starts above it
      {{10, 10, 20, 20}, 8, {0, 0, 5, 5}},   // inside the size, outside the bounds
      {{0, 0, 16, 16}, 32, {4, 4, 4, 8}},    // empty
      {{0, 0, 16, 16}, 1, {0, 0, 8, 8}},     // pixels of one bit
  };
  for (const auto& c : cases) {
    Buffer buffer(c.bounds, c.depth);
    const std::vector<uint8_t> before = buffer.Bytes();
    DrawTransparencyCheckerboard(buffer.offscreen(), &c.rect);
    EXPECT_EQ(buffer.Bytes(), before) << c.rect.top << ", " << c.rect.left << ", " << c.rect.bottom << ", "
                                      << c.rect.right;
  }
  DrawTransparencyCheckerboard(nullptr, nullptr);
}

}  // namespace
}  // namespace lm::palettekit
