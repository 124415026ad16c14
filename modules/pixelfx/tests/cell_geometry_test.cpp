// The cell grid and the polygon rasteriser, called directly as the cell
// filters call them, on the stand-in host's memory; coverage beside cairo's
// anti-aliased fill.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "../cell_geometry.h"
#include "host_testing/module_host.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

class CellGeometryTest : public ::testing::Test {
 protected:
  CellGeometryTest() {
    fixture_.Start({});
    ModuleHostProcs = &fixture_.host().procs();
  }
  ~CellGeometryTest() override { ModuleHostProcs = nullptr; }

  // A record whose output is one plane of `rows` x `columns` at `value`,
  // inside a frame of guard bytes that nothing may touch.
  FilterRecord& Output(int16_t rows, int16_t columns, uint8_t value, int32_t planes = 1) {
    rowBytes_ = (columns + 2 * kGuard) * planes;
    pixels_.assign(size_t(rowBytes_) * size_t(rows + 2 * kGuard), kGuardByte);
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < columns * planes; ++c) At(r, c) = value;
    record_ = FilterRecord{};
    record_.imageSize = {rows, columns};
    record_.outRect = {0, 0, rows, columns};
    record_.outLoPlane = 0;
    record_.outHiPlane = int16_t(planes - 1);
    record_.outRowBytes = rowBytes_;
    record_.outData = &At(0, 0);
    rows_ = rows;
    columns_ = columns * planes;
    return record_;
  }
  uint8_t& At(int32_t r, int32_t c) { return pixels_[size_t((r + kGuard) * rowBytes_ + kGuard + c)]; }
  bool GuardsIntact() {
    for (int32_t r = -kGuard; r < rows_ + kGuard; ++r)
      for (int32_t c = -kGuard; c < rowBytes_ - kGuard; ++c) {
        const bool inside = r >= 0 && r < rows_ && c >= 0 && c < columns_;
        if (!inside && pixels_[size_t((r + kGuard) * rowBytes_ + kGuard + c)] != kGuardByte) return false;
      }
    return true;
  }

  static constexpr int32_t kGuard = 8;
  static constexpr uint8_t kGuardByte = 0xA5;
  testing::ModuleHost fixture_;
  FilterRecord record_{};
  std::vector<uint8_t> pixels_;
  int32_t rowBytes_ = 0, rows_ = 0, columns_ = 0;
  std::vector<int32_t> left_ = std::vector<int32_t>(512), right_ = std::vector<int32_t>(512);
};

TEST_F(CellGeometryTest, SquareGridCoversTheImageWithACellToSpare) {
  FilterRecord& record = Output(100, 100, 0);
  MemBlock block = nullptr;
  int32_t rows = 0, columns = 0;
  ASSERT_EQ(BuildCellGrid(record, 10, kCellSquare, &block, &rows, &columns), 0);
  EXPECT_EQ(rows, 12);
  EXPECT_EQ(columns, 12);
  const auto* points = static_cast<const CellPoint*>(block);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      const CellPoint& p = points[r * columns + c];
      EXPECT_EQ(p.x, -5 + 10 * c);
      EXPECT_EQ(p.y, -5 + 10 * r);
      EXPECT_EQ(p.mark, 0);
    }
  Host().FreeMemBlock(block);
  // A size below 1 is taken as 1.
  int32_t smallRows = 0, smallColumns = 0;
  ASSERT_EQ(BuildCellGrid(record, 0.5, kCellSquare, &block, &smallRows, &smallColumns), 0);
  EXPECT_EQ(static_cast<const CellPoint*>(block)[1].x, 0.5);
  Host().FreeMemBlock(block);
  ASSERT_EQ(BuildCellGrid(record, 1.0, kCellSquare, &block, &rows, &columns), 0);
  EXPECT_EQ(smallRows, rows);
  EXPECT_EQ(smallColumns, columns);
  Host().FreeMemBlock(block);
}

TEST_F(CellGeometryTest, HexagonalGridGivesTheUpperHalvesOfAHoneycomb) {
  FilterRecord& record = Output(100, 100, 0);
  MemBlock block = nullptr;
  int32_t rows = 0, columns = 0;
  ASSERT_EQ(BuildCellGrid(record, 10, kCellHexagonal, &block, &rows, &columns), 0);
  EXPECT_EQ(rows, 12);
  EXPECT_EQ(columns, 8);
  const auto* p = static_cast<const CellPoint*>(block);
  const double s = p[1].x - p[0].x, step = p[4].x - p[0].x;
  EXPECT_NEAR(s, 2.8868, 5e-5);
  EXPECT_NEAR(step, 17.3205, 5e-5);
  EXPECT_NEAR(p[0].x, -step, 1e-9);
  EXPECT_EQ(p[0].y, -5);
  EXPECT_EQ(p[1].y, -10);  // y - h
  EXPECT_EQ(p[2].y, -10);
  EXPECT_EQ(p[3].y, -5);
  // A regular hexagon of side 2 s: the top edge and the two slanted edges all that long.
  EXPECT_NEAR(p[2].x - p[1].x, 2 * s, 1e-9);
  EXPECT_NEAR(std::hypot(p[1].x - p[0].x, p[1].y - p[0].y), 2 * s, 1e-9);
  // The next row one cell lower.
  EXPECT_EQ(p[4 * columns].y, 5);
  Host().FreeMemBlock(block);
}

