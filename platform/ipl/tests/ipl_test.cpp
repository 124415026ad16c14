// The stand-in convolution: the separable passes against a direct sum with
// replicated edges, and the requests it does not serve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ipl/ipl.h"

namespace lm::ipl {
namespace {

IplImage* GrayHeader(int32_t width, int32_t height, const IplROI* roi, std::vector<uint8_t>& pixels) {
  IplImage* image = iplCreateImageHeader(1, 0, IPL_DEPTH_8U, "GRAY", "GRAY", IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_TL, 8,
                                         width, height, roi, nullptr, nullptr, nullptr);
  if (image == nullptr) return nullptr;
  image->imageData = image->imageDataOrigin = pixels.data();
  image->widthStep = width;
  image->imageSize = width * height;
  iplSetBorderMode(image, IPL_BORDER_REPLICATE, IPL_SIDE_ALL, 0);
  return image;
}

TEST(IplTest, SeparablePassesShiftSaturateAndReplicateEdges) {
  constexpr int32_t w = 9, h = 7;
  std::vector<uint8_t> in(w * h);
  for (int32_t i = 0; i < w * h; ++i) in[size_t(i)] = uint8_t(i * 37 % 256);
  const std::vector<int32_t> rowTaps = {3, 9, 5}, columnTaps = {-2, 6, 7, 6, -2};
  // The region of interest starts one pixel in, so the kernels read past the left and top edges.
  const IplROI roi{0, 1, 1, 6, 5};
  std::vector<uint8_t> out(6 * 5, 0);
  IplImage* src = GrayHeader(w, h, &roi, in);
  IplImage* dst = GrayHeader(6, 5, nullptr, out);
  ASSERT_NE(src, nullptr);
  ASSERT_NE(dst, nullptr);
  IplConvKernel* rows = iplCreateConvKernel(3, 1, 1, 0, rowTaps.data(), 4);
  IplConvKernel* columns = iplCreateConvKernel(1, 5, 0, 2, columnTaps.data(), 3);
  iplConvolveSep2D(src, dst, rows, columns);
  auto at = [&](int32_t y, int32_t x) {
    return int32_t(in[size_t(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))]);
  };
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      int32_t sum = 0;
      for (int32_t k = 0; k < 5; ++k) {
        int32_t row = 0;
        for (int32_t j = 0; j < 3; ++j) row += rowTaps[size_t(j)] * at(1 + y + k - 2, 1 + x + j - 1);
        sum += columnTaps[size_t(k)] * std::clamp(row >> 4, 0, 255);
      }
      EXPECT_EQ(out[size_t(y * 6 + x)], std::clamp(sum >> 3, 0, 255)) << y << " " << x;
    }
  }
  iplDeleteConvKernel(rows);
  iplDeleteConvKernel(columns);
  iplDeallocate(src, IPL_IMAGE_HEADER);
  iplDeallocate(dst, IPL_IMAGE_HEADER);
}

