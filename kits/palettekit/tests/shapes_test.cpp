#include "palettekit/shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace lm::palettekit;

TEST(ShapesTest, RectanglesMoveResizeAndScale) {
  const lm::Rect16 r{10, 20, 40, 70};  // top, left, bottom, right
  EXPECT_EQ(MoveRect16To(r, 5, 6), (lm::Rect16{6, 5, 36, 55}));
  EXPECT_EQ(OffsetRect16(r, 3, -4), (lm::Rect16{6, 23, 36, 73}));
  EXPECT_EQ(SetRect16Width(r, 7), (lm::Rect16{10, 20, 40, 27}));
  EXPECT_EQ(SetRect16Height(r, 7), (lm::Rect16{10, 20, 17, 70}));
  EXPECT_EQ(Rect16Width(r), 50);
  EXPECT_EQ(Rect16Height(r), 30);
  EXPECT_EQ(MoveRectTo({-5, -5, 5, 15}, 100, 200), (Rect32Tlbr{200, 100, 210, 120}));
  // Half the width, one and a half times the height.
  EXPECT_EQ(ScaleRectSize({10, 20, 30, 60}, 0x8000, 0x18000), (Rect32Tlbr{10, 20, 40, 40}));
  EXPECT_EQ(MakeRectFromPoints({-1, 2}, {3, 4}), (WinRect{2, -1, 4, 3}));
  const lm::Point16 a{0, 0}, b{10, 20};
  EXPECT_TRUE(PointInRect16(a, b, {10, 20}));  // edges count
  EXPECT_TRUE(PointInRect16(a, b, {0, 0}));
  EXPECT_FALSE(PointInRect16(a, b, {11, 5}));
  EXPECT_FALSE(PointInRect16(a, b, {5, -1}));
}

TEST(ShapesTest, TextSearchFoldsCaseAsAsked) {
  struct Case {
    const char* pattern;
    const char* text;
    bool keepCase, whole, found;
  };
  const Case cases[] = {
      {"lo w", "Hello World", false, false, true},
      {"LO W", "Hello World", true, false, true},
      {"lo w", "Hello World", true, false, false},  // the text is upper-cased, the pattern kept
      {"hello world", "Hello World", false, true, true},
      {"hello", "Hello World", false, true, false},
      {"", "anything", false, false, false},
      {"longer than", "short", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindTextInText(c.pattern, c.text, c.keepCase, c.whole), c.found) << c.pattern << " in " << c.text;
  }
}

TEST(ShapesTest, CheckerboardSquaresFollowTheirOwnCoordinates) {
  // A rectangle that starts inside a square: the squares stay where the
  // pixels' own coordinates put them, and masked pixels keep their bytes.
  const Rect32Tlbr rect{4, 6, 12, 18};
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  std::vector<uint8_t> pixels(size_t(width * height), 7), mask(pixels.size(), 0);
  mask[1] = 1;
  FillCheckerboard(rect, pixels.data(), mask.data(), width, 1, 2);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t got = pixels[size_t(y * width + x)];
      if (y == 0 && x == 1) {
        EXPECT_EQ(got, 7);
        continue;
      }
      const int32_t gx = rect.left + x, gy = rect.top + y;
      EXPECT_EQ(got, (gx / 8 + gy / 8) % 2 == 0 ? 2 : 1) << gx << "," << gy;
    }
  }
}

}  // namespace
