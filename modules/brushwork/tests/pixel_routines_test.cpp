// The coverage operations, matrices, resampler and feather filter.
#include <cmath>
#include <numeric>
#include <vector>

#include "brushwork_fixture.h"
#include "coverage_ops.h"
#include "feather.h"
#include "paint_helpers.h"
#include "paint_matrix.h"

namespace lm::brushwork {
namespace {

TEST(CoverageOps, SmearMovesHalfAPixelEachWay) {
  const uint8_t src[1] = {255};
  uint8_t dst[2][2] = {{0, 0}, {0, 77}};
  SmearRowsAndColumns(0, 0, 1, 1, src, 1, &dst[0][0], 2);
  EXPECT_EQ(dst[0][0], 64);
  EXPECT_EQ(dst[1][0], 64);
  EXPECT_EQ(dst[0][1], 127);  // the row pass's carry; no column pass over it
  EXPECT_EQ(dst[1][1], 77);   // the corner is never written
}

TEST(CoverageOps, RaiseAndAccumulateStayWithinTheirBounds) {
  struct Case {
    uint8_t mask, dst, level, toward;
  } kCases[] = {{255, 0, 200, 200}, {128, 0, 200, 100}, {0, 10, 200, 10}, {255, 220, 200, 220}};
  for (const Case& c : kCases) {
    uint8_t d = c.dst;
    RaiseTowardLevel(1, 1, &c.mask, &d, 1, 1, c.level);
    EXPECT_EQ(d, c.toward) << int(c.mask);
    d = c.dst;
    RaiseToLevel(1, 1, &c.mask, &d, 1, 1, c.level);
    EXPECT_EQ(d, c.mask != 0 && c.dst < c.level ? c.level : c.dst);
  }
  std::vector<uint8_t> mask(256), dst(256);
  for (int i = 0; i < 256; ++i) {
    mask[size_t(i)] = uint8_t(i);
    dst[size_t(i)] = uint8_t(255 - i);
  }
  const std::vector<uint8_t> before = dst;
  AccumulateCoverage(16, 16, mask.data(), dst.data(), 16, 16, 255);
  for (size_t i = 0; i < 256; ++i) {
    EXPECT_GE(dst[i], before[i]);
    if (mask[i] == 0) {
      EXPECT_EQ(dst[i], before[i]);
    }
  }
  EXPECT_EQ(dst[255], 255);  // full mask over nothing left to add
  uint8_t full = 255, low = 100, half = 128;
  AccumulateCoverage(1, 1, &half, &full, 1, 1, 255);
  EXPECT_EQ(full, 255);
  AccumulateCoverage(1, 1, &half, &low, 1, 1, 255);  // 128 x 255 x 155 / 255 / 255
  EXPECT_EQ(low, 177);
}

TEST(CoverageOps, EraseKeepsWhatTheMaskLeaves) {
  const uint8_t src[3] = {200, 200, 255}, mask[3] = {0, 128, 255};
  uint8_t dst[3] = {};
  EraseCoverage(1, 3, src, 3, mask, 3, dst, 3);
  EXPECT_EQ(dst[0], 200);
  EXPECT_EQ(dst[1], 127 * 200 / 255);
  EXPECT_EQ(dst[2], 0);
}

TEST(PaintMatrix, InverseMapsBackAndSingularMatricesAreRefused) {
  const Matrix m = {{2, 0.5, 0, -1, 3, 0, 10, -4, 1}};
  Matrix inverse{}, product{};
  ASSERT_TRUE(InvertMatrix3x3(m, &inverse));
  MultiplyMatrices(m, inverse, &product);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(product.m[i], kIdentityMatrix.m[i], 1e-12) << i;
  double point[2] = {5, 7};
  TransformPointByMatrix(point, m);
  EXPECT_DOUBLE_EQ(point[0], 2 * 5 - 1 * 7 + 10);
  EXPECT_DOUBLE_EQ(point[1], 0.5 * 5 + 3 * 7 - 4);
  TransformPointByMatrix(point, inverse);
  EXPECT_NEAR(point[0], 5, 1e-12);
  EXPECT_NEAR(point[1], 7, 1e-12);

  const Matrix singular = {{1, 2, 0, 2, 4, 0, 3, 5, 1}};
  Matrix untouched = kIdentityMatrix;
  EXPECT_FALSE(InvertMatrix3x3(singular, &untouched));
  EXPECT_EQ(untouched.m[0], 1);
  const Matrix tiny = {{1e-7, 0, 0, 0, 1e-7, 0, 0, 0, 1}};
  EXPECT_FALSE(InvertMatrix3x3(tiny, &untouched));

  const Matrix projective = {{1, 0, 0.5, 0, 1, 0, 0, 0, 1}};
  double p[2] = {2, 3};
  TransformPointByMatrix(p, projective);
  EXPECT_DOUBLE_EQ(p[0], 1.0);  // w = 2
  EXPECT_DOUBLE_EQ(p[1], 1.5);
}

TEST(PaintMatrix, BoundingBoxAndResample) {
  double corners[4][2] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
  const Matrix rotate = {{0, 1, 0, -1, 0, 0, 0, 0, 1}};  // (x, y) -> (-y, x)
  TransformPoints(rotate, 4, corners);
  double box[4];
  BoundingBoxOfPoints(corners, 4, box);
  EXPECT_DOUBLE_EQ(box[0], 0);
  EXPECT_DOUBLE_EQ(box[1], -2);
  EXPECT_DOUBLE_EQ(box[2], 4);
  EXPECT_DOUBLE_EQ(box[3], 0);
  BoundingBoxOfPoints(corners, 0, box);
  EXPECT_EQ(box[0] + box[1] + box[2] + box[3], 0);

  // Doubling a 2 x 2 source: each source pixel fills a 2 x 2 block; a
  // destination beyond the source repeats its edge.
  const uint8_t src[4] = {1, 2, 3, 4};
  const int32_t bounds[4] = {0, 0, 2, 2};
  const Matrix half = {{0.5, 0, 0, 0, 0.5, 0, 0, 0, 1}};
  const double area[4] = {0, 0, 5, 4};
  uint8_t dst[4][5] = {};
  ResampleThroughMatrix(bounds, area, half, src, 2, 1, &dst[0][0], 5, 1);
  const uint8_t expected[4][5] = {{1, 1, 2, 2, 2}, {1, 1, 2, 2, 2}, {3, 3, 4, 4, 4}, {3, 3, 4, 4, 4}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) EXPECT_EQ(dst[r][c], expected[r][c]) << r << "," << c;
  }
  // A mirror reads the source backwards, clamped at its first column.
  const Matrix mirror = {{-1, 0, 0, 0, 1, 0, 1, 0, 1}};
  uint8_t row[2] = {};
  const double line[4] = {0, 0, 2, 1};
  ResampleThroughMatrix(bounds, line, mirror, src, 2, 1, row, 2, 1);
  EXPECT_EQ(row[0], 1);  // x = 0 maps to 1 - 1e-8: column 0
  EXPECT_EQ(row[1], 1);  // x = 1 maps below 0, clamped
}

class FeatherTest : public BrushworkTest {};

TEST_F(FeatherTest, KernelsSumToOneAndAFlatLineStaysFlat) {
  for (const double radius : {1.0, 2.5, 8.0, 40.0}) {
    double kernel[kMaxFeatherTaps];
    int32_t count = 0;
    BuildFeatherKernel(radius, kernel, &count);
    ASSERT_GE(count, 1);
    ASSERT_LT(count, kMaxFeatherTaps);
    double sum = kernel[0];
    for (int32_t i = 1; i < count; ++i) sum += 2 * kernel[i];
    EXPECT_NEAR(sum, 1.0, 1e-12) << radius;
    if (radius == 1.0) {
      EXPECT_LE(count, 4);
    }

    FeatherTable table{};
    ASSERT_EQ(BuildFeatherTable(kernel, count, &table), 0);
    const int32_t n = 300;
    std::vector<uint8_t> flat(size_t(n + 2 * count + 2), 180), out(size_t(n), 0);
    FeatherLine(n, flat.data() + count, 1, out.data(), 1, &table, count);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(out[size_t(i)], 180, 1) << radius << " at " << i;

    // A step is softened symmetrically and keeps its ends.
    std::vector<uint8_t> step(flat.size(), 0);
    for (size_t i = step.size() / 2; i < step.size(); ++i) step[i] = 255;
    FeatherLine(n, step.data() + count, 1, out.data(), 1, &table, count);
    EXPECT_LE(out.front(), 2);
    EXPECT_GE(out.back(), 253);
    for (int32_t i = 1; i < n; ++i) EXPECT_GE(out[size_t(i)] + 1, out[size_t(i - 1)]);
    FreeFeatherTable(&table);
  }
}

}  // namespace
}  // namespace lm::brushwork

