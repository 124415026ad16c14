// The host's anti-aliased polygon coverage (4 sub-pixel bits) against
// cairo's anti-aliased fill of the same path into an A8 surface: a star of
// 1,000 vertices across a 2000 x 2000 image, after checking that both cover
// the same pixels. The two sides alternate repetition by repetition, so that
// a change of the machine's load falls on both; the median of the pairs'
// quotients is printed with the spread.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_ratio.h"
#include "host/polygon_render.h"

namespace {

constexpr int kSize = 2000, kVertices = 1000;

// Alternating outer and inner points around the centre.
std::vector<std::pair<double, double>> Star() {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < kVertices; ++i) {
    const double angle = 2 * M_PI * i / kVertices;
    const double radius = i % 2 == 0 ? 990.0 : 700.0;
    points.push_back({1000.3 + radius * std::cos(angle), 999.7 + radius * std::sin(angle)});
  }
  return points;
}

struct OurSide {
  std::vector<lm::PolygonPoint> points;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kSize) * kSize);
  OurSide() {
    for (auto [h, v] : Star()) points.push_back({int32_t(std::lround(h * 16)), int32_t(std::lround(v * 16))});
  }
  void Render() {
    const lm::Rect32 clip{0, 0, kSize, kSize};
    const int32_t count = kVertices;
    std::fill(pixels.begin(), pixels.end(), 0);
    lm::host::RenderPolygonCoverage(clip, {&count, 1}, points.data(), 4, 255, pixels.data(), kSize, 1);
  }
};

struct CairoSide {
  std::vector<std::pair<double, double>> star = Star();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
  ~CairoSide() { cairo_surface_destroy(surface); }
  void Render() {
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_move_to(cr, star[0].first, star[0].second);
    for (size_t i = 1; i < star.size(); ++i) cairo_line_to(cr, star[i].first, star[i].second);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  uint8_t At(int x, int y) const {
    return cairo_image_surface_get_data(surface)[size_t(y) * size_t(cairo_image_surface_get_stride(surface)) + x];
  }
};

// Pairs of alternated repetitions of at least 20 ms a side (a render takes
// about 10 ms).
constexpr int kPairs = 41;

// Both sides cover the same star: the same ink to a ten-thousandth, and
// pixels more than a sixteenth apart under 0.2 % of the image (the two
// sample their sub-rows differently, which shows along the thin tips and
// flat edges; cairo also leaves the odd pixel inside the star empty).
bool SameCoverage() {
  OurSide ours;
  CairoSide cairo;
  ours.Render();
  cairo.Render();
  int64_t apart = 0;
  double inkOurs = 0, inkCairo = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int a = ours.pixels[size_t(y) * kSize + size_t(x)], b = cairo.At(x, y);
      if (std::abs(a - b) > 16) ++apart;
      inkOurs += a, inkCairo += b;
    }
  }
  std::printf(
      "star of %d vertices at %d x %d: ink ours %.0f, cairo %.0f pixels; %lld pixel(s) more than a sixteenth apart\n",
      kVertices, kSize, kSize, inkOurs / 255, inkCairo / 255, static_cast<long long>(apart));
  return apart * 500 < int64_t(kSize) * kSize && std::fabs(inkOurs - inkCairo) <= 1e-4 * inkCairo;
}

}  // namespace

int main() {
  if (!SameCoverage()) {
    std::fprintf(stderr, "the two coverages differ\n");
    return 1;
  }
  OurSide ours;
  CairoSide cairo;
  const lm::bench::Alternated times = lm::bench::Alternate(
      kPairs, 0.02, [&](int) { ours.Render(); }, [&](int) { cairo.Render(); });
  lm::bench::PrintAlternated("Polygon coverage, cairo A8", times, "cairo", 1.0);
  return 0;
}
