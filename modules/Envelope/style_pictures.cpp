#include "style_pictures.h"

#include <cmath>
#include <numbers>

#include "palettekit/bitmaps.h"
#include "sdk/envelope_records.h"

namespace lm::envelope {
namespace {

struct Spot {
  double x, y;
};

// Where the point (u, w) of the unit square lands in the style's picture,
// both in 0..1.
Spot Bend(int32_t style, double u, double w) {
  constexpr double pi = std::numbers::pi;
  switch (style) {
    case kEnvelopeWarp: return {u, 0.1 + 0.8 * w + 0.08 * std::sin(2 * pi * u)};
    case kEnvelopeDistort: {
      // Corners (0.1, 0), (0.9, 0.15), (1, 1), (0, 0.85), between them bilinearly.
      const double a = (1 - u) * (1 - w), b = u * (1 - w), c = u * w, d = (1 - u) * w;
      return {0.1 * a + 0.9 * b + c, 0.15 * b + c + 0.85 * d};
    }
    case kEnvelopeStraightLine: return {0.5 + (u - 0.5) * (0.6 + 0.4 * w), w};
    case kEnvelopeSingleCusp: return {u, w + 0.2 * (1 - w) * (1 - std::fabs(2 * u - 1))};
    case kEnvelopeDoubleCusp: return {u, w + 0.15 * (1 - w) * std::fabs(std::sin(2 * pi * u))};
    default: return {0.5 + (u - 0.5) * (0.7 + 0.3 * std::sin(pi * w)), w};
  }
}

}  // namespace

std::vector<uint8_t> StylePicture(int32_t style) {
  if (style < kEnvelopeWarp || style > kEnvelopeBezier) return {};
  constexpr int32_t width = kStylePictureWidth, height = kStylePictureHeight, margin = 4;
  std::vector<uint8_t> gray(size_t(width * height), 255);
  auto plot = [&](double u, double w) {
    const Spot at = Bend(style, u, w);
    const int32_t x = margin + int32_t(std::lround(at.x * (width - 2 * margin - 1)));
    const int32_t y = margin + int32_t(std::lround(at.y * (height - 2 * margin - 1)));
    if (x >= 0 && x < width && y >= 0 && y < height) gray[size_t(y * width + x)] = 0;
  };
  // Five lines each way, walked finely enough to leave no gaps.
  for (int32_t line = 0; line <= 4; ++line) {
    for (int32_t step = 0; step <= 200; ++step) {
      plot(line / 4.0, step / 200.0);
      plot(step / 200.0, line / 4.0);
    }
  }
  return palettekit::GrayPackedBitmap(gray, width, height);
}

}  // namespace lm::envelope
