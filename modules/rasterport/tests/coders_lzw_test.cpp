#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "coders/lzw.h"
#include "coders/packbits.h"
#include "coders_gif_oracle.h"
#include "sdk/byte_order.h"

namespace lm::rasterport {
namespace {

using testing::FixturePath;
using testing::ReadFileBytes;

std::vector<uint8_t> Encode(const std::vector<uint8_t>& pixels, uint8_t minimumCodeSize) {
  std::vector<uint8_t> out(LzwGifWorstCaseBytes(uint32_t(pixels.size())));
  uint32_t length = 0;
  EXPECT_EQ(LzwEncodeGif(pixels.data(), int32_t(pixels.size()), out.data(), uint32_t(out.size()), &length,
                         minimumCodeSize, 1, kLzwLsbFirst),
            kLzwOk);
  out.resize(length);
  return out;
}

// Reads the codes of a GIF stream with the widths a GIF reader uses.
std::vector<std::pair<uint16_t, int>> GifCodes(const std::vector<uint8_t>& stream, int minimum) {
  std::vector<std::pair<uint16_t, int>> codes;
  const uint32_t clear = 1u << minimum;
  int width = minimum + 1;
  uint32_t next = clear + 2;
  uint64_t bits = 0;
  for (uint64_t at = 0; at + width <= stream.size() * 8;) {
    uint32_t code = 0;
    for (int k = 0; k < width; ++k, ++at) code |= uint32_t((stream[at / 8] >> (at % 8)) & 1) << k;
    bits = at;
    codes.push_back({uint16_t(code), width});
    if (code == clear + 1) break;
    if (code == clear) {
      width = minimum + 1;
      next = clear + 2;
      continue;
    }
    if (codes.size() > 1 && codes[codes.size() - 2].first != clear && next < 4096) ++next;
    if (next == (1u << width) && width < 12) ++width;
  }
  (void)bits;
  return codes;
}

TEST(LzwGif, OnePixelIsClearPixelEndInThreeBitCodes) {
  // clear 4, pixel 1, end 5, least significant bit first: 9 bits in 2 bytes.
  EXPECT_EQ(Encode({1}, 2), (std::vector<uint8_t>{0x4C, 0x01}));
}

TEST(LzwGif, CodeWidthsGrowWithoutEarlyChangeAndRestartAfterAFullTable) {
  std::mt19937 random(3);
  std::vector<uint8_t> pixels(20000);
  for (auto& p : pixels) p = uint8_t(random());
  const std::vector<uint8_t> stream = Encode(pixels, 8);
  const auto codes = GifCodes(stream, 8);
  ASSERT_GT(codes.size(), 300u);
  EXPECT_EQ(codes[0], std::make_pair(uint16_t(256), 9));
  // Random bytes add one string per code: 255 codes of 9 bits, then 10.
  for (size_t i = 1; i <= 255; ++i) EXPECT_EQ(codes[i].second, 9) << i;
  EXPECT_EQ(codes[256].second, 10);
  int maxWidth = 0;
  size_t clears = 0;
  for (size_t i = 1; i < codes.size(); ++i) {
    maxWidth = std::max(maxWidth, codes[i].second);
    if (codes[i].first == 256) {
      ++clears;
      EXPECT_EQ(codes[i].second, 12);  // the clear after a full table
      EXPECT_EQ(codes[i + 1].second, 9);
    }
  }
  EXPECT_EQ(maxWidth, 12);
  EXPECT_GE(clears, 2u);
  EXPECT_EQ(codes.back().first, 257);

  // And the stream expands back to the pixels.
  std::vector<uint8_t> back(pixels.size());
  EXPECT_EQ(LzwDecode(stream.data(), uint32_t(stream.size()), uint32_t(back.size()), back.data(), 8, 1, kLzwLsbFirst),
            kLzwOk);
  EXPECT_EQ(back, pixels);
}

TEST(LzwGif, EncoderStaysInsideItsBufferAndFailsCleanly) {
  std::vector<uint8_t> pixels(600);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 7) % 13);
  const std::vector<uint8_t> whole = Encode(pixels, 4);
  ASSERT_FALSE(whole.empty());
  for (size_t capacity = 0; capacity < whole.size(); ++capacity) {
    // An exact-size heap area: a write past it is a sanitizer error.
    std::unique_ptr<uint8_t[]> out(new uint8_t[capacity]);
    uint32_t length = 99;
    EXPECT_EQ(
        LzwEncodeGif(pixels.data(), int32_t(pixels.size()), out.get(), uint32_t(capacity), &length, 4, 1, kLzwLsbFirst),
        kLzwNoRoom)
        << capacity;
    EXPECT_EQ(length, 0u);
  }
  std::vector<uint8_t> out(whole.size());
  uint32_t length = 0;
  EXPECT_EQ(LzwEncodeGif(pixels.data(), int32_t(pixels.size()), out.data(), uint32_t(out.size()), &length, 4, 1,
                         kLzwLsbFirst),
            kLzwOk);
  EXPECT_EQ(out, whole);
}

