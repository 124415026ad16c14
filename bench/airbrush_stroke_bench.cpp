// A 1,000-dab Airbrush stroke and a 1,000-dab Paintbrush stroke (a round
// 64-pixel brush, spacing 3) on a 2,000 x 2,000 RGB image, each played as a
// press of the user through the host's paint run (the entry's selectors,
// coverage tiles and compositing included), beside cairo drawing the same
// dabs as radial-gradient circles with CAIRO_OPERATOR_OVER onto a surface
// of the same size. The ratios (ours / cairo) are printed at the end. The
// paint run keeps the image's own tiles and one coverage plane: no copy of
// the image.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/broker.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/painting.h"
#include "host/tools.h"
#include "host/ui.h"
#include "paint_object_session.h"
#include "sdk/fourcc.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"

namespace {

constexpr int kSize = 2000, kBrush = 64, kSpacing = 3, kDabs = 1000;

// The pointer's path: the first sample lays a dab, then every third one.
std::vector<lm::host::PointerSample> Samples() {
  std::vector<lm::host::PointerSample> samples;
  const int count = 1 + kSpacing * (kDabs - 1);
  for (int i = 0; i < count; ++i) {
    lm::host::PointerSample sample(100 + i * 0.6, 100 + i * 0.6);
    sample.time = uint64_t(i);  // a millisecond apart: no pause, no second passes
    samples.push_back(sample);
  }
  return samples;
}

// The stroke of the tool of that palette code.
void Ours(benchmark::State& state, uint32_t code) {
  lm::host::Host host;
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/brushwork.LMT");
  host.tools().StartAll();
  host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  lm::ImageDoc* image = nullptr;
  host.services().imageDoc->NewImageDoc(lm::kModeRGB, kSize, kSize, &image);
  for (int c = 0; c < 3; ++c) {
    for (int32_t t = 1; t <= image->channels[c].channel->TileCount(); ++t) image->channels[c].channel->FillTile(t, 255);
  }
  if (!lm::bench::EnterPaintObject(host, image, kSize, kSize)) {
    state.SkipWithError("no paint session");
    return;
  }
  host.painting().brush() = lm::host::PaintBrush::Round(kBrush);
  host.painting().brush().spacing = kSpacing;
  host.procs().SelectPaletteTool(host.procs().FindPaletteTool(code));
  const std::vector<lm::host::PointerSample> samples = Samples();
  for (auto _ : state) {
    host.painting().Press(samples, 0);
    if (!host.painting().reports().empty()) state.SkipWithError("the stroke failed");
  }
  // The painted pixels, to show the stroke was laid.
  int64_t painted = 0;
  std::vector<uint8_t> row(kSize);
  for (int r = 0; r < kSize; ++r) {
    image->channels[0].channel->ReadSegment(r, 0, kSize, row.data(), 1);
    for (const uint8_t v : row) painted += v < 255;
  }
  state.counters["painted"] = double(painted);
}

void Cairo(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
  cairo_t* cr = cairo_create(surface);
  const std::vector<lm::host::PointerSample> samples = Samples();
  for (auto _ : state) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (size_t i = 0; i < samples.size(); i += kSpacing) {
      const double x = samples[i].h, y = samples[i].v, r = kBrush / 2.0;
      cairo_pattern_t* dab = cairo_pattern_create_radial(x, y, 0, x, y, r);
      cairo_pattern_add_color_stop_rgba(dab, 0, 0, 0, 0, 0.5);
      cairo_pattern_add_color_stop_rgba(dab, 1, 0, 0, 0, 0);
      cairo_set_source(cr, dab);
      cairo_arc(cr, x, y, r, 0, 6.283185307179586);
      cairo_fill(cr);
      cairo_pattern_destroy(dab);
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("AirbrushStroke/ours", [](benchmark::State& state) {
    Ours(state, lm::FourCC("pair"));
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PaintbrushStroke/ours", [](benchmark::State& state) {
    Ours(state, lm::FourCC("pbrs"));
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("AirbrushStroke/cairo", Cairo)->Unit(benchmark::kMillisecond);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  std::printf("\n");
  lm::bench::PrintRatio(times, "AirbrushStroke/ours", "AirbrushStroke/cairo", "1,000 airbrush dabs, 64 px");
  lm::bench::PrintRatio(times, "PaintbrushStroke/ours", "AirbrushStroke/cairo", "1,000 paintbrush dabs, 64 px");
  return 0;
}
