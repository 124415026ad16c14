#include "dial_cursors.h"

#include <cmath>
#include <cstdlib>

namespace lm::pixelfx {
namespace {

constexpr int kSide = 32;
constexpr int kMiddle = 15;

// A cross of thin hairs with a gap at the hot spot: pointing at the dial.
bool PointShape(int x, int y) {
  const int dx = std::abs(x - kMiddle), dy = std::abs(y - kMiddle);
  return (dx == 0 && dy >= 3 && dy <= 10) || (dy == 0 && dx >= 3 && dx <= 10);
}

// A cross of arrows in four directions: moving the handle.
bool DragShape(int x, int y) {
  const int dx = std::abs(x - kMiddle), dy = std::abs(y - kMiddle);
  const bool bars = (dx <= 1 && dy <= 10) || (dy <= 1 && dx <= 10);
  const bool heads = (dy >= 7 && dy <= 11 && dx <= 11 - dy + 1) || (dx >= 7 && dx <= 11 && dy <= 11 - dx + 1);
  return bars || heads;
}

// A ring open at the top right, an arrowhead at its open end: turning.
bool TurnShape(int x, int y) {
  const double dx = x - kMiddle, dy = kMiddle - y;
  const double r = std::sqrt(dx * dx + dy * dy);
  const bool open = dx > 0 && dy > 0;
  const bool ring = r >= 7.5 && r <= 10 && !open;
  const bool head = y >= kMiddle - 4 && y <= kMiddle && std::abs(x - (kMiddle + 9)) <= kMiddle - y;
  return ring || head;
}

bool (*const kShapes[kDialCursorCount])(int, int) = {&PointShape, &DragShape, &TurnShape};

}  // namespace

std::vector<uint8_t> DialCursorImage(size_t which) {
  bool (*shape)(int, int) = kShapes[which % kDialCursorCount];
  constexpr size_t kPlane = kSide / 8 * kSide;
  std::vector<uint8_t> bytes(8 + 2 * kPlane, 0);
  bytes[0] = kMiddle;  // hot spot x, y; width, height
  bytes[2] = kMiddle;
  bytes[4] = kSide;
  bytes[6] = kSide;
  uint8_t* andPlane = bytes.data() + 8;
  uint8_t* xorPlane = andPlane + kPlane;
  const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < kSide && y < kSide && shape(x, y); };
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      bool edge = false;
      for (int v = -1; v <= 1; ++v)
        for (int h = -1; h <= 1; ++h) edge = edge || inside(x + h, y + v);
      const size_t at = size_t(y) * (kSide / 8) + size_t(x / 8);
      const auto bit = uint8_t(0x80 >> (x % 8));
      if (!edge)
        andPlane[at] |= bit;  // the screen shows through
      else if (!inside(x, y))
        xorPlane[at] |= bit;  // the white edge
    }
  }
  return bytes;
}

}  // namespace lm::pixelfx