TEST(LzwGif, RejectsIndicesAboveTheCodeSizeAndEmptyInput) {
  std::vector<uint8_t> out(64);
  uint32_t length = 1;
  const uint8_t pixels[] = {0, 4};
  EXPECT_EQ(LzwEncodeGif(pixels, 2, out.data(), 64, &length, 2, 1, kLzwLsbFirst), kLzwBadData);
  EXPECT_EQ(LzwEncodeGif(pixels, 0, out.data(), 64, &length, 2, 1, kLzwLsbFirst), kLzwBadData);
  EXPECT_EQ(length, 0u);
}

// --- TIFF strips made by tiffcp ---------------------------------------------

struct TiffStrips {
  uint32_t width = 0, height = 0, samples = 1, rowsPerStrip = 0, compression = 0;
  std::vector<uint32_t> offsets, counts;
};

// Just enough of a little-endian TIFF directory to find the strips.
TiffStrips ParseStrips(const std::vector<uint8_t>& file) {
  TiffStrips t;
  EXPECT_EQ(file[0], 'I');
  const uint8_t* base = file.data();
  const uint32_t ifd = LoadLE32(base + 4);
  const uint16_t entries = LoadLE16(base + ifd);
  for (uint16_t i = 0; i < entries; ++i) {
    const uint8_t* e = base + ifd + 2 + 12 * i;
    const uint16_t tag = LoadLE16(e), type = LoadLE16(e + 2);
    const uint32_t count = LoadLE32(e + 4);
    auto value = [&](uint32_t k) -> uint32_t {
      const size_t size = type == 3 ? 2 : 4;
      const uint8_t* p = count * size <= 4 ? e + 8 : base + LoadLE32(e + 8);
      return size == 2 ? LoadLE16(p + 2 * k) : LoadLE32(p + 4 * k);
    };
    std::vector<uint32_t> all;
    for (uint32_t k = 0; k < count; ++k) all.push_back(value(k));
    if (tag == 256) t.width = all[0];
    if (tag == 257) t.height = all[0];
    if (tag == 259) t.compression = all[0];
    if (tag == 277) t.samples = all[0];
    if (tag == 278) t.rowsPerStrip = all[0];
    if (tag == 273) t.offsets = all;
    if (tag == 279) t.counts = all;
  }
  return t;
}

std::vector<uint8_t> DecodeTiff(const std::string& name, int32_t* firstError) {
  const std::vector<uint8_t> file = ReadFileBytes(FixturePath(name));
  const TiffStrips t = ParseStrips(file);
  const uint32_t rowBytes = t.width * t.samples;
  std::vector<uint8_t> pixels(size_t(rowBytes) * t.height);
  *firstError = 0;
  for (size_t s = 0; s < t.offsets.size() && !*firstError; ++s) {
    const uint32_t rows = std::min(t.rowsPerStrip, t.height - uint32_t(s) * t.rowsPerStrip);
    uint8_t* dst = pixels.data() + size_t(s) * t.rowsPerStrip * rowBytes;
    // A copy of exactly the strip's bytes: reading past them is a sanitizer error.
    const std::vector<uint8_t> strip(file.begin() + t.offsets[s], file.begin() + t.offsets[s] + t.counts[s]);
    if (t.compression == 5) {
      *firstError = LzwDecodeTiff(strip.data(), uint32_t(strip.size()), rows * rowBytes, dst, 0x88, 1, kLzwMsbFirst);
    } else {
      EXPECT_EQ(t.compression, 32773u);
      const uint8_t* src = strip.data();
      for (uint32_t r = 0; r < rows && !*firstError; ++r)
        *firstError = PackBitsDecodeRow(&src, strip.data() + strip.size(), &dst, int32_t(rowBytes));
      EXPECT_EQ(src, strip.data() + strip.size());
    }
  }
  return pixels;
}

