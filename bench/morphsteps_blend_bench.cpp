// The blend engine's build of a 200-step static blend between two 500-point
// closed outlines against a NumPy model of the same interpolation (every
// step's points as one vectorised expression), in one run; the ratio of the
// times is printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "blend_build.h"
#include "blend_records.h"
#include "blend_state.h"
#include "host/host.h"
#include "host/undo.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace {

constexpr int kPoints = 500;  // 125 cubic segments
constexpr int kSteps = 200;

// A wavy closed outline of kPoints Bezier points around (cv, ch).
lm::ObjectRef Outline(double cv, double ch, double radius, int waves) {
  std::vector<lm::FixedPoint> points;
  const int segments = kPoints / 4;
  auto at = [&](int i) {
    const double a = 2 * M_PI * i / segments;
    const double r = radius * (1 + 0.1 * std::sin(waves * a));
    return lm::FixedPoint{lm::Fixed((cv + r * std::sin(a)) * 65536), lm::Fixed((ch + r * std::cos(a)) * 65536)};
  };
  for (int s = 0; s < segments; ++s) {
    const lm::FixedPoint p0 = at(s);
    const lm::FixedPoint p3 = at(s + 1 == segments ? 0 : s + 1);
    points.push_back(p0);
    points.push_back({p0.v + (p3.v - p0.v) / 3, p0.h + (p3.h - p0.h) / 3});
    points.push_back({p0.v + 2 * (p3.v - p0.v) / 3, p0.h + 2 * (p3.h - p0.h) / 3});
    points.push_back(p3);
  }
  const lm::ObjectRef object = lm::Host().NewObject();
  lm::Host().MakeObjectOfKind(lm::kObjectBezier, object);
  lm::Host().SetObjectPoints(object, points.data(), int32_t(points.size()));
  lm::Host().SetObjectFlags(object, lm::kObjectClosed, 1);
  lm::Services().page->PlaceObjectAt(nullptr, object);
  return object;
}

void EngineBlend(benchmark::State& state) {
  lm::host::Host host;
  lm::ModuleHostProcs = &host.procs();
  lm::ModuleHostGlobals = &host.globals();
  host.procs().NewDocumentOfKind(1);
  const lm::ObjectRef a = Outline(200, 200, 100, 7);
  const lm::ObjectRef b = Outline(500, 500, 60, 11);
  lm::morphsteps::BlendCommand command{};
  lm::morphsteps::SetBlendDefaults(command, 0);
  command.settings.shapeCount = kSteps + 2;
  command.settings.flags = 0;
  lm::SelectionService& selection = *lm::Services().selection;
  lm::PageService& pages = *lm::Services().page;
  for (auto _ : state) {
    selection.DeselectAll();
    selection.SelectObject(a, nullptr, 0, 0);
    selection.SelectObject(b, nullptr, 0, 0);
    lm::ObjectRef path = lm::kNoObject;
    lm::morphsteps::BuildBlend(command.settings, &path);
    if (lm::morphsteps::Engine().error != 0) {
      state.SkipWithError("the blend failed");
      break;
    }
    state.PauseTiming();
    const lm::LayerRef layer = pages.GetCurrentLayer();
    for (int32_t i = pages.GetObjectCount(layer); i >= 1; --i) {
      const lm::ObjectRef object = pages.GetObjectByIndex(layer, i);
      if (object != a && object != b) lm::Host().DisposeObject(object);
    }
    host.undo().Clear();
    state.ResumeTiming();
  }
  lm::Host().FreeMemBlock(command.groupInfo.entries);
  lm::ModuleHostProcs = nullptr;
  lm::ModuleHostGlobals = nullptr;
}

// The model runs once, timing itself; its time per blend is this run's time.
void NumpyModel(benchmark::State& state) {
  const std::string command = std::string(LUMARO_PYTHON) + " " + LUMARO_BENCH_DIR + "/morphsteps_numpy_model.py " +
                              std::to_string(kPoints) + " " + std::to_string(kSteps);
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    double seconds = -1;
    if (pipe == nullptr || std::fscanf(pipe, "%lf", &seconds) != 1 || pclose(pipe) != 0 || seconds <= 0) {
      state.SkipWithError("the NumPy model did not run (python3-numpy)");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

BENCHMARK(EngineBlend)->Unit(benchmark::kMillisecond);
BENCHMARK(NumpyModel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  const std::string label = std::to_string(kSteps) + "-step blend of two " + std::to_string(kPoints) +
                            "-point outlines, NumPy interpolating the same steps";
  lm::bench::PrintRatio(times, "EngineBlend", "NumpyModel", label.c_str());
  return 0;
}
