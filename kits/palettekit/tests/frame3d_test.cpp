#include "palettekit/frame3d.h"

#include <gtest/gtest.h>

#include <vector>

namespace lm::palettekit {
namespace {

TEST(Frame3D, FrameColoursAreClampedNotWrapped) {
  const Rgb face{230, 30, 100};
  const FrameColour light = LightColour(&face), dark = DarkColour(&face);
  ASSERT_TRUE(light.hasRgb);
  EXPECT_EQ(light.rgb, (Rgb{255, 80, 150}));
  EXPECT_EQ(dark.rgb, (Rgb{180, 0, 50}));
  EXPECT_FALSE(LightColour(nullptr).hasRgb);
  EXPECT_EQ(LightColour(nullptr).hostIndex, kHostWhite);
  EXPECT_EQ(DarkColour(nullptr).hostIndex, kHostButtonShadow);
}

TEST(Frame3D, EachPassFillsBottomRightTopLeftWithTheSideColours) {
  struct Strip {
    Rect16 rect;
    bool light;
  };
  std::vector<Strip> strips;
  const Rgb face{100, 100, 100};
  const FrameFill fill = [&](const Rect16& rect, const FrameColour& c) { strips.push_back({rect, c.rgb.r == 150}); };
  Draw3DFrame(Rect16{10, 20, 50, 80}, 0, true, &face, fill);
  EXPECT_TRUE(strips.empty());
  Draw3DFrame(Rect16{10, 20, 50, 80}, 2, true, &face, fill);
  ASSERT_EQ(strips.size(), 8u);
  const Rect16 expected[] = {{49, 20, 50, 80}, {10, 79, 50, 80}, {10, 20, 11, 80}, {10, 20, 50, 21},
                             {48, 21, 49, 80}, {11, 78, 50, 79}, {11, 20, 12, 79}, {10, 21, 49, 22}};
  for (size_t i = 0; i < strips.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(strips[i].rect, expected[i]);
    EXPECT_EQ(strips[i].light, i % 4 < 2);  // inset: bottom and right light
  }
  strips.clear();
  Draw3DFrame(Rect16{10, 20, 50, 80}, 1, false, &face, fill);
  ASSERT_EQ(strips.size(), 4u);
  EXPECT_FALSE(strips[0].light);
  EXPECT_TRUE(strips[2].light);
}

}  // namespace
}  // namespace lm::palettekit
