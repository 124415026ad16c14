// The separable integer blur: three box passes along the rows, then three
// down the columns, whose sizes approach a Gaussian of the given radius
// (its standard deviation). Integer running sums, so a pass costs the same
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

// One box of `radius` along a line of `count` samples `stride` apart; the
// edges repeat their first and last sample.
void BoxLine(uint8_t* line, int32_t count, int32_t stride, int32_t radius, std::vector<uint8_t>& scratch) {
  scratch.resize(size_t(count));
  for (int32_t i = 0; i < count; ++i) scratch[size_t(i)] = line[size_t(i) * size_t(stride)];
  const auto at = [&](int32_t i) { return int32_t(scratch[size_t(std::clamp(i, 0, count - 1))]); };
  const int32_t width = 2 * radius + 1;
  int32_t sum = 0;
  for (int32_t i = -radius; i <= radius; ++i) sum += at(i);
  for (int32_t i = 0; i < count; ++i) {
    line[size_t(i) * size_t(stride)] = uint8_t((sum + width / 2) / width);
    sum += at(i + radius + 1) - at(i - radius);
  }
}

}  // namespace

void GaussianBlur(uint8_t* pixels, int32_t rows, int32_t columns, int32_t rowBytes, int32_t radius) {
  if (pixels == nullptr || rows <= 0 || columns <= 0 || radius <= 0) return;
  std::vector<uint8_t> scratch;
  for (const int32_t width : BoxWidths(radius)) {
    const int32_t box = (width - 1) / 2;
    if (box <= 0) continue;
    for (int32_t r = 0; r < rows; ++r) BoxLine(pixels + size_t(r) * size_t(rowBytes), columns, 1, box, scratch);
    for (int32_t c = 0; c < columns; ++c) BoxLine(pixels + c, rows, rowBytes, box, scratch);
  }
}

}  // namespace lm::host::pixelops
