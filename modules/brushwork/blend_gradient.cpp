#include "blend_gradient.h"

#include <cmath>
#include <cstring>

#include "sdk/host_procs.h"
#include "sdk/procs/maths_types.h"
#include "sdk/services/image_mode_service.h"
#include "shell/module_globals.h"

namespace lm::brushwork {

void BuildSkewTable(uint16_t skew, GradientTable table) {
  const double gamma = std::log(0.5) / std::log(skew / 100.0);
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(std::trunc(255.0 * std::pow(i / 255.0, gamma) + 0.5));
}

namespace {

// Three runs a row: before the start line, the ramp, after the end line.
void LinearRow(uint8_t* out, int32_t columns, double d, double span, const GradientTable skew) {
  const double a = 0, b = 255;
  int32_t x = 0;
  for (; x < columns && d <= 0; ++x, d += 1) out[x] = uint8_t(a);
  const int32_t step = int32_t(std::trunc((b - a) * 65536 / span));
  int32_t accumulator = int32_t(std::trunc(a * 65536 + (b - a) * 65536 * d / span));
  for (; x < columns && d <= span; ++x, d += 1, accumulator += step) out[x] = skew[(accumulator >> 16) & 255];
  for (; x < columns; ++x) out[x] = uint8_t(b);
}

}  // namespace

void RenderLinearGradient(Point16 p1, Point16 p2, const Rect16& rect, uint8_t* buffer, int32_t rowBytes,
                          const GradientTable skew) {
  const int32_t rows = rect.bottom - rect.top, columns = rect.right - rect.left;
  if (rows <= 0 || columns <= 0) return;
  int32_t y1 = p1.v, x1 = p1.h, y2 = p2.v, x2 = p2.h;
  uint8_t a = 0, b = 255;
  if (y1 == y2) {
    // A horizontal drag: every row alike, columns before the start get a.
    if (x2 < x1) std::swap(x1, x2), std::swap(a, b);
    const int32_t step = ((b - a) * 65536) / (x2 - x1);
    for (int32_t x = 0; x < columns; ++x) {
      const int32_t c = rect.left + x;
      if (c < x1) {
        buffer[x] = a;
      } else if (c < x2) {
        buffer[x] = skew[((a * 65536 + step * (c - x1)) >> 16) & 255];
      } else {
        buffer[x] = b;
      }
    }
    for (int32_t r = 1; r < rows; ++r) std::memcpy(buffer + intptr_t(r) * rowBytes, buffer, size_t(columns));
    return;
  }
  if (x1 == x2) {
    if (y2 < y1) std::swap(y1, y2), std::swap(a, b);
    const int32_t step = ((b - a) * 65536) / (y2 - y1);
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t row = rect.top + r;
      const uint8_t value = row < y1 ? a : row < y2 ? skew[((a * 65536 + step * (row - y1)) >> 16) & 255] : b;
      for (int32_t x = 0; x < columns; ++x) buffer[intptr_t(r) * rowBytes + x] = value;
    }
    return;
  }
  // Along the drag from the line through the start perpendicular to it
  // (d = 0) to the one through the end (d = span), in columns.
  if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
  const double s = double(x1 - x2) / double(y2 - y1);
  const double o = y1 - x1 * s;
  const double span = (o - (y2 - x2 * s)) / s;
  for (int32_t r = 0; r < rows; ++r) {
    const double d = rect.left - (rect.top + r - o) / s;
    LinearRow(buffer + intptr_t(r) * rowBytes, columns, d, span, skew);
  }
}