TEST_F(CellGeometryTest, GridRefusesShapesAndSizesItCannotLayOut) {
  FilterRecord& record = Output(10, 10, 0);
  for (const auto& [size, shape] : std::vector<std::pair<double, int32_t>>{
           {10, 2}, {10, -1}, {0, 0}, {-3, 1}, {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 1}}) {
    MemBlock block = reinterpret_cast<MemBlock>(0x1);
    int32_t rows = -7, columns = -7;
    EXPECT_EQ(BuildCellGrid(record, size, shape, &block, &rows, &columns), kFilterBadParameters) << size << shape;
    EXPECT_EQ(block, reinterpret_cast<MemBlock>(0x1));
    EXPECT_EQ(rows, -7);
    EXPECT_EQ(columns, -7);
  }
}

TEST_F(CellGeometryTest, SpansSkipHorizontalEdgesAndTheLowerEnd) {
  const CellVertex box[] = {{2, 1}, {6, 1}, {6, 4}, {2, 4}};
  int32_t left[4], right[4];
  PolygonColumnSpans(box, 4, left, right, {1, 2, 4, 6});
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(left[i], 2) << i;
    EXPECT_EQ(right[i], 6) << i;
  }
  // The bottom row has no span of its own.
  EXPECT_GT(left[3], right[3]);
  // Fractions are dropped before the walk: the same box from 2.9 and 6.7.
  const CellVertex fractional[] = {{2.9, 1.5}, {6.7, 1.2}, {6.7, 4.9}, {2.9, 4.1}};
  int32_t left2[4], right2[4];
  PolygonColumnSpans(fractional, 4, left2, right2, {1, 2, 4, 6});
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(left2[i], left[i]);
    EXPECT_EQ(right2[i], right[i]);
  }
}

TEST_F(CellGeometryTest, CoverageWeighsTheColourAndShadingHasAFloor) {
  FilterRecord& record = Output(6, 6, 51);
  const uint8_t colour[] = {200};
  // Pixel (1, 1) whole, (2, 1) half (two of its four sub-columns), row 2
  // whole from column 1 to 3; row 3 and column 4 hold only the box's last
  // sub-row and sub-column.
  const CellVertex shape[] = {{1, 1}, {2.25, 1}, {2.25, 2}, {4, 2}, {4, 3}, {1, 3}};
  ASSERT_EQ(FillPolygon(shape, 6, record, left_.data(), right_.data(), 512, colour, true), 0);
  EXPECT_EQ(At(1, 1), 200);
  EXPECT_EQ(At(1, 2), uint8_t(std::trunc(200 * 0.5 + 0.5 * 51)));
  for (int32_t c = 1; c <= 3; ++c) EXPECT_EQ(At(2, c), 200) << c;
  for (int32_t c = 0; c < 6; ++c) EXPECT_EQ(At(3, c), 51) << c;
  for (int32_t r = 0; r < 6; ++r) EXPECT_EQ(At(r, 4), 51) << r;
  EXPECT_EQ(At(1, 3), 51);
  EXPECT_TRUE(GuardsIntact());

  // Shaded along x with a tiny factor: t stays below 0.2, so the weight is 0.2.
  FilterRecord& shaded = Output(6, 6, 0);
  const double direction[] = {1.0, 0.0};
  const CellVertex square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
  ASSERT_EQ(FillPolygonWeighted(square, 4, shaded, left_.data(), right_.data(), 512, colour, true, direction, 0.01), 0);
  EXPECT_EQ(At(1, 1), uint8_t(std::trunc(200 * 0.2)));
  EXPECT_EQ(At(2, 3), uint8_t(std::trunc(200 * 0.2)));
  // A factor of 0 weighs every pixel 1.
  ASSERT_EQ(FillPolygonWeighted(square, 4, shaded, left_.data(), right_.data(), 512, colour, true, direction, 0.0), 0);
  EXPECT_EQ(At(2, 2), 200);
  // Without supersampling a pixel is covered or not.
  FilterRecord& plain = Output(6, 6, 9);
  ASSERT_EQ(FillPolygon(square, 4, plain, left_.data(), right_.data(), 512, colour, false), 0);
  EXPECT_EQ(At(1, 1), 200);
  EXPECT_EQ(At(3, 4), 200);
  EXPECT_EQ(At(4, 2), 9);  // the bottom row
}

