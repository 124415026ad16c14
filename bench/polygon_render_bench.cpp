// The host's anti-aliased polygon coverage (4 sub-pixel bits) against
// cairo's anti-aliased fill of the same path into an A8 surface: a star of
// 1,000 vertices across a 2000 x 2000 image, in one run; the ratio of the
// times is printed at the end.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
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

void OurRenderer(benchmark::State& state) {
  std::vector<lm::PolygonPoint> points;
  for (auto [h, v] : Star()) points.push_back({int32_t(std::lround(h * 16)), int32_t(std::lround(v * 16))});
  std::vector<uint8_t> pixels(size_t(kSize) * kSize);
  const lm::Rect32 clip{0, 0, kSize, kSize};
  const int32_t count = kVertices;
  for (auto _ : state) {
    std::fill(pixels.begin(), pixels.end(), 0);
    lm::host::RenderPolygonCoverage(clip, {&count, 1}, points.data(), 4, 255, pixels.data(), kSize, 1);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void CairoFill(benchmark::State& state) {
  const auto star = Star();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
  for (auto _ : state) {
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
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_surface_destroy(surface);
}

BENCHMARK(OurRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(CairoFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "OurRenderer", "CairoFill", "Polygon coverage, cairo A8", 1.5);
  return 0;
}
