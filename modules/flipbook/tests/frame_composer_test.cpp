// Composing frames of GIFs made here with giflib's writer where ImageMagick
// would not make them: frames beyond the screen, no frame at all, and a long
// run of frames.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <vector>

#include "frame_composer.h"
#include "gif_reading.h"
#include "sdk/animated_gif_data.h"
#include "stored_gif_frames.h"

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
  FrameComposer composer(data, StoredGifFrames(data));
  FramePicture picture;
  ASSERT_TRUE(composer.Compose(2, &picture));
  ASSERT_EQ(picture.rgba.size(), 40u * 30 * 4);
  const auto at = [&](int x, int y) { return &picture.rgba[(size_t(y) * 40 + x) * 4]; };
  EXPECT_EQ(at(10, 10)[0], 255);  // red, under the second frame's reach
  EXPECT_EQ(at(35, 25)[2], 255);  // blue where the second frame lies on the screen
  EXPECT_EQ(at(35, 25)[0], 0);
  EXPECT_FALSE(composer.Compose(3, &picture));
}

// Frames of one colour each, given by a source as frame objects give them;
// the entries say where they lie and how they go.
struct Plain {
  AnimatedGifFrame entry;
  uint8_t rgba[4];
};
std::vector<uint8_t> Data(int width, int height, const std::vector<Plain>& frames) {
  std::vector<uint8_t> block(kAnimatedGifHeaderSize + kAnimatedGifEntrySize * frames.size());
  AnimatedGifData data(block);
  data.SetWord(kAnimatedGifWidthWord, uint32_t(width));
  data.SetWord(kAnimatedGifHeightWord, uint32_t(height));
  data.SetWord(kAnimatedGifCountWord, uint32_t(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i)
    AnimatedGifData::StoreFrame(block.data() + kAnimatedGifHeaderSize + kAnimatedGifEntrySize * i, frames[i].entry);
  return block;
}
FrameSource PlainFrames(const std::vector<Plain>& frames, std::vector<uint32_t>* asked) {
  return [frames, asked](uint32_t i, FramePixels* out) {
    asked->push_back(i);
    if (i > frames.size() || frames[i - 1].rgba[3] == 7) return false;  // alpha 7: the object has no image
    const AnimatedGifFrame& e = frames[i - 1].entry;
    out->width = e.width, out->height = e.height;
    out->rgba.clear();
    for (int p = 0; p < e.width * e.height; ++p)
      out->rgba.insert(out->rgba.end(), frames[i - 1].rgba, frames[i - 1].rgba + 4);
    return true;
  };
}

TEST(FrameComposer, EachDisposalLeavesWhatViewersShow) {
  // A 4 x 1 canvas: red kept over all; green over x 1..2 then restored to
  // the previous (red); blue over x 2..3 then cleared; half-covering white
  // over x 0; then frame 5 at x 3 alone.
  const std::vector<Plain> frames = {{{0, 0, 4, 1, 0, kAnimatedGifKeep, 0}, {255, 0, 0, 255}},
                                     {{1, 0, 2, 1, 0, kAnimatedGifRestorePrevious, 0}, {0, 255, 0, 255}},
                                     {{2, 0, 2, 1, 0, kAnimatedGifRestoreBackground, 0}, {0, 0, 255, 255}},
                                     {{0, 0, 1, 1, 0, 0, 0}, {255, 255, 255, 128}},
                                     {{3, 0, 1, 1, 0, 0, 0}, {9, 9, 9, 0}}};
  std::vector<uint8_t> block = Data(4, 1, frames);
  const AnimatedGifData data(block);
  std::vector<uint32_t> asked;
  FrameComposer composer(data, PlainFrames(frames, &asked));
  FramePicture picture;
  const std::vector<std::vector<uint8_t>> expected = {{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255},
                                                      {255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255},
                                                      {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255},
                                                      {255, 128, 128, 255, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0},
                                                      {255, 128, 128, 255, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}};
  for (uint32_t n = 1; n <= 5; ++n) {
    ASSERT_TRUE(composer.Compose(n, &picture)) << n;
    EXPECT_EQ(picture.rgba, expected[n - 1]) << "frame " << n;
  }
  // Forward, each frame's picture was asked for once; going back starts at 1.
  EXPECT_EQ(asked, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  ASSERT_TRUE(composer.Compose(3, &picture));
  EXPECT_EQ(picture.rgba, expected[2]);
}

TEST(FrameComposer, AFrameWithoutItsPictureStopsTheFramesAfterIt) {
  std::vector<Plain> frames = {{{0, 0, 2, 1, 0, kAnimatedGifKeep, 0}, {255, 0, 0, 255}},
                               {{0, 0, 1, 1, 0, kAnimatedGifKeep, 0}, {0, 0, 0, 7}},
                               {{1, 0, 1, 1, 0, kAnimatedGifKeep, 0}, {0, 0, 255, 255}}};
  std::vector<uint8_t> block = Data(2, 1, frames);
  const AnimatedGifData data(block);
  std::vector<uint32_t> asked;
  FrameComposer composer(data, PlainFrames(frames, &asked));
  FramePicture picture;
  EXPECT_TRUE(composer.Compose(1, &picture));
  EXPECT_FALSE(composer.Compose(2, &picture));
  EXPECT_FALSE(composer.Compose(3, &picture));
  // After a failure the next frame is composed from frame 1 again.
  EXPECT_EQ(asked, (std::vector<uint32_t>{1, 2, 1, 2}));
  EXPECT_FALSE(composer.Compose(0, &picture));
  EXPECT_FALSE(composer.Compose(4, &picture));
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
  FrameComposer composer(data, StoredGifFrames(data));
  FramePicture picture;
  for (uint32_t n = 1; n <= 20000; ++n) ASSERT_TRUE(composer.Compose(n, &picture)) << n;
  // Frame 19999 (from 0) of colour 3 at (7, 7); the one before it stays at (6, 7).
  EXPECT_EQ(picture.rgba[(7 * 8 + 7) * 4 + 1], 255);
  EXPECT_EQ(picture.rgba[(7 * 8 + 6) * 4 + 2], 255);
}

}  // namespace
}  // namespace lm::flipbook