TEST_F(CellGeometryTest, RefusedOrOutlyingPolygonsWriteNothingOutsideTheOutput) {
  const uint8_t colour[] = {255, 128, 7};
  FilterRecord& record = Output(20, 20, 0, 3);
  const std::vector<uint8_t> before = pixels_;
  std::vector<CellVertex> eleven(11, CellVertex{5, 5});
  eleven[3] = {15, 5};
  eleven[6] = {15, 15};
  EXPECT_EQ(FillPolygon(eleven.data(), 11, record, left_.data(), right_.data(), 512, colour, true),
            kFilterBadParameters);
  const CellVertex tall[] = {{1, 0}, {5, 0}, {5, 200}, {1, 200}};
  EXPECT_EQ(FillPolygon(tall, 4, record, left_.data(), right_.data(), 512, colour, true), kFilterBadParameters);
  const CellVertex undefined[] = {{1, 0}, {std::nan(""), 3}, {2, 9}};
  EXPECT_EQ(FillPolygon(undefined, 3, record, left_.data(), right_.data(), 512, colour, true), kFilterBadParameters);
  const CellVertex remote[] = {{1, 0}, {1e30, 3}, {2, 9}};
  EXPECT_EQ(FillPolygon(remote, 3, record, left_.data(), right_.data(), 512, colour, true), kFilterBadParameters);
  EXPECT_EQ(pixels_, before);
  // All on one row: no pixel row is completed.
  const CellVertex flat[] = {{1, 5}, {18, 5}, {9, 5}};
  EXPECT_EQ(FillPolygon(flat, 3, record, left_.data(), right_.data(), 512, colour, true), 0);
  EXPECT_EQ(pixels_, before);
  // Far beyond the output on every side: only the output is written, all of it.
  std::vector<int32_t> left(4096), right(4096);
  const CellVertex huge[] = {{-900, -300}, {700, -300}, {700, 600}, {-900, 600}};
  ASSERT_EQ(FillPolygon(huge, 4, record, left.data(), right.data(), 4096, colour, true), 0);
  EXPECT_TRUE(GuardsIntact());
  for (int32_t r = 0; r < 20; ++r)
    for (int32_t c = 0; c < 60; ++c) ASSERT_EQ(At(r, c), colour[c % 3]) << r << " " << c;
}

// cairo's coverage of the polygon at (0, 0) of a width x height A8 surface.
std::vector<uint8_t> CairoCoverage(const std::vector<CellVertex>& polygon, int32_t width, int32_t height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_move_to(cr, polygon[0].x, polygon[0].y);
  for (size_t k = 1; k < polygon.size(); ++k) cairo_line_to(cr, polygon[k].x, polygon[k].y);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_surface_flush(surface);
  std::vector<uint8_t> out(size_t(width) * size_t(height));
  const int32_t stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c) out[size_t(r * width + c)] = data[r * stride + c];
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return out;
}

// The convex hull (counter-clockwise) of random points on quarter pixels, at most 10 vertices.
std::vector<CellVertex> RandomConvexPolygon(std::mt19937& rng) {
  std::uniform_int_distribution<int> quarter(4, 4 * 36);
  std::vector<CellVertex> points(12);
  for (CellVertex& p : points) p = {quarter(rng) / 4.0, quarter(rng) / 4.0};
  std::sort(points.begin(), points.end(),
            [](const CellVertex& a, const CellVertex& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const auto cross = [](const CellVertex& o, const CellVertex& a, const CellVertex& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<CellVertex> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(std::min<size_t>(k - 1, kMostPolygonVertices));
  return hull;
}

TEST_F(CellGeometryTest, SupersampledCoverageMatchesCairosFill) {
  std::mt19937 rng(20261219);
  int32_t worst = 0;
  int64_t histogram[5] = {}, signedSum = 0, pixels = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const std::vector<CellVertex> polygon = RandomConvexPolygon(rng);
    if (polygon.size() < 3) continue;
    FilterRecord& record = Output(40, 40, 0);
    const uint8_t colour[] = {255};
    ASSERT_EQ(
        FillPolygon(polygon.data(), int16_t(polygon.size()), record, left_.data(), right_.data(), 512, colour, true),
        0);
    const std::vector<uint8_t> cairo = CairoCoverage(polygon, 40, 40);
    // The box's last pixel row and column are left unwritten.
    double maxX = 0, maxY = 0;
    for (const CellVertex& p : polygon) {
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
    const auto lastRow = int32_t(std::floor(maxY)), lastColumn = int32_t(std::floor(maxX));
    for (int32_t r = 0; r < 40; ++r)
      for (int32_t c = 0; c < 40; ++c) {
        if (r >= lastRow || c >= lastColumn) continue;
        const int32_t diff = int32_t(At(r, c)) - int32_t(cairo[size_t(r * 40 + c)]);
        worst = std::max(worst, std::abs(diff));
        ++histogram[std::min(std::abs(diff) / 16, 4)];
        signedSum += diff;
        ++pixels;
      }
  }
  std::printf("coverage beside cairo: largest difference %d of 255, mean %.3f, %lld of %lld pixels within 1/16\n",
              worst, double(signedSum) / double(pixels), static_cast<long long>(histogram[0]),
              static_cast<long long>(pixels));
  // The spans include both ends' sub-columns, so an edge pixel may gain one
  // sub-column in each of its four sub-rows (4/16); most pixels stay within 1/16.
  EXPECT_LE(worst, 64);
  EXPECT_GE(histogram[0] * 10, pixels * 9);
}

}  // namespace
}  // namespace lm::pixelfx
