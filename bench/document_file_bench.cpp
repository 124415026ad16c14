// The host's document file against the JSON parsers it stands on: a 50 MB
// document of groups 1,000 levels deep (and one of half its size, and one of
// the same size ten levels deep) loaded and saved through the host, beside
// simdjson's and nlohmann's own parse of the same text. Loading and saving
// are linear when the half-size document takes half the time and depth
// costs nothing. The two sizes' loads alternate load by load, so that each
// quotient compares loads made at like moments of the machine.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "bench_ratio.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host_testing/nested_document.h"

namespace {

namespace fs = std::filesystem;

// Rectangles a level for 50 MB at 1,000 levels.
constexpr size_t kLeaves = 590;

const std::string& Text(int which) {
  static const std::string deep = lm::testing::NestedGroupsDocument(1000, kLeaves);
  static const std::string half = lm::testing::NestedGroupsDocument(1000, kLeaves / 2);
  static const std::string shallow = lm::testing::NestedGroupsDocument(10, kLeaves * 100);
  return which == 0 ? deep : which == 1 ? half : shallow;
}

lm::host::Host& TheHost() {
  static const fs::path folder = fs::temp_directory_path() / ("document_file_bench_" + std::to_string(::getpid()));
  static lm::host::Host host([] {
    lm::host::HostOptions options;
    options.settingsDir = folder / "settings";
    return options;
  }());
  return host;
}

void SetBytes(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_Simdjson(benchmark::State& state) {
  const std::string& text = Text(int(state.range(0)));
  simdjson::dom::parser parser;
  if (parser.allocate(text.size(), 3000) != simdjson::SUCCESS) state.SkipWithError("no memory");
  for (auto _ : state) benchmark::DoNotOptimize(parser.parse(text).error());
  SetBytes(state, text);
}

void BM_Nlohmann(benchmark::State& state) {
  const std::string& text = Text(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  SetBytes(state, text);
}

void BM_Load(benchmark::State& state) {
  const std::string& text = Text(int(state.range(0)));
  for (auto _ : state) {
    const lm::DocumentRef ref = lm::host::LoadDocumentText(TheHost(), text);
    state.PauseTiming();
    TheHost().documents().CloseDocument(ref);
    state.ResumeTiming();
  }
  SetBytes(state, text);
}

void BM_Save(benchmark::State& state) {
  const std::string& text = Text(int(state.range(0)));
  const lm::DocumentRef ref = lm::host::LoadDocumentText(TheHost(), text);
  size_t saved = 0;
  for (auto _ : state) saved = lm::host::SaveDocumentText(TheHost(), ref).size();
  TheHost().documents().CloseDocument(ref);
  state.counters["savedMB"] = double(saved) / 1e6;
  SetBytes(state, text);
}

// The processor time of each run beside its real time: on a shared machine
// the real time of a run that pages in a gigabyte grows with what else runs.
class ProcessorTimes : public lm::bench::TimesReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    TimesReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        cpu_[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
      }
    }
  }
  void PrintRatio(const std::string& ours, const std::string& theirs, const char* label) const {
    const auto a = cpu_.find(ours), b = cpu_.find(theirs);
    if (a != cpu_.end() && b != cpu_.end() && b->second > 0)
      std::printf("%s, processor time: ours / theirs = %.2f\n", label, a->second / b->second);
  }

 private:
  std::map<std::string, double> cpu_;
};

// Pairs of alternated loads of the two sizes, a load each (0.2-0.5 s).
constexpr int kLinearPairs = 15;

// The 50 MB load against the 25 MB one, each once at a time in alternated
// pairs, each load's document closed untimed before the next. False when a
// load failed.
bool AlternateSizes() {
  lm::DocumentRef loaded = lm::kNoRef;
  const auto load = [&loaded](int which) { loaded = lm::host::LoadDocumentText(TheHost(), Text(which)); };
  bool ok = true;
  const lm::bench::Alternated times = lm::bench::Alternate(
      kLinearPairs, 0, [&](int) { load(0); }, [&](int) { load(1); },
      [&] {
        ok = loaded != lm::kNoRef && ok;
        TheHost().documents().CloseDocument(loaded);
        loaded = lm::kNoRef;
      });
  lm::bench::PrintAlternated("load: 50 MB against 25 MB (linear: 2)", times, "25 MB", 2.2);
  return ok;
}

// 0: 50 MB at 1,000 levels, 1: 25 MB at 1,000 levels, 2: 50 MB at 10 levels.
BENCHMARK(BM_Simdjson)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Nlohmann)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Load)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  std::printf("documents: %.1f MB and %.1f MB at 1,000 levels, %.1f MB at 10 levels\n", Text(0).size() / 1e6,
              Text(1).size() / 1e6, Text(2).size() / 1e6);
  // The cases alternate, five times each unless the command line says
  // otherwise, and the medians count.
  ProcessorTimes times;
  lm::bench::RunInterleaved(argc, argv, times);
  lm::bench::PrintRatio(times, "BM_Load/0", "BM_Nlohmann/0", "load of 50 MB against nlohmann's parse", 1.5);
  lm::bench::PrintRatio(times, "BM_Load/0", "BM_Simdjson/0", "load of 50 MB against simdjson's parse");
  lm::bench::PrintRatio(times, "BM_Save/0", "BM_Save/1", "save: 50 MB against 25 MB (linear: 2)");
  times.PrintRatio("BM_Save/0", "BM_Save/1", "save: 50 MB against 25 MB (linear: 2)");
  lm::bench::PrintRatio(times, "BM_Load/0", "BM_Load/2", "load: 1,000 levels against 10 (linear: 1)", 1.5);
  lm::bench::PrintRatio(times, "BM_Save/0", "BM_Save/2", "save: 1,000 levels against 10 (linear: 1)");
  const bool loaded = AlternateSizes();
  fs::remove_all(fs::temp_directory_path() / ("document_file_bench_" + std::to_string(::getpid())));
  if (!loaded) std::fprintf(stderr, "a load failed\n");
  return loaded ? 0 : 1;
}
