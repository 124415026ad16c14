// The Sequences palette's row table on a large model: one set of 200
// sequences of 50 steps each, every sequence open (10201 rows). A full
// rebuild of the rows (every row written afresh) and one paint of 40 rows
// must each stay under 50 ms; opening every sequence is timed at two model
// sizes, whose ratio shows it grows with the rows alone.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_ratio.h"
#include "host/action_manager.h"
#include "host/actions.h"
#include "host/broker.h"
#include "host/host.h"
#include "item_refs.h"
#include "outline.h"
#include "outline_state.h"
#include "palette.h"
#include "palette_state.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "row_drawing.h"
#include "row_table.h"
#include "sdk/module_resources.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::sequencer;

constexpr uint32_t kSteps = 50;
constexpr double kLimitMs = 50.0;

class Engine {
 public:
  Engine() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    lm::ModuleInstance = &lumaro_module_resources;
    void* table = nullptr;
    host.broker().Acquire(lm::kActionManagerSuiteName, lm::kActionManagerSuiteVersion, &table);
    SetSuite(static_cast<lm::ActionManagerSuite*>(table));
  }
  ~Engine() {
    SetSuite(nullptr);
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  lm::host::Host host;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

// A set of `sequences` sequences of kSteps steps each, and a palette on it
// with every sequence open.
class Model {
 public:
  explicit Model(uint32_t sequences) {
    TheEngine();
    lm::ActionManagerSuite& s = S();
    s.NewSet(&set_);
    s.InsertSet(uint32_t(s.CountSets()) + 1, set_);
    for (uint32_t j = 1; j <= sequences; ++j) {
      Sequence sequence = nullptr;
      s.NewSequence(&sequence);
      s.InsertSequence(set_, j, sequence);
      for (uint32_t k = 1; k <= kSteps; ++k) {
        lm::host::RecordedStep recorded;
        recorded.ownerCode = kOwner;
        recorded.actionId = k;
        recorded.dialogMode = lm::kStepDialogHidden;
        s.InsertStep(sequence, k, TheEngine().host.actions().manager().NewStep(std::move(recorded)));
      }
    }
    palette_ = CreateSequencesPalette(0, 10, 10, 0, 0, false);
  }
  ~Model() {
    if (palette_ != nullptr) lm::Host().ClosePalette(palette_);
    uint32_t position = 0;
    for (int32_t i = 1; i <= S().CountSets(); ++i) {
      if (S().GetSetAt(uint32_t(i)) == set_) position = uint32_t(i);
    }
    if (position != 0 && S().RemoveSetAt(position) == 0) S().DisposeSet(set_);
  }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  lm::DialogWindow* palette() const { return palette_; }
  uint32_t setIndex() const { return uint32_t(S().CountSets()); }
  int32_t OpenAll() {
    int32_t status = SetExpandState(palette_, ItemPath{setIndex(), 0, 0, 0, 0}, kNodeOpen);
    const uint32_t sequences = uint32_t(S().CountSequences(set_));
    for (uint32_t j = 1; j <= sequences && status == 0; ++j)
      status = SetExpandState(palette_, ItemPath{setIndex(), j, 0, 0, 0}, kNodeOpen);
    return status == 0 ? RebuildRows(palette_) : status;
  }

 private:
  Set set_ = nullptr;
  lm::DialogWindow* palette_ = nullptr;
};

// Every row written afresh: the table is emptied first, as after the view
// mode switched.
void FullRebuild(benchmark::State& state) {
  Model model(200);
  if (model.palette() == nullptr || model.OpenAll() != 0 || RowCount(model.palette()) != 1 + 200 * (1 + kSteps)) {
    state.SkipWithError("the rows of the model were not made");
    return;
  }
  PaletteState& palette = *GetPaletteState(model.palette());
  for (auto _ : state) {
    state.PauseTiming();
    lm::Host().ResizeMemBlock(&palette.rows, 0);
    lm::Host().SetListRowCount(model.palette(), kListItem, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(RebuildRows(model.palette()));
  }
  state.counters["rows"] = double(RowCount(model.palette()));
}

// One paint of 40 rows into the list's context.
void PaintForty(benchmark::State& state) {
  Model model(200);
  if (model.palette() == nullptr || model.OpenAll() != 0) {
    state.SkipWithError("the rows of the model were not made");
    return;
  }
  using namespace platform;
  const HWND list = static_cast<HWND>(lm::Host().GetDialogItemWindow(model.palette(), kListItem));
  HDC dc = GetDC(list);
  for (auto _ : state) {
    for (int32_t r = 1; r <= 40; ++r) {
      lm::ListRowDrawRecord record{};
      record.target = dc;
      record.rect = lm::Rect16{int16_t((r - 1) * kRowHeight), 0, int16_t(r * kRowHeight), kCellWidth};
      record.row = 100 + r;
      benchmark::DoNotOptimize(DrawRow(model.palette(), record));
    }
  }
  ReleaseDC(list, dc);
}

// Opening every sequence of a set of `sequences` (the rows made once).
void OpenEverySequence(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* model = new Model(uint32_t(state.range(0)));
    state.ResumeTiming();
    benchmark::DoNotOptimize(model->OpenAll());
    state.PauseTiming();
    delete model;
    state.ResumeTiming();
  }
}

BENCHMARK(FullRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintForty)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenEverySequence)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  int failed = 0;
  for (const char* name : {"FullRebuild", "PaintForty"}) {
    const double ms = times.Time(name);
    if (ms < 0) continue;
    std::printf("%s: %.3f ms (limit %.1f ms)\n", name, ms, kLimitMs);
    failed += ms > kLimitMs ? 1 : 0;
  }
  const double small = times.Time("OpenEverySequence/50"), large = times.Time("OpenEverySequence/200");
  if (small > 0 && large > 0)
    std::printf("opening every sequence, 4 times the rows: %.2f times the time\n", large / small);
  return failed == 0 ? 0 : 1;
}
