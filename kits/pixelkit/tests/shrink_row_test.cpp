// The area-averaging shrink against sums worked out by hand, in place and
// between buffers.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "pixelkit/pixel_rows.h"

namespace lm::pixelkit {
namespace {

TEST(ShrinkRowByAveraging, SplitsStraddlingSamplesByTheirShare) {
  const struct {
    std::vector<uint8_t> in;
    int32_t out;
    std::vector<uint8_t> expected;
  } cases[] = {
      // 3 -> 2: (2 x 0 + 1 x 255) / 3 and (1 x 255 + 2 x 90) / 3.
      {{0, 255, 90}, 2, {85, 145}},
      // Equal counts copy; one output is the truncated mean.
      {{7, 200, 13}, 3, {7, 200, 13}},
      {{255, 254}, 1, {254}},
      // 5 -> 3: weights of 3 each, outputs of 5.
      {{10, 20, 30, 40, 50}, 3, {14, 30, 46}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out(size_t(c.out), 0xEE);
    ShrinkRowByAveraging(int32_t(c.in.size()), c.in.data(), 1, c.out, out.data(), 1);
    EXPECT_EQ(out, c.expected) << c.in.size() << " -> " << c.out;
  }
}

TEST(ShrinkRowByAveraging, ShrinksAColumnInPlaceAndLeavesTheRestAlone) {
  // A 2-wide buffer whose first column 0..8 shrinks to 4 samples down itself.
  std::vector<uint8_t> buffer(18);
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = uint8_t(i % 2 == 0 ? (i / 2) * 30 : 99);
  ShrinkRowByAveraging(9, buffer.data(), 2, 4, buffer.data(), 2);
  // Weights 4 per input, 9 per output: (4 x 0 + 4 x 30 + 1 x 60) / 9 = 20, ...
  const uint8_t expected[4] = {20, 86, 153, 220};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buffer[size_t(i * 2)], expected[i]) << i;
  for (size_t i = 8; i < buffer.size(); i += 2) EXPECT_EQ(buffer[i], (i / 2) * 30) << "past the outputs";
  for (size_t i = 1; i < buffer.size(); i += 2) EXPECT_EQ(buffer[i], 99) << "the other column";
}

TEST(ShrinkRowByAveraging, RefusesToGrowOrToMakeNothing) {
  const uint8_t in[2] = {1, 2};
  uint8_t out[3] = {5, 5, 5};
  ShrinkRowByAveraging(2, in, 1, 3, out, 1);
  ShrinkRowByAveraging(2, in, 1, 0, out, 1);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[2], 5);
}

}  // namespace
}  // namespace lm::pixelkit
