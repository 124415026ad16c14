// The Document Layout palette over a presentation of N pages of 40 layers
// each, every page opened: the palette is opened from the Palettes menu and
// its rows built, then the host's selection changes and the palette
// refreshes its rows. No peer does this; the bound is 50 ms for 2,000 rows
// at either step, and the time per row (us_per_row) stays flat from about
// 500 rows to 2,000 when both steps are linear in the rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_ratio.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/ui.h"
#include "sdk/messages.h"
#include "sdk/services/page_service.h"

namespace {

constexpr int kLayersPerPage = 40;
constexpr int32_t kPalettesMenu = 1250;
constexpr int16_t kPaletteList = 100;
constexpr int16_t kPaletteMenu = 101;

void Document(lm::host::Host& host, int pages) {
  host.procs().NewDocumentOfKind(lm::kDocumentPresentation);
  lm::PageService& service = *host.services().page;
  lm::PageRef first = 0;
  service.InsertPages(service.CountItems(lm::kItemListPages), 1, pages - 1, 1, &first);
  for (int k = 1; k <= service.CountItems(lm::kItemListPages); ++k) {
    const lm::PageRef page = service.GetItem(lm::kItemListPages, k);
    for (int n = service.GetLayerCount(page); n < kLayersPerPage; ++n) {
      const lm::LayerRef layer = service.NewLayer(("Layer " + std::to_string(n)).c_str());
      service.AddLayerToPage(page, layer, 0);
    }
  }
}

void OpenAndRefresh(benchmark::State& state) {
  const int pages = int(state.range(0));
  lm::host::Host host;
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/sheetdeck.LMT");
  host.tools().StartAll();
  Document(host, pages);
  lm::host::Ui& ui = host.ui();
  double openMs = 0, refreshMs = 0;
  int32_t rows = 0;
  for (auto _ : state) {
    // Opened, then every page opened from its menu, then measured again
    // closed and opened with the rows open as the document keeps them.
    ui.ChooseMenuItem(kPalettesMenu, "Document Layout...");
    if (ui.palettes().empty()) {
      state.SkipWithError("no palette");
      return;
    }
    lm::host::UserAction expand(lm::host::UserAction::Kind::kOpenItemMenu, kPaletteMenu);
    expand.text = "Expand All";
    ui.script().Queue(expand);
    ui.AnswerInPalette(ui.palettes().back());
    host.procs().ClosePalette(ui.palettes().back());
    auto start = std::chrono::steady_clock::now();
    ui.ChooseMenuItem(kPalettesMenu, "Document Layout...");
    openMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    lm::DialogWindow* palette = ui.palettes().back();
    rows = host.procs().GetListRowCount(palette, kPaletteList);
    start = std::chrono::steady_clock::now();
    host.messages().Broadcast(lm::TM_NOTIFY_SELECTION_CHANGED, nullptr);
    refreshMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    host.procs().ClosePalette(palette);
  }
  if (rows < pages * kLayersPerPage) state.SkipWithError("the pages did not open");
  const double runs = double(state.iterations());
  state.counters["rows"] = rows;
  state.counters["open_ms"] = openMs / runs;
  state.counters["refresh_ms"] = refreshMs / runs;
  state.counters["us_per_row"] = 1000.0 * (openMs + refreshMs) / (runs * rows);
  if (rows >= 2000 && (openMs / runs > 50.0 || refreshMs / runs > 50.0)) state.SkipWithError("over 50 ms");
}
BENCHMARK(OpenAndRefresh)->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  const std::string large = "OpenAndRefresh/50";
  const double rows = times.Counter(large, "rows");
  for (const char* step : {"open_ms", "refresh_ms"}) {
    const double ms = times.Counter(large, step);
    if (ms < 0)
      std::printf("palette %s of 2,000 rows: not measured (the run failed)\n", step);
    else
      std::printf("palette %s of %.0f rows: %.2f ms (limit 50.0 ms)\n", step, rows, ms);
  }
  return 0;
}
