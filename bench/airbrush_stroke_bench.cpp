// A 1,000-dab Airbrush stroke and a 1,000-dab Paintbrush stroke on a
// 2,000 x 2,000 RGB image, each with the brush its tool paints with and
// played as a press of the user through the host's paint run (the entry's
// selectors, coverage tiles and compositing included), beside cairo drawing
// as many dabs of the same diameter at the same places as radial-gradient
// circles with CAIRO_OPERATOR_OVER onto a surface of the same size. Before
// the times, each stroke's footprint (the pixels it darkened and their
// bounds) is set beside cairo's: the ratios (ours / cairo) are printed only
// when each tool painted the area cairo's dabs did. The paint run keeps the
// image's own tiles and one coverage plane: no copy of the image.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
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

constexpr int kSize = 2000, kDabs = 1000;

// The pointer's path over the same line whatever the brush: the first sample
// lays a dab, then every `steps`-th one (the brush's spacing, counted in
// samples), 1.8 pixels on from the last.
std::vector<lm::host::PointerSample> Samples(int steps) {
  std::vector<lm::host::PointerSample> samples;
  const int count = 1 + steps * (kDabs - 1);
  for (int i = 0; i < count; ++i) {
    lm::host::PointerSample sample(100 + i * 1.8 / steps, 100 + i * 1.8 / steps);
    sample.time = uint64_t(i);  // a millisecond apart: no pause, no second passes
    samples.push_back(sample);
  }
  return samples;
}

// The pixels a stroke darkened on white, and their bounds.
struct Footprint {
  int64_t pixels = 0;
  int top = kSize, left = kSize, bottom = -1, right = -1;
  void Add(int row, int column) {
    ++pixels;
    top = std::min(top, row), left = std::min(left, column);
    bottom = std::max(bottom, row), right = std::max(right, column);
  }
  // The same area within 5 % and its bounds within 4 pixels.
  bool Matches(const Footprint& other) const {
    return std::abs(pixels - other.pixels) <= other.pixels / 20 && std::abs(top - other.top) <= 4 &&
           std::abs(left - other.left) <= 4 && std::abs(bottom - other.bottom) <= 4 &&
           std::abs(right - other.right) <= 4;
  }
  void Print(const char* what) const {
    std::printf("%-22s %8lld pixels darkened in rows %d-%d, columns %d-%d\n", what, (long long)pixels, top, bottom,
                left, right);
  }
};

// The stroke of the tool of that palette code over `samples`, in a host of
// its own, with the brush the tool paints with (its brush list's current one).
class OurStroke {
 public:
  OurStroke(uint32_t code, std::vector<lm::host::PointerSample> samples) : samples_(std::move(samples)) {
    host_.tools().Load(std::string(LUMARO_MODULE_DIR) + "/brushwork.LMT");
    host_.tools().StartAll();
    host_.procs().NewDocumentOfKind(lm::kDocumentIllustration);
    host_.services().imageDoc->NewImageDoc(lm::kModeRGB, kSize, kSize, &image_);
    for (int c = 0; c < 3; ++c) {
      for (int32_t t = 1; t <= image_->channels[c].channel->TileCount(); ++t)
        image_->channels[c].channel->FillTile(t, 255);
    }
    ready_ = lm::bench::EnterPaintObject(host_, image_, kSize, kSize);
    host_.procs().SelectPaletteTool(host_.procs().FindPaletteTool(code));
  }
  bool Darkened(int row, int column) const {
    uint8_t value = 255;
    image_->channels[0].channel->ReadSegment(row, column, column + 1, &value, 1);
    return value < 255;
  }
  // False when no paint session opened or the stroke failed.
  bool Stroke() {
    if (!ready_) return false;
    host_.painting().Press(samples_, 0);
    return host_.painting().reports().empty();
  }
  Footprint Painted() const {
    Footprint footprint;
    std::vector<uint8_t> row(kSize);
    for (int r = 0; r < kSize; ++r) {
      image_->channels[0].channel->ReadSegment(r, 0, kSize, row.data(), 1);
      for (int c = 0; c < kSize; ++c)
        if (row[size_t(c)] < 255) footprint.Add(r, c);
    }
    return footprint;
  }

 private:
  lm::host::Host host_;
  lm::ImageDoc* image_ = nullptr;
  std::vector<lm::host::PointerSample> samples_;
  bool ready_ = false;
};