void RenderRadialGradient(Point16 p1, Point16 p2, const Rect16& rect, uint8_t* buffer, int32_t rowBytes,
                          uint16_t offset, const GradientTable skew, bool incremental) {
  const int32_t rows = rect.bottom - rect.top, columns = rect.right - rect.left;
  if (rows <= 0 || columns <= 0) return;
  const double a = 0, b = 255;
  const double x1 = p1.h, y1 = p1.v;
  const double radius = std::hypot(double(p2.h) - x1, double(p2.v) - y1);
  const double inner = offset / 100.0 * radius;
  const double first = std::trunc(y1 - std::ceil(radius)), last = std::trunc(y1 + std::ceil(radius));
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* out = buffer + intptr_t(r) * rowBytes;
    const int32_t row = rect.top + r;
    if (row < first || row > last) {
      for (int32_t x = 0; x < columns; ++x) out[x] = uint8_t(b);
      continue;
    }
    double d = std::hypot(rect.left - x1, row - y1);
    for (int32_t x = 0; x < columns; ++x) {
      const int32_t c = rect.left + x;
      if (!incremental) d = std::hypot(c - x1, row - y1);
      if (d >= radius) {
        out[x] = uint8_t(b);
      } else if (incremental ? d <= inner : d < inner) {
        out[x] = uint8_t(a);
      } else if (incremental) {
        out[x] = skew[int32_t(std::trunc(a + d * (b - a) / radius)) & 255];
      } else {
        out[x] = skew[int32_t(std::trunc(a + (b - a) * (d - inner) / (radius - inner))) & 255];
      }
      // The cheaper distance: at the centre it stays where it is.
      if (incremental && d > 0) d += (c - x1 + 1) / d;
    }
  }
}

void BuildGradientColorTable(uint16_t colorModel, int16_t imageMode, const uint8_t s[4], const uint8_t e[4],
                             uint8_t table[4][256]) {
  if (colorModel == 1) {
    for (int p = 0; p < 4; ++p)
      for (int i = 0; i < 256; ++i) table[p][i] = uint8_t(std::trunc(s[p] + (e[p] - s[p]) * (i / 255.0)));
    return;
  }
  if (colorModel != 2 && colorModel != 3) return;
  const HostProcs& host = Host();
  // A Lab image's colours go round the hue circle in RGB: the two ends are
  // converted to RGB and each step of the table back to Lab (without the
  // image-mode service the bytes are taken as they are).
  const ImageModeService* modes = imageMode == kModeLab ? Services().imageMode : nullptr;
  uint8_t start[3] = {s[0], s[1], s[2]}, end[3] = {e[0], e[1], e[2]};
  if (modes != nullptr) {
    modes->ConvertPixels(1, 1, s, 0, 3, 1, start, 0, 3, 1);
    modes->ConvertPixels(1, 1, e, 0, 3, 1, end, 0, 3, 1);
  }
  HSVColor16 from{}, to{};
  const RGBColor16 sRgb{uint16_t(start[0] * 257), uint16_t(start[1] * 257), uint16_t(start[2] * 257)};
  const RGBColor16 eRgb{uint16_t(end[0] * 257), uint16_t(end[1] * 257), uint16_t(end[2] * 257)};
  host.RGBToHSV(&sRgb, &from);
  host.RGBToHSV(&eRgb, &to);
  int32_t dh = int32_t(to.hue) - int32_t(from.hue);
  if (colorModel == 2 && to.hue > from.hue) dh -= 65536;  // never rising
  if (colorModel == 3 && to.hue < from.hue) dh += 65536;  // never falling
  const int32_t ds = int32_t(to.saturation) - from.saturation, dv = int32_t(to.value) - from.value;
  for (int i = 0; i < 256; ++i) {
    const double t = i / 255.0;
    const HSVColor16 hsv{uint16_t((from.hue + int32_t(std::trunc(dh * t))) & 0xFFFF),
                         uint16_t(std::trunc(from.saturation + ds * t)), uint16_t(std::trunc(from.value + dv * t))};
    RGBColor16 rgb{};
    host.HSVToRGB(&hsv, &rgb);
    uint8_t step[3] = {uint8_t(rgb.red >> 8), uint8_t(rgb.green >> 8), uint8_t(rgb.blue >> 8)};
    if (modes != nullptr) modes->RGBToLab(1, 1, step, 0, 3, 1, step, 0, 3, 1);
    for (int p = 0; p < 3; ++p) table[p][i] = step[p];
    if (imageMode == 4) table[3][i] = 255;
  }
}

void BuildCoverageRamp(uint8_t opacity, bool foregroundFirst, GradientTable ramp) {
  for (int i = 0; i < 256; ++i) ramp[i] = uint8_t((foregroundFirst ? 255 - i : i) * opacity / 255);
}

}  // namespace lm::brushwork
