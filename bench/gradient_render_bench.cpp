// RenderGradientPixels of a directional and an elliptical gradient over a
// 2000 x 2000 pixel area, its indexed map (the directional one's single row
// and its repeat) turned into RGB pixels at the port (one word a pixel, as
// the image surface keeps them), beside cairo painting a linear and a radial gradient of the
// same two colours into a 2000 x 2000 image surface. The ratios (ours / cairo) are printed at the end.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_ratio.h"
#include "gradient_drawers.h"
#include "gradient_raster.h"
#include "gradient_steps.h"
#include "host/host.h"
#include "host/index_pixels.h"
#include "ink_data.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace {

constexpr int kSide = 2000;

// The port's picture: one 32-bit word a pixel, x, red, green, blue from the
// top byte down, as cairo's RGB24 surface holds it.
std::vector<uint32_t>& RgbPixels() {
  static std::vector<uint32_t> pixels(size_t(kSide) * kSide);
  return pixels;
}

// The port's side of an indexed map: the 768-byte table made one word an
// entry, then every row through it as the host's port converts rows.
void IndexedToRgb(const lm::PixelMapRecord* map, ptrdiff_t rowBytes, const uint8_t* table) {
  uint32_t words[256];
  for (int i = 0; i < 256; ++i)
    words[i] = 0xFF000000u | uint32_t(table[i]) << 16 | uint32_t(table[256 + i]) << 8 | table[512 + i];
  const int32_t width = map->right - map->left, height = map->bottom - map->top;
  lm::host::IndexRowsToWords(map->baseAddr, rowBytes, width, height, words,
                             reinterpret_cast<uint8_t*>(RgbPixels().data()), ptrdiff_t(width) * 4);
}

int32_t PixmapToRgb(const lm::PixelMapRecord* map, int32_t, int32_t, int32_t, const uint8_t* table,
                    const lm::PixelMapRecord*, int16_t) {
  IndexedToRgb(map, map->rowBytes, table);
  return 0;
}

// The port's side of one row drawn over the map's height.
int32_t RowToRgb(const lm::PixelMapRecord* map, int32_t, int32_t, const uint8_t* table, int16_t) {
  IndexedToRgb(map, 0, table);
  return 0;
}

struct Renderer {
  Renderer() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    // A page of 612 x 792 points at 4 pixels a point holds the 500-point area.
    host.globals().screenResolution = 72 * 4;
    host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::ModuleHostGlobals->hostContext->drawPort->DrawPixmap = &PixmapToRgb;
    lm::ModuleHostGlobals->hostContext->drawPort->DrawPixmapRows = &RowToRgb;
  }
  ~Renderer() {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::host::Host host;
};

// Renders the gradient of `kind` once into RgbPixels(); false when it fails.
bool RenderOnce(int32_t kind, benchmark::State* state) {
  Renderer renderer;
  lm::GradientInk ink = lm::gradient::DefaultGradient(2);
  ink.header.kind = kind;
  ink.header.flags = kind == lm::kGradientDirectional ? uint32_t(lm::kGradientEditorPoints) : 0u;
  ink.header.startPoint = kind == lm::kGradientDirectional ? lm::FixedPoint{0x8000, 0} : lm::FixedPoint{0x8000, 0x8000};
  ink.header.endPoint =
      kind == lm::kGradientDirectional ? lm::FixedPoint{0x8000, 0x10000} : lm::FixedPoint{0x8000, 0x8000};
  lm::gradient::GradientSteps steps;
  if (lm::gradient::BuildGradientSteps(ink, 256, steps, false) != 0) return false;
  lm::DrawFillRecord fill{};
  fill.area = {0, 0, 500 << 16, 500 << 16};
  const lm::gradient::DrawerArguments arguments{ink, fill, {0, 0, 500 << 16, 500 << 16}, steps, 256, false};
  if (state == nullptr) return lm::gradient::RenderGradientPixels(arguments) == 0;
  for (auto _ : *state) {
    if (lm::gradient::RenderGradientPixels(arguments) != 0) return false;
    benchmark::DoNotOptimize(RgbPixels().data());
  }
  return true;
}

void Ours(benchmark::State& state, int32_t kind) {
  if (!RenderOnce(kind, &state)) state.SkipWithError("the render failed");
}

cairo_pattern_t* CairoPattern(bool linear) {
  // The nested ellipses reach 1.4 times the frame's half-axes, the first
  // colour outside, the last at the centre.
  cairo_pattern_t* pattern =
      linear ? cairo_pattern_create_linear(0, 0, kSide, 0)
             : cairo_pattern_create_radial(kSide / 2.0, kSide / 2.0, 0, kSide / 2.0, kSide / 2.0, kSide / 2.0 * 1.4);
  cairo_pattern_add_color_stop_rgb(pattern, 0, linear ? 1 : 0, 0, linear ? 0 : 1);
  cairo_pattern_add_color_stop_rgb(pattern, 1, linear ? 0 : 1, 0, linear ? 1 : 0);
  return pattern;
}

void Cairo(benchmark::State& state, bool linear) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* pattern = CairoPattern(linear);
  cairo_set_source(cr, pattern);
  for (auto _ : state) {
    cairo_paint(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_pattern_destroy(pattern);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The share of pixels whose colour differs from cairo's by more than
// `levels` in a channel.
double ShareDiffering(int32_t kind, bool linear, int levels) {
  if (!RenderOnce(kind, nullptr)) return 1;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* pattern = CairoPattern(linear);
  cairo_set_source(cr, pattern);
  cairo_paint(cr);
  cairo_surface_flush(surface);
  const uint8_t* theirs = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::vector<uint32_t>& ours = RgbPixels();
  int64_t differing = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const uint8_t* t = theirs + size_t(y) * size_t(stride) + size_t(x) * 4;  // B, G, R, x
      const uint32_t o = ours[size_t(y) * kSide + size_t(x)];
      const int red = int(o >> 16 & 0xFF), green = int(o >> 8 & 0xFF), blue = int(o & 0xFF);
      differing += std::abs(red - t[2]) > levels || std::abs(green - t[1]) > levels || std::abs(blue - t[0]) > levels;
    }
  }
  cairo_pattern_destroy(pattern);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return double(differing) / (double(kSide) * kSide);
}

BENCHMARK_CAPTURE(Ours, directional, lm::kGradientDirectional)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Cairo, linear, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, elliptical, lm::kGradientElliptical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Cairo, radial, false)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Both sides paint the same picture: at most 1 % of pixels more than 3
  // levels apart (the nested ellipses are whole pixels, cairo's rings smooth).
  const double linear = ShareDiffering(lm::kGradientDirectional, true, 3);
  const double radial = ShareDiffering(lm::kGradientElliptical, false, 3);
  std::printf("pixels differing from cairo: directional %.2f %%, elliptical %.2f %%\n", 100 * linear, 100 * radial);
  if (linear > 0.01 || radial > 0.01) {
    std::fprintf(stderr, "the two sides do not paint the same gradient\n");
    return 1;
  }
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  lm::bench::PrintRatio(times, "Ours/directional", "Cairo/linear", "directional render, cairo linear", 1.0);
  lm::bench::PrintRatio(times, "Ours/elliptical", "Cairo/radial", "elliptical render, cairo radial", 1.0);
  return 0;
}
