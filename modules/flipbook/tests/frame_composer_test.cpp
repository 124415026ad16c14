// Composing frames of GIFs made here with giflib's writer where ImageMagick
// would not make them: frames beyond the screen, no frame at all, and a long
// run of frames.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <vector>

#include "frame_composer.h"
#include "gif_reading.h"
#include "sdk/animated_gif_data.h"

namespace lm::flipbook {
namespace {

struct Frame {
  int left, top, width, height;
  uint8_t index;
};

int Append(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  return size;
}

// A GIF of a screen of that size, a red/green/blue/white table and the frames.
std::vector<uint8_t> Gif(int width, int height, const std::vector<Frame>& frames) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Append, &error);
  GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifSetGifVersion(gif, true);
  EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 2, 0, map), GIF_OK);
  for (const Frame& f : frames) {
    std::vector<GifByteType> line(size_t(f.width), f.index);
    EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr), GIF_OK);
    for (int y = 0; y < f.height; ++y) EXPECT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
  }
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
  return out;
}

TEST(FrameComposer, FramesBeyondTheScreenAreClippedToIt) {
  std::vector<uint8_t> block;
  ASSERT_EQ(BuildObjectData(Gif(40, 30, {{0, 0, 40, 30, 0}, {30, 20, 50, 50, 2}}), &block), 0);
  const AnimatedGifData data(block);
  FrameComposer composer(data);
  FramePicture picture;
  ASSERT_TRUE(composer.Compose(2, &picture));
  ASSERT_EQ(picture.rgba.size(), 40u * 30 * 4);
  const auto at = [&](int x, int y) { return &picture.rgba[(size_t(y) * 40 + x) * 4]; };
  EXPECT_EQ(at(10, 10)[0], 255);  // red, under the second frame's reach
  EXPECT_EQ(at(35, 25)[2], 255);  // blue where the second frame lies on the screen
  EXPECT_EQ(at(35, 25)[0], 0);
  EXPECT_FALSE(composer.Compose(3, &picture));
}

TEST(FrameComposer, AGifWithoutFramesIsRefused) {
  std::vector<uint8_t> block;
  EXPECT_EQ(BuildObjectData(Gif(40, 30, {}), &block), -32268);
}

TEST(FrameComposer, ALongRunOfFramesComposesInOnePass) {
  std::vector<Frame> frames;
  for (int i = 0; i < 20000; ++i) frames.push_back({i % 8, i / 8 % 8, 1, 1, uint8_t(i % 4)});
  std::vector<uint8_t> block;
  ASSERT_EQ(BuildObjectData(Gif(8, 8, frames), &block), 0);
  const AnimatedGifData data(block);
  ASSERT_EQ(data.FrameCount(), 20000u);
  FrameComposer composer(data);
  FramePicture picture;
  for (uint32_t n = 1; n <= 20000; ++n) ASSERT_TRUE(composer.Compose(n, &picture)) << n;
  // Frame 19999 (from 0) of colour 3 at (7, 7); the one before it stays at (6, 7).
  EXPECT_EQ(picture.rgba[(7 * 8 + 7) * 4 + 1], 255);
  EXPECT_EQ(picture.rgba[(7 * 8 + 6) * 4 + 2], 255);
}

}  // namespace
}  // namespace lm::flipbook
