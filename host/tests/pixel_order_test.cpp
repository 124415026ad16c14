// The trade of each three-byte pixel's outer bytes, against a byte-by-byte
// reference, for rows shorter and longer than the vector steps, in place and
// into a row of its own.
#include "sdk/pixel_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace pixel_order_test {

TEST(PixelOrder, SwapsTheOuterBytesOfEveryPixel) {
  for (const size_t pixels : {0, 1, 4, 5, 6, 10, 11, 21, 22, 4000}) {
    SCOPED_TRACE(pixels);
    std::vector<uint8_t> row(3 * pixels + 1);
    for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 37 + 11);
    std::vector<uint8_t> expected = row;
    for (size_t x = 0; x < pixels; ++x) std::swap(expected[3 * x], expected[3 * x + 2]);
    // The byte past the row is never written.
    std::vector<uint8_t> out(row.size(), 0xA5);
    lm::SwapOuterBytes(row.data(), out.data(), pixels);
    EXPECT_TRUE(std::equal(out.begin(), out.end() - 1, expected.begin()));
    EXPECT_EQ(out.back(), 0xA5);
    lm::SwapOuterBytes(row.data(), row.data(), pixels);
    EXPECT_EQ(row, expected);
  }
}

}  // namespace pixel_order_test
