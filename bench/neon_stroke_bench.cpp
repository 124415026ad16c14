// 1,000 curves (one cubic segment each) stroked with the default neon
// stroke (15 points, white outside fading to a black core: 5 passes) into a
// 2000 x 2000 raster of the host at 72 dpi, the passes going through the
// host's drawing port, beside cairo stroking the same passes (the same pen
// widths, blended colours, cap and join) onto an RGB image surface of the
// same size. Both pictures are compared first; the ratio (ours / cairo) is
// printed at the end.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_ratio.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "neon_draw.h"
#include "neon_record.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace {

constexpr int kSide = 2000, kCurves = 1000;

// Forty columns of twenty-five waves, each 40 points wide and 60 high.
std::vector<lm::DoublePoint> Curves() {
  std::vector<lm::DoublePoint> points;
  for (int i = 0; i < kCurves; ++i) {
    const double h = 20 + (i % 40) * 49.0, v = 20 + (i / 40) * 79.0;
    points.insert(points.end(), {{h, v}, {h + 40, v + 20}, {h - 10, v + 40}, {h + 30, v + 60}});
  }
  return points;
}

struct NeonBench {
  NeonBench() : raster(lm::FixedRect{0, 0, kSide << 16, kSide << 16}, 72) {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
    record = lm::neon::NewDefaultNeonRecord();
    host.drawing().SetRaster(&raster);
  }
  ~NeonBench() {
    host.drawing().SetRaster(nullptr);
    host.procs().FreeMemBlock(record);
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  bool Draw(const std::vector<lm::DoublePoint>& curves) {
    for (size_t i = 0; i < curves.size(); i += 4) {
      if (lm::neon::DrawNeonPasses(&curves[i], 4, record, true) != 1) return false;
    }
    return true;
  }
  lm::host::Host host;
  lm::host::RasterTarget raster;
  lm::MemBlock record = nullptr;
};

struct CairoPass {
  double width, r, g, b;
};

// The passes the engine draws for the default record, from its own pass
// count and blend.
std::vector<CairoPass> PassesOf(const void* record) {
  const lm::neon::NeonHeader& h = *lm::neon::Header(record);
  const lm::neon::NeonLayer* layers = lm::neon::Layers(record);
  const int32_t passes = lm::neon::NeonPassCount(h.width >> 16, false, lm::kOutputScreen);
  const lm::Fixed step = lm::Fixed(65536 / (passes - 1));
  std::vector<CairoPass> out;
  lm::Fixed w = h.width, f = 0;
  for (int32_t i = 0; i < passes; ++i, w -= h.width / passes, f += step) {
    const lm::ColorRecord c = lm::neon::BlendColors(layers[0].color, layers[h.layerCount - 1].color, f);
    lm::RGBColor16 rgb{};
    lm::ModuleHostProcs->GetColorRGB(&c, &rgb);
    out.push_back({w / 65536.0, rgb.red / 65535.0, rgb.green / 65535.0, rgb.blue / 65535.0});
  }
  return out;
}

void CairoDraw(cairo_t* cr, const std::vector<lm::DoublePoint>& curves, const std::vector<CairoPass>& passes,
               const lm::neon::NeonHeader& h) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_CAP_BUTT};
  static constexpr cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL, CAIRO_LINE_JOIN_MITER};
  cairo_set_line_cap(cr, caps[h.cap >= 0 && h.cap < 3 ? h.cap : 0]);
  cairo_set_line_join(cr, joins[h.join >= 0 && h.join < 3 ? h.join : 0]);
  for (size_t i = 0; i < curves.size(); i += 4) {
    for (const CairoPass& pass : passes) {
      cairo_set_source_rgb(cr, pass.r, pass.g, pass.b);
      cairo_set_line_width(cr, pass.width);
      cairo_move_to(cr, curves[i].h, curves[i].v);
      cairo_curve_to(cr, curves[i + 1].h, curves[i + 1].v, curves[i + 2].h, curves[i + 2].v, curves[i + 3].h,
                     curves[i + 3].v);
      cairo_stroke(cr);
    }
  }
}

void Ours(benchmark::State& state) {
  NeonBench bench;
  const std::vector<lm::DoublePoint> curves = Curves();
  for (auto _ : state) {
    if (!bench.Draw(curves)) state.SkipWithError("the neon stroke was not drawn");
    benchmark::DoNotOptimize(&bench.raster);
  }
}

void Cairo(benchmark::State& state) {
  NeonBench bench;  // for the passes of the same record
  const std::vector<CairoPass> passes = PassesOf(bench.record);
  const std::vector<lm::DoublePoint> curves = Curves();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    CairoDraw(cr, curves, passes, *lm::neon::Header(bench.record));
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The share of pixels more than `levels` apart in a channel.
double ShareDiffering(int levels) {
  NeonBench bench;
  const std::vector<lm::DoublePoint> curves = Curves();
  if (!bench.Draw(curves)) return 1;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  CairoDraw(cr, curves, PassesOf(bench.record), *lm::neon::Header(bench.record));
  cairo_surface_flush(surface);
  const uint8_t* theirs = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<uint8_t> row(size_t(kSide) * 3);
  int64_t differing = 0;
  for (int y = 0; y < kSide; ++y) {
    bench.raster.RgbRow(y, row.data());
    for (int x = 0; x < kSide; ++x) {
      const uint8_t* t = theirs + size_t(y) * size_t(stride) + size_t(x) * 4;  // B, G, R, x
      const uint8_t* o = &row[size_t(x) * 3];
      differing += std::abs(o[0] - t[2]) > levels || std::abs(o[1] - t[1]) > levels || std::abs(o[2] - t[0]) > levels;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return double(differing) / (double(kSide) * kSide);
}

BENCHMARK(Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Cairo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Both sides paint the same picture: at most 1 % of pixels more than 26
  // levels (10 %) apart.
  const double differing = ShareDiffering(26);
  std::printf("pixels differing from cairo: %.2f %%\n", 100 * differing);
  if (differing > 0.01) {
    std::fprintf(stderr, "the two sides do not paint the same strokes\n");
    return 1;
  }
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  lm::bench::PrintRatio(times, "Ours", "Cairo", "1,000 neon-stroked curves, cairo stroking the passes", 1.0);
  return 0;
}
