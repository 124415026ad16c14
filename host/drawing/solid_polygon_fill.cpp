// Coverage by signed areas: every edge adds, to the cells of each pixel row
// it crosses, the area it leaves to its right and the rest to the next cell;
// a running sum along the row then gives each pixel's covered share. The
// colour is laid over the pixels as a solid source through an 8-bit mask.
#include "host/solid_polygon_fill.h"

#include <algorithm>
#include <cmath>

namespace lm::host {
namespace {

struct Cells {
  float* data;
  int32_t stride;  // the box's width + 2: a row's sum runs one cell past its last pixel
  int32_t rows;
  double width;
};

// The edge from a to b (box coordinates, x within 0 .. width) into the cells.
void AddLine(const Cells& cells, double ax, double ay, double bx, double by) {
  if (ay == by) return;
  double direction = 1;
  if (ay > by) {
    std::swap(ax, bx);
    std::swap(ay, by);
    direction = -1;
  }
  const double slope = (bx - ax) / (by - ay);
  const int32_t firstRow = std::max(0, int32_t(std::floor(ay)));
  const int32_t endRow = std::min(cells.rows, int32_t(std::ceil(by)));
  double x = std::clamp(ax + slope * (std::max(ay, double(firstRow)) - ay), 0.0, cells.width);
  for (int32_t row = firstRow; row < endRow; ++row) {
    float* cell = cells.data + ptrdiff_t(row) * cells.stride;
    const double dy = std::min(double(row + 1), by) - std::max(double(row), ay);
    // Held in the box against rounding, so that no cell past the row's is met.
    const double next = std::clamp(x + slope * dy, 0.0, cells.width);
    const double d = dy * direction;
    const double x0 = std::min(x, next), x1 = std::max(x, next);
    const int32_t x0i = int32_t(x0);  // x is never negative here
    const double x0f = x0 - x0i;
    const int32_t x1i = int32_t(std::ceil(x1));
    if (x1i <= x0i + 1) {
      // Within one pixel: the part right of the edge's middle.
      const double middle = 0.5 * (x + next) - x0i;
      cell[x0i] += float(d - d * middle);
      cell[x0i + 1] += float(d * middle);
    } else {
      const double s = 1 / (x1 - x0);
      const double first = 0.5 * s * (1 - x0f) * (1 - x0f);
      const double x1f = x1 - x1i + 1;
      const double last = 0.5 * s * x1f * x1f;
      cell[x0i] += float(d * first);
      if (x1i == x0i + 2) {
        cell[x0i + 1] += float(d * (1 - first - last));
      } else {
        const double second = s * (1.5 - x0f);
        cell[x0i + 1] += float(d * (second - first));
        for (int32_t i = x0i + 2; i < x1i - 1; ++i) cell[i] += float(d * s);
        const double before = second + (x1i - x0i - 3) * s;
        cell[x1i - 1] += float(d * (1 - before - last));
      }
      cell[x1i] += float(d * last);
    }
    x = next;
  }
}

// The edge with its x held within 0 .. width: where it runs left of the box
// it is the box's left side (covering all to its right), right of it the
// right side (covering nothing that is drawn).
void AddClampedLine(const Cells& cells, double ax, double ay, double bx, double by) {
  const double width = cells.width;
  double xs[4] = {ax}, ys[4] = {ay};
  int n = 1;
  // Where the edge crosses the two sides, in the order it meets them.
  double cuts[2];
  int cutCount = 0;
  for (const double side : {0.0, width}) {
    if ((ax < side) != (bx < side) && ax != bx) {
      const double t = (side - ax) / (bx - ax);
      if (t > 0 && t < 1) cuts[cutCount++] = t;
    }
  }
  if (cutCount == 2 && cuts[0] > cuts[1]) std::swap(cuts[0], cuts[1]);
  for (int i = 0; i < cutCount; ++i) {
    xs[n] = ax + (bx - ax) * cuts[i];
    ys[n] = ay + (by - ay) * cuts[i];
    ++n;
  }
  xs[n] = bx, ys[n] = by;
  for (int i = 0; i < n; ++i)
    AddLine(cells, std::clamp(xs[i], 0.0, width), ys[i], std::clamp(xs[i + 1], 0.0, width), ys[i + 1]);
}

// a * b / 255, rounded as the compositing library rounds it.
inline uint32_t Multiply(uint32_t a, uint32_t b) {
  const uint32_t t = a * b + 0x80;
  return (t + (t >> 8)) >> 8;
}

// The rasterizer's fixed point: 1/256 of a pixel.
constexpr int64_t kGrid = 256;

inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return q - (a % b < 0);
}

}  // namespace