namespace lm::brushwork {
namespace {

TEST_F(BrushworkTest, TheTransparencyChannelIsTheOneAfterTheColours) {
  ImageDocService& images = *host().services().imageDoc;
  ImageDoc *plain = nullptr, *masked = nullptr, *bitmap = nullptr;
  ASSERT_EQ(images.NewImageDocEx(kModeRGB, 4, 4, 0, &plain), 0);
  ASSERT_EQ(images.NewImageDocEx(kModeRGB, 4, 4, 1, &masked), 0);
  ASSERT_EQ(images.NewImageDocEx(kModeBitmap, 8, 8, 1, &bitmap), 0);
  EXPECT_EQ(GetTransparencyChannelRef(nullptr), nullptr);
  EXPECT_EQ(GetTransparencyChannelRef(plain), nullptr);
  EXPECT_EQ(GetTransparencyChannelRef(masked), masked->channels[3].channel);
  EXPECT_FALSE(ImageHasTransparency(plain));
  EXPECT_TRUE(ImageHasTransparency(masked));
  EXPECT_FALSE(ImageHasTransparency(bitmap)) << "a bitmap's mask is not a transparency";
  EXPECT_NE(GetTransparencyChannelRef(bitmap), nullptr);
  for (ImageDoc* image : {plain, masked, bitmap}) images.DisposeImageDoc(image);

  int calls = 0;
  const auto count = [](const Rect16&, void* context) { ++*static_cast<int*>(context); };
  for (const Rect16& r : {Rect16{0, 0, 1, 1}, Rect16{0, 0, 0, 5}, Rect16{3, 3, 3, 3}, Rect16{2, 4, 5, 3}})
    CallIfRectNotEmpty(r, count, &calls);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace lm::brushwork
