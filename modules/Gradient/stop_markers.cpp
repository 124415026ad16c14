#include "stop_markers.h"

#include <algorithm>

namespace lm::gradient {
namespace {

struct Band {
  std::vector<uint8_t>& pixels;
  int32_t w, h;
  void Set(int32_t x, int32_t y, uint8_t v) const {
    if (x >= 0 && x < w && y >= 0 && y < h) pixels[size_t(y) * size_t(w) + size_t(x)] = v;
  }
};

int32_t MarkerRows(int32_t h) { return std::min(5, h / 2 + 1); }

// Triangles pointing in from the top and the bottom edge at x, edged in
// white when selected and grey otherwise.
void DrawStopMarker(const Band& band, uint8_t c, int32_t x, bool selected) {
  const int32_t n = MarkerRows(band.h);
  const uint8_t edge = selected ? kMarkerWhite : kMarkerGrey;
  if (selected) {
    for (int32_t k = 0; k < n; ++k) {
      for (int32_t col = x - n + 1; col <= x + n; ++col) band.Set(col, band.h - 1 - k, edge);
    }
  }
  for (int32_t k = 0; k < n; ++k) {
    for (int32_t col = x - k; col <= x + k; ++col) {
      const bool rim = col == x - k || col == x + k;
      // A transparent stop's black marker is left open on its last row.
      const bool open = c == kMarkerBlack && k == n - 1 && !rim;
      band.Set(col, k, rim ? edge : open ? kMarkerGround : c);
      band.Set(col, band.h - 1 - k, rim ? edge : open ? kMarkerGrey : c);
    }
  }
}

}  // namespace

int32_t StopMarkerX(int32_t position, int32_t w) { return std::clamp(position, 0, 100) * (w - 10) / 100 + 5; }

std::vector<uint8_t> StopMarkerIndices(const GradientInk& ink, int32_t selected, int32_t w, int32_t h) {
  std::vector<uint8_t> pixels(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), kMarkerGround);
  if (w <= 0 || h <= 0) return pixels;
  const Band band{pixels, w, h};
  const int32_t s = MarkerRows(h);
  for (double quarter : {0.25, 0.5, 0.75}) {
    const int32_t x = int32_t((w - 10) * quarter + 5.0);
    for (int32_t y = 0; y < h; ++y) {
      if (y <= s - 2 || y >= s + 2) band.Set(x, y, kMarkerGrey);
    }
  }
  const std::vector<GradientStop>& stops = ink.stops;
  for (size_t i = 1; i < stops.size(); ++i) {
    const int32_t a = StopMarkerX(stops[i - 1].position, w), b = StopMarkerX(stops[i].position, w);
    for (int32_t x = std::min(a, b); x <= std::max(a, b); ++x) band.Set(x, s, kMarkerBlack);
  }
  const auto index = [&stops](size_t i) {
    return (stops[i].color.flags & kStopTransparent) != 0 ? kMarkerBlack : uint8_t(std::min<size_t>(i, 0x7F));
  };
  for (size_t i = 0; i < stops.size(); ++i) DrawStopMarker(band, index(i), StopMarkerX(stops[i].position, w), false);
  if (selected >= 0 && size_t(selected) < stops.size()) {
    DrawStopMarker(band, index(size_t(selected)), StopMarkerX(stops[size_t(selected)].position, w), true);
  }
  return pixels;
}

}  // namespace lm::gradient
