// The stored data's checks and byte swapping.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sdk/animated_gif_data.h"

namespace lm::flipbook {
namespace {

// A block of `gif` GIF bytes (any) and `frames` entries, in the host's order.
std::vector<uint8_t> Block(uint32_t gif, const std::vector<AnimatedGifFrame>& frames) {
  std::vector<uint8_t> block(kAnimatedGifHeaderSize + gif + kAnimatedGifEntrySize * frames.size());
  for (size_t i = 0; i < gif; ++i) block[kAnimatedGifHeaderSize + i] = uint8_t(i * 7);
  AnimatedGifData data(block);
  data.SetWord(kAnimatedGifSizeWord, gif);
  data.SetWord(kAnimatedGifWidthWord, 60);
  data.SetWord(kAnimatedGifHeightWord, 40);
  data.SetWord(kAnimatedGifFrameWord, 1);
  data.SetWord(kAnimatedGifCountWord, uint32_t(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i)
    AnimatedGifData::StoreFrame(block.data() + kAnimatedGifHeaderSize + gif + kAnimatedGifEntrySize * i, frames[i]);
  return block;
}

const std::vector<AnimatedGifFrame> kFrames = {{0, 0, 60, 40, 10, kAnimatedGifKeep, 0},
                                               {5, 5, 20, 10, 250, kAnimatedGifRestoreBackground, 0x11223304}};

TEST(AnimatedGifData, SoundOnlyWhenSizesAgreeWithTheBlock) {
  std::vector<uint8_t> block = Block(13, kFrames);
  EXPECT_TRUE(AnimatedGifData(block).Sound());
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
  } cases[] = {{"count one more", 100, 3},
               {"gif size one less", 4, 12},
               {"gif size beyond the block", 4, 0xFFFFFFF0},
               {"an entry of another size", kAnimatedGifHeaderSize + 13 + 28, 24}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = block;
    StoreLE32(bad.data() + c.offset, c.value);
    EXPECT_FALSE(AnimatedGifData(bad).Sound()) << c.what;
  }
  std::vector<uint8_t> shortBlock(50);
  EXPECT_FALSE(AnimatedGifData(shortBlock).Sound());
}

TEST(AnimatedGifData, SwapTurnsEveryFieldAndTwiceGivesTheBlockBack) {
  const std::vector<uint8_t> block = Block(13, kFrames);
  std::vector<uint8_t> swapped = block;
  AnimatedGifData(swapped).Swap(ByteOrder::Little);
  EXPECT_EQ(LoadBE32(swapped.data() + 4), 13u);
  EXPECT_EQ(LoadBE32(swapped.data() + 100), 2u);
  const uint8_t* second = swapped.data() + kAnimatedGifHeaderSize + 13 + 28;
  EXPECT_EQ(LoadBE32(second), 28u);
  EXPECT_EQ(int16_t(LoadBE16(second + 4)), 5);
  EXPECT_EQ(LoadBE32(second + 12), 250u);
  EXPECT_EQ(LoadBE32(second + 20), 0x11223304u);
  // The GIF's bytes are not numbers: they stay.
  EXPECT_EQ(0, std::memcmp(swapped.data() + kAnimatedGifHeaderSize, block.data() + kAnimatedGifHeaderSize, 13));
  AnimatedGifData(swapped).Swap(ByteOrder::Big);
  EXPECT_EQ(swapped, block);
}

TEST(AnimatedGifData, SwapOfACraftedCountStaysInsideTheBlock) {
  // A big-endian block that claims a million frames but holds two: only the
  // two are swapped (ASan sees any write past the block).
  std::vector<uint8_t> block = Block(13, kFrames);
  AnimatedGifData(block).Swap(ByteOrder::Little);
  StoreBE32(block.data() + 100, 1000000);
  std::vector<uint8_t> exact(block);
  AnimatedGifData(exact).Swap(ByteOrder::Big);
  EXPECT_EQ(AnimatedGifData(exact).FrameCount(), 1000000u);
  EXPECT_EQ(AnimatedGifData(exact).Frame(2).delay, 250u);
  // A GIF size beyond the block swaps the header only.
  std::vector<uint8_t> beyond = Block(13, kFrames);
  StoreLE32(beyond.data() + 4, 0x7FFFFFFF);
  AnimatedGifData(beyond).Swap(ByteOrder::Little);
  EXPECT_EQ(LoadBE32(beyond.data() + 4), 0x7FFFFFFFu);
}

}  // namespace
}  // namespace lm::flipbook
