// The separable integer blur: three boxes, each along the rows and then down
// the columns, whose sizes approach a Gaussian of the given radius (its
// standard deviation). Integer running sums, so a pass costs the same
// whatever the radius.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "host/pixel_ops.h"

namespace lm::host::pixelops {
namespace {

// The widths of three boxes whose succession has the spread of a Gaussian of sigma.
std::array<int32_t, 3> BoxWidths(double sigma) {
  const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
  int32_t lower = int32_t(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int32_t upper = lower + 2;
  const double m = std::round((12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0));
  std::array<int32_t, 3> widths{};
  for (int32_t i = 0; i < 3; ++i) widths[size_t(i)] = i < m ? lower : upper;
  return widths;
}

// One box of `radius` along `count` contiguous samples; the edges repeat
// their first and last sample. The line is copied with `radius` + 1 copies of
// each end sample beside it, so the running sum reads past no end and needs
// no clamp per sample.
void BoxLine(uint8_t* line, int32_t count, int32_t radius, std::vector<uint8_t>& scratch) {
  const size_t pad = size_t(radius) + 1;
  scratch.resize(size_t(count) + 2 * pad);
  std::fill_n(scratch.begin(), pad, line[0]);
  std::copy_n(line, count, scratch.begin() + std::ptrdiff_t(pad));
  std::fill_n(scratch.begin() + std::ptrdiff_t(pad) + count, pad, line[count - 1]);
  const uint8_t* centre = scratch.data() + pad;
  const int32_t width = 2 * radius + 1;
  int32_t sum = 0;
  for (int32_t i = -radius; i <= radius; ++i) sum += centre[i];
  for (int32_t i = 0; i < count; ++i) {
    line[i] = uint8_t((sum + width / 2) / width);
    sum += centre[i + radius + 1] - centre[i - radius];
  }
}

// One box of `radius` down every column at once, a row at a time, so the
// picture is read along its rows: a running sum per column. The rows the
// window has left are overwritten by then; a ring of the last `radius` + 1
// rows keeps their original samples.
void BoxColumns(uint8_t* pixels, int32_t rows, int32_t columns, int32_t rowBytes, int32_t radius,
                std::vector<int32_t>& sums, std::vector<uint8_t>& ring) {
  const auto row = [&](int32_t r) { return pixels + size_t(r) * size_t(rowBytes); };
  const int32_t ringRows = std::min(radius + 1, rows);
  const size_t width = size_t(columns);
  ring.resize(size_t(ringRows) * width);
  sums.assign(width, 0);
  int32_t* const sum = sums.data();
  for (int32_t i = -radius; i <= radius; ++i) {
    const uint8_t* from = row(std::clamp(i, 0, rows - 1));
    for (size_t c = 0; c < width; ++c) sum[c] += from[c];
  }
  const int32_t box = 2 * radius + 1, half = box / 2;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* const line = row(r);
    std::copy_n(line, width, ring.begin() + std::ptrdiff_t(size_t(r % ringRows) * width));
    for (size_t c = 0; c < width; ++c) line[c] = uint8_t((sum[c] + half) / box);
    if (r + 1 == rows) break;
    const uint8_t* entering = row(std::min(r + radius + 1, rows - 1));
    const uint8_t* leaving = ring.data() + size_t(std::max(r - radius, 0) % ringRows) * width;
    for (size_t c = 0; c < width; ++c) sum[c] += entering[c] - leaving[c];
  }
}

}  // namespace

void GaussianBlur(uint8_t* pixels, int32_t rows, int32_t columns, int32_t rowBytes, int32_t radius) {
  if (pixels == nullptr || rows <= 0 || columns <= 0 || radius <= 0) return;
  std::vector<uint8_t> scratch;
  std::vector<int32_t> sums;
  for (const int32_t width : BoxWidths(radius)) {
    const int32_t box = (width - 1) / 2;
    if (box <= 0) continue;
    for (int32_t r = 0; r < rows; ++r) BoxLine(pixels + size_t(r) * size_t(rowBytes), columns, box, scratch);
    BoxColumns(pixels, rows, columns, rowBytes, box, sums, scratch);
  }
}

}  // namespace lm::host::pixelops
