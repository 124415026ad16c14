// Indexed rows through a word table: every pixel against a plain lookup, on
// maps whose rows repeat, share one row (no row bytes), have widths that are
// not a multiple of four and outputs that start off alignment or are large
// enough to be streamed; and the RGBA rows of an indexed map with a mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/index_pixels.h"
#include "host/render.h"
#include "sdk/sdk.h"

namespace {

struct MapCase {
  const char* name;
  int32_t width, height;
  int32_t indexRowBytes;  // 0: every row is the first
  int32_t repeatEvery;    // rows come in runs of this many equal rows
  size_t outOffset;       // bytes before the first pixel of the output
  int32_t outPadding;     // bytes after each output row
};

TEST(IndexPixels, RowsMatchAPlainLookup) {
  const MapCase cases[] = {
      {"distinct rows", 13, 7, 16, 1, 0, 0},
      {"runs of equal rows", 37, 20, 37, 4, 0, 12},
      {"one shared row", 9, 5, 0, 1, 0, 0},
      {"one shared row narrower than a wide store", 7, 4, 0, 1, 0, 3},
      {"one shared wide row off alignment", 203, 9, 0, 1, 5, 12},
      {"output off alignment", 22, 6, 22, 2, 3, 5},
      {"streamed, runs of equal rows", 1501, 1500, 1504, 3, 4, 0},
      {"streamed, distinct rows", 2000, 1100, 2000, 1, 0, 8},
  };
  uint32_t words[256];
  for (int i = 0; i < 256; ++i) words[i] = 0x01000193u * uint32_t(i) ^ 0x9E3779B9u;
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t rows = c.indexRowBytes == 0 ? 1 : size_t(c.height);
    std::vector<uint8_t> indices(rows * size_t(std::max(c.indexRowBytes, c.width)));
    for (size_t y = 0; y < rows; ++y)
      for (int32_t x = 0; x < c.width; ++x)
        indices[y * size_t(c.indexRowBytes) + size_t(x)] = uint8_t((y / size_t(c.repeatEvery)) * 31 + size_t(x) * 7);
    const ptrdiff_t outRowBytes = ptrdiff_t(c.width) * 4 + c.outPadding;
    std::vector<uint8_t> out(c.outOffset + size_t(outRowBytes) * size_t(c.height), 0xEE);
    lm::host::IndexRowsToWords(indices.data(), c.indexRowBytes, c.width, c.height, words, out.data() + c.outOffset,
                               outRowBytes);
    int64_t wrong = 0, paddingTouched = 0;
    for (int32_t y = 0; y < c.height; ++y) {
      const uint8_t* row = indices.data() + size_t(y) * size_t(c.indexRowBytes);
      const uint8_t* pixels = out.data() + c.outOffset + size_t(y) * size_t(outRowBytes);
      for (int32_t x = 0; x < c.width; ++x) wrong += std::memcmp(pixels + size_t(x) * 4, &words[row[x]], 4) != 0;
      for (int32_t k = 0; k < c.outPadding; ++k) paddingTouched += pixels[size_t(c.width) * 4 + size_t(k)] != 0xEE;
    }
    for (size_t k = 0; k < c.outOffset; ++k) paddingTouched += out[k] != 0xEE;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(paddingTouched, 0);
  }
}

TEST(IndexPixels, IndexedMapToRgbaTakesTheTableAndTheMask) {
  // Three columns, two rows; entry i is (i, 2i, 255 - i) and the mask's
  // rows are padded.
  std::vector<uint8_t> table(768);
  for (int i = 0; i < 256; ++i)
    table[i] = uint8_t(i), table[256 + i] = uint8_t(2 * i), table[512 + i] = uint8_t(255 - i);
  const uint8_t indices[6] = {0, 10, 200, 200, 10, 0};
  const uint8_t alpha[8] = {255, 128, 0, 9, 1, 2, 3, 9};
  const lm::PixelMapRecord map{1, 0, 0, 2, 3, lm::kModeIndexed, 3, 1, 1, indices, {}};
  const lm::PixelMapRecord mask{1, 0, 0, 2, 3, lm::kModeGray, 4, 1, 1, alpha, {}};
  const std::vector<uint8_t> expected = {0,   0,   255, 255, 10, 20, 245, 128, 200, 144, 55,  0,
                                         200, 144, 55,  1,   10, 20, 245, 2,   0,   0,   255, 3};
  EXPECT_EQ(lm::host::PixelMapToRgba(map, table.data(), &mask), expected);
  // Without a table the index is grey; without a mask every pixel is opaque.
  const std::vector<uint8_t> grey = lm::host::PixelMapToRgba(map, nullptr, nullptr);
  ASSERT_EQ(grey.size(), 24u);
  for (size_t i = 0; i < 6; ++i) {
    const uint8_t want[4] = {indices[i], indices[i], indices[i], 255};
    EXPECT_EQ(std::memcmp(&grey[i * 4], want, 4), 0) << "pixel " << i;
  }
}

TEST(IndexPixels, LabMapsAreDrawnInTheirColours) {
  // Planes of white, black and sRGB's red (L 54, a +81, b +70), not their lightness.
  const uint8_t planes[9] = {255, 0, 138, 128, 128, 209, 128, 128, 198};
  const lm::PixelMapRecord map{1, 0, 0, 1, 3, lm::kModeLab, 3, 1, 3, planes, {}};
  const std::vector<uint8_t> rgba = lm::host::PixelMapToRgba(map, nullptr, nullptr);
  ASSERT_EQ(rgba.size(), 12u);
  EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 8),
            (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 255}));
  EXPECT_GE(rgba[8], 240);
  EXPECT_LE(rgba[9], 20);
  EXPECT_LE(rgba[10], 20);
}

}  // namespace
