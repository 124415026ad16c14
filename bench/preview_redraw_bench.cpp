// A drag over a 4,000 x 3,000 JPEG preview at 100 % in a 592 x 296 pane:
// each redraw composes the pane from the cached preview (no encoder is
// rebuilt), the origin moving 7 pixels across and 5 down a step. The budget
// is 20 ms of CPU a redraw.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "host/host.h"
#include "module_globals.h"
#include "pane_pixels.h"
#include "preview_item.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"

namespace {

using namespace lm::rasterport;

constexpr int32_t kWidth = 4000, kHeight = 3000, kPaneWidth = 592, kPaneHeight = 296;

struct Preview {
  lm::host::Host host;
  lm::bench::ModuleGlobals globals{host};
  lm::ImageDoc* source = nullptr;
  PreviewItem item;

  Preview() {
    host.services().imageDoc->NewImageDoc(lm::kModeRGB, kHeight, kWidth, &source);
    std::mt19937 random(5);
    std::vector<uint8_t> plane(size_t(kWidth) * kHeight);
    const lm::Rect32 all{0, 0, kHeight, kWidth};
    for (int p = 0; p < 3; ++p) {
      for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
          plane[size_t(y) * kWidth + size_t(x)] = uint8_t((x * (p + 1) + y * (3 - p)) / 16 + random() % 7);
      host.services().channel->WriteChannelRect(source->channels[p].channel, &all, plane.data(), kWidth, 1);
    }
    item.SelectSettingsKind(kJpegSettingsKind);
    item.SetShowsPreview(1);
  }
  ~Preview() { host.services().imageDoc->DisposeImageDoc(source); }
};

void Redraw(benchmark::State& state, Preview* preview) {
  const uint8_t face[3] = {192, 192, 192};
  PaneView view{1.0, 0.0, 0.0};
  for (auto _ : state) {
    PixelBuffer buffer;
    if (buffer.Allocate(lm::Rect32{0, 0, kPaneHeight, kPaneWidth}, lm::kModeRGB) != 0)
      return state.SkipWithError("no pane buffer");
    ComposePanePixels(preview->item, view, face, buffer);
    benchmark::DoNotOptimize(*buffer.PixelAt(kPaneHeight / 2, kPaneWidth / 2, 0));
    view.originH = view.originH + 7 > kWidth - kPaneWidth ? 0 : view.originH + 7;
    view.originV = view.originV + 5 > kHeight - kPaneHeight ? 0 : view.originV + 5;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Preview preview;
  if (preview.item.ApplySettings(preview.source, 0) != 0 || preview.item.PreviewImage() == nullptr ||
      preview.item.PreviewImage() == preview.source) {
    std::fprintf(stderr, "the JPEG preview was not built\n");
    return 1;
  }
  benchmark::RegisterBenchmark("PaneRedraw/drag", Redraw, &preview)
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime();
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  const double each = times.Time("PaneRedraw/drag");
  if (each >= 0) std::printf("\neach redraw of a 592 x 296 pane: %.2f ms of real time (budget 20 ms of CPU)\n", each);
  return 0;
}