// Kernels of every shape the passes meet: long symmetric ones with taps of
// a byte (byte dot products) and beyond (folded and multiplied in 16 bits),
// even and asymmetric ones, negative and zero taps, a whole group of four
// zero taps between others, taps beyond 16 bits (summed the plain way),
// outputs wider and narrower than a block of 16 or 32, and reaches far past
// the image's edges.
TEST(IplTest, EveryKernelShapeGivesTheDirectSum) {
  struct Case {
    const char* name;
    std::vector<int32_t> rowTaps, columnTaps;
    int32_t shift;
    int32_t w, h;
    IplROI roi;
  };
  std::vector<int32_t> gaussian(163);
  for (int32_t k = 0; k < 163; ++k) gaussian[size_t(k)] = 81 - std::abs(k - 81);
  std::vector<int32_t> wideTaps(gaussian);
  for (int32_t& tap : wideTaps) tap *= 3;
  const std::vector<Case> cases = {
      {"long symmetric", gaussian, gaussian, 13, 45, 38, {0, 3, 2, 37, 33}},
      {"long symmetric, taps beyond a byte", wideTaps, wideTaps, 15, 70, 40, {0, 5, 1, 61, 38}},
      {"a group of zero taps, wide rows",
       {9, 0, 0, 0, 0, 0, 0, 0, -3, 127},
       {-128, 3, 0, 0, 0, 0, 0, 0, 0, 1, 1},
       1,
       101,
       15,
       {0, 4, 2, 97, 13}},
      {"even and asymmetric", {1, 3, 3, 1}, {-5, 20, 7, -1, 11}, 4, 40, 21, {0, 0, 0, 40, 21}},
      {"zero taps and one tap", {2, 0, 0, 0, 2}, {1}, 2, 19, 17, {0, 1, 1, 17, 16}},
      {"taps beyond 16 bits", {40000, 1, -39000}, {33000, -33000, 33000}, 15, 23, 9, {0, 2, 0, 20, 9}},
      {"saturating both ways", {900, -700, 900}, {-3, 9, -3}, 2, 33, 12, {0, 0, 3, 33, 8}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> in(size_t(c.w * c.h));
    for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t((i * 193 + i / 7 * 61) % 256);
    std::vector<uint8_t> out(size_t(c.roi.width * c.roi.height), 0);
    IplImage* src = GrayHeader(c.w, c.h, &c.roi, in);
    IplImage* dst = GrayHeader(c.roi.width, c.roi.height, nullptr, out);
    ASSERT_NE(src, nullptr) << c.name;
    ASSERT_NE(dst, nullptr) << c.name;
    const auto cols = int32_t(c.rowTaps.size()), rows = int32_t(c.columnTaps.size());
    IplConvKernel* across = iplCreateConvKernel(cols, 1, cols / 2, 0, c.rowTaps.data(), c.shift);
    IplConvKernel* down = iplCreateConvKernel(1, rows, 0, rows / 2, c.columnTaps.data(), c.shift);
    iplConvolveSep2D(src, dst, across, down);
    auto at = [&](int32_t y, int32_t x) {
      return int32_t(in[size_t(std::clamp(y, 0, c.h - 1) * c.w + std::clamp(x, 0, c.w - 1))]);
    };
    // The row pass's results for every row the column pass reads, then the column pass.
    const int32_t reached = c.roi.height + rows - 1;
    std::vector<int32_t> rowPass(size_t(reached * c.roi.width));
    for (int32_t r = 0; r < reached; ++r) {
      for (int32_t x = 0; x < c.roi.width; ++x) {
        int32_t row = 0;
        for (int32_t j = 0; j < cols; ++j)
          row += c.rowTaps[size_t(j)] * at(c.roi.yOffset + r - rows / 2, c.roi.xOffset + x + j - cols / 2);
        rowPass[size_t(r * c.roi.width + x)] = std::clamp(row >> c.shift, 0, 255);
      }
    }
    int32_t wrong = 0;
    for (int32_t y = 0; y < c.roi.height; ++y) {
      for (int32_t x = 0; x < c.roi.width; ++x) {
        int32_t sum = 0;
        for (int32_t k = 0; k < rows; ++k) sum += c.columnTaps[size_t(k)] * rowPass[size_t((y + k) * c.roi.width + x)];
        wrong += out[size_t(y * c.roi.width + x)] != std::clamp(sum >> c.shift, 0, 255);
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
    iplDeleteConvKernel(across);
    iplDeleteConvKernel(down);
    iplDeallocate(src, IPL_IMAGE_HEADER);
    iplDeallocate(dst, IPL_IMAGE_HEADER);
  }
}

TEST(IplTest, RequestsBeyondTheFilterAreNotServed) {
  EXPECT_EQ(iplCreateImageHeader(3, 0, IPL_DEPTH_8U, "RGB", "BGR", 0, 0, 8, 4, 4, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(iplCreateImageHeader(1, 0, 16, "GRAY", "GRAY", 0, 0, 8, 4, 4, nullptr, nullptr, nullptr, nullptr), nullptr);
  const IplROI outside{0, 2, 2, 4, 4};
  EXPECT_EQ(
      iplCreateImageHeader(1, 0, IPL_DEPTH_8U, "GRAY", "GRAY", 0, 0, 8, 4, 4, &outside, nullptr, nullptr, nullptr),
      nullptr);
  const int32_t taps[4] = {1, 1, 1, 1};
  EXPECT_EQ(iplCreateConvKernel(2, 2, 0, 0, taps, 2), nullptr);  // not separable
  EXPECT_EQ(iplCreateConvKernel(3, 1, 3, 0, taps, 2), nullptr);  // anchor outside
  EXPECT_EQ(iplCreateConvKernel(3, 1, 1, 0, nullptr, 2), nullptr);
}

}  // namespace
}  // namespace lm::ipl