bool IsConvexPolygon(const DoublePoint* points, int32_t count) {
  if (count < 3) return false;
  int turn = 0;  // the sign every corner must share
  int xFlips = 0, yFlips = 0;
  int xSign = 0, ySign = 0;
  // The last distinct point before the first, then each edge in turn.
  int32_t last = count - 1;
  while (last > 0 && points[last].h == points[0].h && points[last].v == points[0].v) --last;
  if (last < 2) return false;
  double ex = points[0].h - points[last].h, ey = points[0].v - points[last].v;
  int32_t edges = 0;
  for (int32_t i = 0; i <= last; ++i) {
    const DoublePoint& from = points[i];
    const DoublePoint& to = points[i == last ? 0 : i + 1];
    const double nx = to.h - from.h, ny = to.v - from.v;
    if (nx == 0 && ny == 0) continue;
    ++edges;
    const double cross = ex * ny - ey * nx;
    const int sign = cross > 0 ? 1 : cross < 0 ? -1 : 0;
    if (sign != 0) {
      if (turn != 0 && sign != turn) return false;
      turn = sign;
    } else if (ex * nx + ey * ny < 0) {
      return false;  // the outline turns straight back on itself
    }
    // A convex outline goes left and right (up and down) once each.
    const int sx = nx > 0 ? 1 : nx < 0 ? -1 : 0, sy = ny > 0 ? 1 : ny < 0 ? -1 : 0;
    if (sx != 0) {
      if (xSign != 0 && sx != xSign) ++xFlips;
      xSign = sx;
    }
    if (sy != 0) {
      if (ySign != 0 && sy != ySign) ++yFlips;
      ySign = sy;
    }
    ex = nx, ey = ny;
  }
  return turn != 0 && edges >= 3 && xFlips <= 2 && yFlips <= 2;
}

void FillConvexPolygon(const PixelBuffer& buffer, const DoublePoint* points, int32_t count, uint32_t rgb,
                       std::vector<float>& scratch, int32_t touched[4]) {
  touched[0] = touched[1] = touched[2] = touched[3] = 0;
  double left = points[0].h, right = left, top = points[0].v, bottom = top;
  for (int32_t i = 1; i < count; ++i) {
    left = std::min(left, points[i].h), right = std::max(right, points[i].h);
    top = std::min(top, points[i].v), bottom = std::max(bottom, points[i].v);
  }
  // The box of pixels the polygon can touch, within the buffer.
  const int32_t x0 = int32_t(std::clamp(std::floor(left), 0.0, double(buffer.width)));
  const int32_t x1 = int32_t(std::clamp(std::ceil(right), 0.0, double(buffer.width)));
  const int32_t y0 = int32_t(std::clamp(std::floor(top), 0.0, double(buffer.height)));
  const int32_t y1 = int32_t(std::clamp(std::ceil(bottom), 0.0, double(buffer.height)));
  if (x0 >= x1 || y0 >= y1) return;
  const int32_t width = x1 - x0;
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  const uint32_t opaque = 0xFF000000u | (rgb & 0xFFFFFFu);
  int32_t firstX = width, lastX = -1, firstY = y1, lastY = -1;
  // A band of rows at a time, so that the cells of a polygon as large as
  // the picture take a bounded scratch (each band takes every edge's part
  // in its rows).
  constexpr int32_t kMostCells = 1 << 16;
  const int32_t bandRows = std::max(1, kMostCells / (width + 2));
  for (int32_t top0 = y0; top0 < y1; top0 += bandRows) {
    const int32_t rows = std::min(bandRows, y1 - top0);
    scratch.assign(size_t(width + 2) * size_t(rows), 0.0f);
    const Cells filled{scratch.data(), width + 2, rows, double(width)};
    for (int32_t i = 0; i < count; ++i) {
      const DoublePoint& from = points[i];
      const DoublePoint& to = points[i + 1 < count ? i + 1 : 0];
      AddClampedLine(filled, from.h - x0, from.v - top0, to.h - x0, to.v - top0);
    }
    for (int32_t row = 0; row < rows; ++row) {
      const float* cell = filled.data + ptrdiff_t(row) * filled.stride;
      auto* pixel = reinterpret_cast<uint32_t*>(buffer.data + ptrdiff_t(top0 + row) * buffer.stride) + x0;
      float sum = 0;
      for (int32_t x = 0; x < width; ++x) {
        sum += cell[x];
        const float share = std::min(1.0f, std::fabs(sum));
        const uint32_t mask = uint32_t(share * 255.0f + 0.5f);
        if (mask == 0) continue;
        firstX = std::min(firstX, x), lastX = std::max(lastX, x);
        firstY = std::min(firstY, top0 + row), lastY = top0 + row;
        if (mask == 255) {
          pixel[x] = opaque;
          continue;
        }
        const uint32_t under = pixel[x], rest = 255 - mask;
        const uint32_t a = mask + Multiply(under >> 24, rest);
        const uint32_t pr = Multiply(r, mask) + Multiply((under >> 16) & 0xFF, rest);
        const uint32_t pg = Multiply(g, mask) + Multiply((under >> 8) & 0xFF, rest);
        const uint32_t pb = Multiply(b, mask) + Multiply(under & 0xFF, rest);
        pixel[x] = a << 24 | pr << 16 | pg << 8 | pb;
      }
    }
  }
  if (lastX < 0) return;
  touched[0] = x0 + firstX, touched[1] = firstY, touched[2] = x0 + lastX + 1, touched[3] = lastY + 1;
}