TEST(TiffStrips, DecodeToThePixelsLibtiffReads) {
  for (const char* name : {"photo_lzw.tif", "photo_packbits.tif", "flat_lzw.tif", "flat_packbits.tif"}) {
    SCOPED_TRACE(name);
    int32_t error = 1;
    const std::vector<uint8_t> pixels = DecodeTiff(std::string("tiff/") + name, &error);
    EXPECT_EQ(error, 0);
    const std::string raw = std::string(name).substr(0, std::string(name).find('_')) + ".raw";
    EXPECT_EQ(pixels, ReadFileBytes(FixturePath("tiff/" + raw)));
  }
}

TEST(TiffStrips, LzwFailsCleanlyOnTruncatedOrMislabelledStrips) {
  const std::vector<uint8_t> file = ReadFileBytes(FixturePath("tiff/photo_lzw.tif"));
  const TiffStrips t = ParseStrips(file);
  const uint32_t expected = t.rowsPerStrip * t.width * t.samples;
  const std::vector<uint8_t> strip(file.begin() + t.offsets[0], file.begin() + t.offsets[0] + t.counts[0]);
  std::vector<uint8_t> dst(expected + 16);
  for (uint32_t cut : {0u, 1u, 2u, 100u, uint32_t(strip.size() / 2), uint32_t(strip.size() - 1)}) {
    const std::vector<uint8_t> truncated(strip.begin(), strip.begin() + cut);
    EXPECT_EQ(LzwDecodeTiff(truncated.data(), cut, expected, dst.data(), 0x88, 1, kLzwMsbFirst), kLzwBadData) << cut;
  }
  // More room than the strip fills: fewer bytes than expected.
  EXPECT_EQ(LzwDecodeTiff(strip.data(), uint32_t(strip.size()), expected + 16, dst.data(), 0x88, 1, kLzwMsbFirst),
            kLzwBadData);
  // Less room: the string that does not fit.
  EXPECT_EQ(LzwDecodeTiff(strip.data(), uint32_t(strip.size()), expected / 2, dst.data(), 0x88, 1, kLzwMsbFirst),
            kLzwNoRoom);
  // Garbage: an undefined first code, or any failure, but never a read past the strip.
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> noise(1 + random() % 64);
    for (auto& b : noise) b = uint8_t(random());
    EXPECT_NE(LzwDecodeTiff(noise.data(), uint32_t(noise.size()), expected, dst.data(), 0x88, 1, kLzwMsbFirst), 0);
  }
}

// --- PackBits -----------------------------------------------------------------

TEST(PackBits, RunsLiteralsAndNoOps) {
  struct Case {
    std::vector<uint8_t> src;
    int32_t count;
    std::vector<uint8_t> out;
    size_t consumed;
    int32_t result;
  };
  const Case cases[] = {
      {{0xFE, 0xAA}, 3, {0xAA, 0xAA, 0xAA}, 2, 0},
      {{0x02, 1, 2, 3}, 3, {1, 2, 3}, 4, 0},
      {{0x80, 0x00, 9}, 1, {9}, 3, 0},
      {{0x81, 7}, 128, std::vector<uint8_t>(128, 7), 2, 0},
      // A run past the count is cut; the source still moves past it.
      {{0x03, 1, 2, 3, 4, 0xFF, 5}, 2, {1, 2}, 5, 0},
      {{0xFD, 6, 0x00, 8}, 2, {6, 6}, 2, 0},
      // The source ends first.
      {{0x04, 1, 2}, 5, {}, 1, kPackBitsTruncated},
      {{0xFE}, 3, {}, 1, kPackBitsTruncated},
      {{0x00, 1}, 2, {1}, 2, kPackBitsTruncated},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> src = c.src;  // exact size: no slack to read into
    std::vector<uint8_t> out(size_t(c.count), 0xEE);
    const uint8_t* s = src.data();
    uint8_t* d = out.data();
    EXPECT_EQ(PackBitsDecodeRow(&s, src.data() + src.size(), &d, c.count), c.result);
    EXPECT_EQ(size_t(s - src.data()), c.consumed);
    out.resize(size_t(d - out.data()));
    EXPECT_EQ(out, c.out);
  }
}

}  // namespace
}  // namespace lm::rasterport
