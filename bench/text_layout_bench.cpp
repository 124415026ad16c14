// The host's line layout of 100 kB of the sample text in a 300 point frame,
// DejaVu Sans 12 pt, beside Pango laying out the same text at the same width
// in the same face (unhinted metrics, 72 dpi, so that a point is a unit for
// both); the ratio of the times is printed at the end.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_ratio.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "host/text_layout.h"
// After the host's headers: glib's TRUE and FALSE macros would otherwise
// replace the names of the platform layer's constants.
#include <pango/pangocairo.h>

namespace {

constexpr double kWidth = 300;
constexpr size_t kBytes = 100 * 1000;

// The three sample paragraphs again and again, paragraphs ended by `end`.
std::string SampleText(char end) {
  const std::string paragraphs[] = {
      "The quick brown fox jumps over the lazy dog while five boxing wizards jump quickly. ",
      "Pack my box with five dozen liquor jugs. ",
      "Sphinx of black quartz, judge my vow; how vexingly quick daft zebras jump! "};
  std::string text;
  for (size_t i = 0; text.size() < kBytes; ++i) {
    text += paragraphs[i % 3];
    if (i % 7 == 6) text.back() = end;
  }
  text.resize(kBytes);
  return text;
}

void HostLayOut(benchmark::State& state) {
  lm::host::Host host;
  lm::TextStyle style = lm::host::text::DefaultStyle();
  style.font = lm::host::kFontDejaVuSans;
  style.size = 12;
  const lm::host::TextContent content = lm::host::text::Plain(SampleText('\r'), style);
  lm::host::LayoutRequest request;
  request.frame = {0, 0, kWidth, 1e7};
  size_t lines = 0;
  for (auto _ : state) {
    const lm::host::TextLayout layout = lm::host::LayOutText(host.fonts(), content, request);
    lines = layout.lines.size();
    benchmark::DoNotOptimize(layout.lines.data());
  }
  state.counters["lines"] = double(lines);
}

void PangoLayOut(benchmark::State& state) {
  PangoFontMap* map = pango_cairo_font_map_new();
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
  PangoContext* context = pango_font_map_create_context(map);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 12");
  const std::string text = SampleText('\n');
  int lines = 0;
  for (auto _ : state) {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, int(kWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    lines = pango_layout_get_line_count(layout);  // lays the text out
    benchmark::DoNotOptimize(lines);
    g_object_unref(layout);
  }
  state.counters["lines"] = lines;
  pango_font_description_free(font);
  cairo_font_options_destroy(options);
  g_object_unref(context);
  g_object_unref(map);
}

BENCHMARK(HostLayOut)->Unit(benchmark::kMillisecond);
BENCHMARK(PangoLayOut)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "HostLayOut", "PangoLayOut", "Text layout of 100 kB at 300 pt, Pango");
  return 0;
}