void FillConvexPolygonByCentres(const PixelBuffer& buffer, const DoublePoint* points, int32_t count, uint32_t rgb,
                                int32_t touched[4]) {
  touched[0] = touched[1] = touched[2] = touched[3] = 0;
  constexpr int32_t kMostPoints = 64;
  if (count < 3 || count > kMostPoints) return;
  // The corners in 1/256 pixel (callers keep them within ±1e7 pixels).
  int64_t xs[kMostPoints], ys[kMostPoints];
  int64_t top = 0, bottom = 0;
  for (int32_t i = 0; i < count; ++i) {
    xs[i] = int64_t(std::nearbyint(points[i].h * kGrid));
    ys[i] = int64_t(std::nearbyint(points[i].v * kGrid));
    top = i == 0 ? ys[i] : std::min(top, ys[i]);
    bottom = i == 0 ? ys[i] : std::max(bottom, ys[i]);
  }
  // The rows whose centres lie within top .. bottom (bottom excluded).
  const int32_t y0 = int32_t(std::clamp<int64_t>(FloorDiv(top + kGrid / 2 - 1, kGrid), 0, buffer.height));
  const int32_t y1 = int32_t(std::clamp<int64_t>(FloorDiv(bottom + kGrid / 2 - 1, kGrid), 0, buffer.height));
  const uint32_t opaque = 0xFF000000u | (rgb & 0xFFFFFFu);
  int32_t firstX = buffer.width, lastX = -1, firstY = y1, lastY = -1;
  for (int32_t y = y0; y < y1; ++y) {
    const int64_t centre = int64_t(y) * kGrid + kGrid / 2;
    // A convex outline crosses the row's centre line twice: an edge holds
    // the rows whose centres lie from its top end (included) to its bottom
    // end (excluded), a corner on the line belonging to the edge below it.
    // Each crossing is taken a step of the grid above the centre, rounded
    // down to the grid.
    int64_t left = 0, right = 0;
    int crossings = 0;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t j = i + 1 < count ? i + 1 : 0;
      if ((ys[i] <= centre) == (ys[j] <= centre)) continue;
      const bool down = ys[j] > ys[i];
      const int64_t tx = down ? xs[i] : xs[j], ty = down ? ys[i] : ys[j];
      const int64_t dx = (down ? xs[j] : xs[i]) - tx, dy = (down ? ys[j] : ys[i]) - ty;
      const int64_t x = tx + FloorDiv((centre - 1 - ty) * dx, dy);
      if (crossings++ == 0) {
        left = right = x;
      } else {
        left = std::min(left, x), right = std::max(right, x);
      }
    }
    if (crossings < 2) continue;
    // The pixels whose centres lie within left .. right (right excluded).
    const int32_t from = int32_t(std::clamp<int64_t>(FloorDiv(left + kGrid / 2 - 1, kGrid), 0, buffer.width));
    const int32_t to = int32_t(std::clamp<int64_t>(FloorDiv(right + kGrid / 2 - 1, kGrid), 0, buffer.width));
    if (from >= to) continue;
    auto* pixel = reinterpret_cast<uint32_t*>(buffer.data + ptrdiff_t(y) * buffer.stride);
    std::fill(pixel + from, pixel + to, opaque);
    firstX = std::min(firstX, from), lastX = std::max(lastX, to - 1);
    firstY = std::min(firstY, y), lastY = y;
  }
  if (lastX < 0) return;
  touched[0] = firstX, touched[1] = firstY, touched[2] = lastX + 1, touched[3] = lastY + 1;
}

}  // namespace lm::host
