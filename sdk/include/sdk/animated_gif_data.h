// The stored data of an animated GIF object (plug-in objects of type 'AnGf'):
// a 104-byte header, the GIF file's bytes unchanged, then one 28-byte entry
// per frame. The flipbook module writes it; the export writers read it.
// Fields are 32-bit words in the block's byte order (the host's, little-endian
// here) unless said; the swap turns a block of the other order into this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "sdk/byte_order.h"

namespace lm {

inline constexpr uint32_t kAnimatedGifHeaderSize = 104;
inline constexpr uint32_t kAnimatedGifHeaderWords = 26;
inline constexpr uint32_t kAnimatedGifEntrySize = 28;
// Word offsets of the header.
inline constexpr uint32_t kAnimatedGifSourceWord = 0;
inline constexpr uint32_t kAnimatedGifSizeWord = 1;
inline constexpr uint32_t kAnimatedGifWidthWord = 22;
inline constexpr uint32_t kAnimatedGifHeightWord = 23;
inline constexpr uint32_t kAnimatedGifFrameWord = 24;  // the frame shown, from 1
inline constexpr uint32_t kAnimatedGifCountWord = 25;

// Frame flags as the GIF decoder gives them.
inline constexpr uint32_t kAnimatedGifKeep = 0x01;
inline constexpr uint32_t kAnimatedGifRestoreBackground = 0x02;
inline constexpr uint32_t kAnimatedGifRestorePrevious = 0x04;
inline constexpr uint32_t kAnimatedGifTransparent = 0x10;
inline constexpr uint32_t kAnimatedGifDisposalBits = 0x0F;

// One frame entry, unpacked.
struct AnimatedGifFrame {
  int16_t left = 0, top = 0, width = 0, height = 0;  // pixels, in the GIF's coordinates
  uint32_t delay = 0;                                // hundredths of a second
  uint32_t flags = 0;
  uint32_t colour = 0;  // red << 24 | green << 16 | blue << 8 | the transparent index
};

// A view of a block in the host's order. Sound() says whether the sizes agree
// with the block; nothing else may be read from a block that is not sound.
class AnimatedGifData {
 public:
  explicit AnimatedGifData(std::span<uint8_t> block) : block_(block) {}

  uint32_t Word(uint32_t index) const {
    return block_.size() >= 4 * (index + 1) ? LoadLE32(block_.data() + 4 * index) : 0;
  }
  void SetWord(uint32_t index, uint32_t value) {
    if (block_.size() >= 4 * (index + 1)) StoreLE32(block_.data() + 4 * index, value);
  }
  uint32_t GifSize() const { return Word(kAnimatedGifSizeWord); }
  uint32_t Width() const { return Word(kAnimatedGifWidthWord); }
  uint32_t Height() const { return Word(kAnimatedGifHeightWord); }
  uint32_t CurrentFrame() const { return Word(kAnimatedGifFrameWord); }
  uint32_t FrameCount() const { return Word(kAnimatedGifCountWord); }
  void SetCurrentFrame(uint32_t frame) { SetWord(kAnimatedGifFrameWord, frame); }

  // 104 + L + 28 x N is the block's size and every entry says 28.
  bool Sound() const {
    if (block_.size() < kAnimatedGifHeaderSize) return false;
    const uint64_t expected =
        uint64_t(kAnimatedGifHeaderSize) + GifSize() + uint64_t(kAnimatedGifEntrySize) * FrameCount();
    if (expected != block_.size()) return false;
    for (uint32_t i = 1; i <= FrameCount(); ++i)
      if (LoadLE32(EntryAt(i)) != kAnimatedGifEntrySize) return false;
    return true;
  }
  std::span<const uint8_t> Gif() const { return block_.subspan(kAnimatedGifHeaderSize, GifSize()); }
  // Frame i (1..N) of a sound block.
  AnimatedGifFrame Frame(uint32_t i) const {
    const uint8_t* e = EntryAt(i);
    return {int16_t(LoadLE16(e + 4)), int16_t(LoadLE16(e + 6)), int16_t(LoadLE16(e + 8)), int16_t(LoadLE16(e + 10)),
            LoadLE32(e + 12),         LoadLE32(e + 16),         LoadLE32(e + 20)};
  }
  static void StoreFrame(uint8_t* entry, const AnimatedGifFrame& f) {
    StoreLE32(entry, kAnimatedGifEntrySize);
    StoreLE16(entry + 4, uint16_t(f.left)), StoreLE16(entry + 6, uint16_t(f.top));
    StoreLE16(entry + 8, uint16_t(f.width)), StoreLE16(entry + 10, uint16_t(f.height));
    StoreLE32(entry + 12, f.delay), StoreLE32(entry + 16, f.flags), StoreLE32(entry + 20, f.colour);
    StoreLE32(entry + 24, 0);
  }

  // Reverses the byte order of every field: the header's 26 words, then as
  // many frame entries as the header's count names and the block holds
  // (uint32, four int16, four uint32 each). `from` is the order the block is
  // in now, so that the size and count are read right; swapping from one
  // order and then from the other gives the block back.
  void Swap(ByteOrder from) {
    if (block_.size() < kAnimatedGifHeaderSize) return;
    uint8_t* p = block_.data();
    const uint32_t gif = LoadUnsigned<uint32_t>(p + 4 * kAnimatedGifSizeWord, from);
    const uint32_t count = LoadUnsigned<uint32_t>(p + 4 * kAnimatedGifCountWord, from);
    for (uint32_t w = 0; w < kAnimatedGifHeaderWords; ++w) Reverse(p + 4 * w, 4);
    if (gif > block_.size() - kAnimatedGifHeaderSize) return;
    const uint64_t room = (block_.size() - kAnimatedGifHeaderSize - gif) / kAnimatedGifEntrySize;
    const uint64_t entries = count < room ? count : room;
    uint8_t* e = p + kAnimatedGifHeaderSize + gif;
    for (uint64_t i = 0; i < entries; ++i, e += kAnimatedGifEntrySize) {
      Reverse(e, 4);
      for (int s = 0; s < 4; ++s) Reverse(e + 4 + 2 * s, 2);
      for (int w = 0; w < 4; ++w) Reverse(e + 12 + 4 * w, 4);
    }
  }

 private:
  const uint8_t* EntryAt(uint32_t i) const {
    return block_.data() + kAnimatedGifHeaderSize + GifSize() + size_t(kAnimatedGifEntrySize) * (i - 1);
  }
  static void Reverse(uint8_t* p, int n) {
    for (int a = 0, b = n - 1; a < b; ++a, --b) {
      const uint8_t t = p[a];
      p[a] = p[b];
      p[b] = t;
    }
  }

  std::span<uint8_t> block_;
};

}  // namespace lm