// The same dabs drawn by cairo onto a white surface: as many, as wide, at
// the same places.
class CairoStroke {
 public:
  CairoStroke(int diameter, int spacing)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize)),
        cr_(cairo_create(surface_)),
        samples_(Samples(spacing)),
        radius_(diameter / 2.0),
        spacing_(size_t(spacing)) {}
  ~CairoStroke() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  void Stroke() {
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    for (size_t i = 0; i < samples_.size(); i += spacing_) {
      const double x = samples_[i].h, y = samples_[i].v, r = radius_;
      cairo_pattern_t* dab = cairo_pattern_create_radial(x, y, 0, x, y, r);
      cairo_pattern_add_color_stop_rgba(dab, 0, 0, 0, 0, 0.5);
      cairo_pattern_add_color_stop_rgba(dab, 1, 0, 0, 0, 0);
      cairo_set_source(cr_, dab);
      cairo_arc(cr_, x, y, r, 0, 6.283185307179586);
      cairo_fill(cr_);
      cairo_pattern_destroy(dab);
    }
    cairo_surface_flush(surface_);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface_));
  }
  Footprint Painted() const {
    Footprint footprint;
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int r = 0; r < kSize; ++r) {
      const auto* pixels = reinterpret_cast<const uint32_t*>(data + ptrdiff_t(r) * stride);
      for (int c = 0; c < kSize; ++c)
        if (((pixels[c] >> 16) & 0xff) < 255) footprint.Add(r, c);
    }
    return footprint;
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  const std::vector<lm::host::PointerSample> samples_;
  const double radius_;
  const size_t spacing_;
};

// The tool's brush as its strokes show it: the width of its first dab, and
// the samples from one dab to the next (of kProbes samples kProbeStep
// pixels apart, so that the dabs stand apart: those whose centre darkened).
constexpr int kProbes = 24, kProbeStep = 60;
bool ProbeBrush(uint32_t code, int* diameter, int* spacing) {
  std::vector<lm::host::PointerSample> samples;
  for (int i = 0; i < kProbes; ++i) {
    lm::host::PointerSample sample(100 + i * kProbeStep, 100 + i * kProbeStep);
    sample.time = uint64_t(i);
    samples.push_back(sample);
  }
  OurStroke probe(code, samples);
  if (!probe.Stroke()) return false;
  std::vector<int> dabs;  // the samples that laid one
  for (int i = 0; i < kProbes; ++i)
    if (probe.Darkened(100 + i * kProbeStep, 100 + i * kProbeStep)) dabs.push_back(i);
  if (dabs.size() < 2) return false;
  const int first = dabs[0];
  const int centre = 100 + first * kProbeStep;
  int left = centre, right = centre;
  while (left > centre - kProbeStep / 2 && probe.Darkened(centre, left - 1)) --left;
  while (right < centre + kProbeStep / 2 && probe.Darkened(centre, right + 1)) ++right;
  *diameter = right - left + 1;
  *spacing = dabs[1] - dabs[0];
  return true;
}

// A tool's stroke of kDabs dabs on white beside cairo's same dabs: true when
// they painted the same area.
bool SameFootprint(const char* what, uint32_t code, int* diameter, int* spacing) {
  if (!ProbeBrush(code, diameter, spacing)) {
    std::printf("%s: no dab laid\n", what);
    return false;
  }
  OurStroke ours(code, Samples(*spacing));
  if (!ours.Stroke()) {
    std::printf("%s: the stroke failed\n", what);
    return false;
  }
  CairoStroke cairo(*diameter, *spacing);
  cairo.Stroke();
  const Footprint mine = ours.Painted(), theirs = cairo.Painted();
  std::printf("%s, brush %d px, a dab every %d samples:\n", what, *diameter, *spacing);
  mine.Print("  ours:");
  theirs.Print("  cairo:");
  return lm::bench::PrintCheck(std::string(what) + " footprint against cairo's dabs", mine.Matches(theirs),
                               "the painted areas within 5 %");
}

void Strokes(benchmark::State& state, uint32_t code, int spacing) {
  OurStroke ours(code, Samples(spacing));  // one host at a time: made for the run
  for (auto _ : state)
    if (!ours.Stroke()) state.SkipWithError("the stroke failed");
}

void CairoStrokes(benchmark::State& state, int diameter, int spacing) {
  CairoStroke cairo(diameter, spacing);
  for (auto _ : state) cairo.Stroke();
}

struct Tool {
  const char* name;
  uint32_t code;
};
const Tool kTools[] = {{"AirbrushStroke", lm::FourCC("pair")}, {"PaintbrushStroke", lm::FourCC("pbrs")}};

}  // namespace

int main(int argc, char** argv) {
  // Like work first: a stroke of each tool and cairo's, the same area painted.
  bool same = true;
  for (const Tool& tool : kTools) {
    int diameter = 0, spacing = 1;
    same = SameFootprint(tool.name, tool.code, &diameter, &spacing) && same;
    const uint32_t code = tool.code;
    benchmark::RegisterBenchmark((std::string(tool.name) + "/ours").c_str(), [code, spacing](benchmark::State& state) {
      Strokes(state, code, spacing);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(tool.name) + "/cairo").c_str(), [diameter,
                                                                               spacing](benchmark::State& state) {
      CairoStrokes(state, diameter, spacing);
    })->Unit(benchmark::kMillisecond);
  }
  if (!same) {
    std::printf("a tool's stroke painted another area than cairo's dabs: no ratio\n");
    return 1;
  }
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  std::printf("\n");
  lm::bench::PrintRatio(times, "AirbrushStroke/ours", "AirbrushStroke/cairo", "1,000 airbrush dabs", 1.0);
  lm::bench::PrintRatio(times, "PaintbrushStroke/ours", "PaintbrushStroke/cairo", "1,000 paintbrush dabs", 1.0);
  return 0;
}
