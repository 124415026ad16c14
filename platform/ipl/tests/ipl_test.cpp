// The stand-in convolution: the separable passes against a direct sum with
// replicated edges, and the requests it does not serve.
#include <gtest/gtest.h>

#include <algorithm>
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
