// The HSL wheel's geometry and numbers, in doubles and clamped to their ranges.
#include "wheel_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lm::colors {

WheelCircle WheelCircleOf(const Rect16& item) {
  const double left = item.left + 2, top = item.top + 2;
  const double width = (item.right - 4) - left, height = (item.bottom - 6) - top;
  WheelCircle circle;
  circle.radius = width / 2;
  circle.centreX = left + circle.radius;
  circle.centreY = top + height / 2;
  return circle;
}

bool InsideWheel(const WheelCircle& circle, double x, double y) {
  return std::hypot(x - circle.centreX, y - circle.centreY) <= circle.radius;
}

HueSaturation WheelPointToHueSaturation(const WheelCircle& circle, double x, double y) {
  const double dx = x - circle.centreX, dy = circle.centreY - y;
  HueSaturation at;
  if (dx == 0 && dy == 0) return at;
  double turn = std::atan2(dy, dx) / (2 * std::numbers::pi);
  if (turn < 0) turn += 1;
  at.hue = std::clamp(turn * 360, 0.0, 360.0);
  at.saturation = circle.radius > 0 ? std::clamp(std::hypot(dx, dy) / circle.radius * 100, 0.0, 100.0) : 0.0;
  return at;
}

void WheelMarkerFromFields(const WheelCircle& circle, double hue, double saturation, int32_t* x, int32_t* y) {
  const double angle = std::clamp(hue, 0.0, 360.0) / 360 * 2 * std::numbers::pi;
  const double reach = std::clamp(saturation, 0.0, 100.0) / 100 * circle.radius;
  *x = int32_t(std::lround(circle.centreX + std::cos(angle) * reach));
  *y = int32_t(std::lround(circle.centreY - std::sin(angle) * reach));
}

int32_t WheelHueField(uint16_t hue) { return int32_t(std::lround((hue / 256) * 1.4117647)); }
int32_t WheelPercentField(uint16_t value) { return int32_t(std::lround((value / 256) / 2.55)); }

uint16_t WheelHueFromField(int32_t field) {
  return uint16_t(std::min<long>(255, std::lround(std::clamp(field, 0, 360) * 0.7083333)) * 256);
}
uint16_t WheelPercentFromField(int32_t field) {
  return uint16_t(std::min<long>(255, std::lround(std::clamp(field, 0, 100) * 2.55)) * 256);
}

void ShadeWheelPixels(const uint8_t* source, uint8_t* out, int32_t width, int32_t height, int32_t lightness,
                      const uint8_t face[3]) {
  const double l = std::clamp(lightness, 0, 100);
  const double d = (2 * l - 100) / 100;
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  for (size_t at = 0; at < size_t(width) * size_t(height); ++at) {
    const size_t i = at / size_t(width) * stride + at % size_t(width) * 3;
    const uint8_t* p = source + i;
    uint8_t* q = out + i;
    if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
      // DIB pixels are blue, green, red.
      q[0] = face[2], q[1] = face[1], q[2] = face[0];
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      const double v = l <= 50 ? p[c] * l / 50 : p[c] * (1 - d) + 255 * d;
      q[c] = uint8_t(std::lround(std::clamp(v, 0.0, 255.0)));
    }
  }
}

}  // namespace lm::colors
