// Runs the registered benchmarks and keeps each one's real time per
// iteration, so that a benchmark can print how ours compares with the
// reference beside it. With repetitions the median is kept (the mean when
// only that is reported), else the single run's time.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lm::bench {

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const int rank = run.run_type == Run::RT_Iteration ? 1
                       : run.aggregate_name == "mean"    ? 2
                       : run.aggregate_name == "median"  ? 3
                                                         : 0;
      if (rank == 0) continue;
      std::string key = run.run_name.function_name;
      if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
      Kept& kept = times_[key];
      if (rank >= kept.rank) kept = {run.GetAdjustedRealTime(), rank};
    }
  }
  // The kept time of the benchmark named `name`; negative when it did not run.
  double Time(const std::string& name) const {
    const auto it = times_.find(name);
    return it != times_.end() ? it->second.time : -1;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, kept] : times_) names.push_back(name);
    return names;
  }

 private:
  struct Kept {
    double time = 0;
    int rank = 0;
  };
  std::map<std::string, Kept> times_;
};

// Runs what the command line selects and answers the kept times.
inline void RunBenchmarks(int* argc, char** argv, TimesReporter& reporter) {
  benchmark::Initialize(argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

// The same with the repetitions of the sides alternating and the median of
// five kept, unless the command line says otherwise: a single run of each
// side would compare one cold start with one warm one.
inline void RunInterleaved(int argc, char** argv, TimesReporter& reporter) {
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string repetitions = "--benchmark_repetitions=5";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  const bool repeated = std::any_of(args.begin() + 1, args.end(), [](const char* arg) {
    return std::string_view(arg).starts_with("--benchmark_repetitions");
  });
  if (!repeated) {
    args.insert(args.begin() + 1, aggregates.data());
    args.insert(args.begin() + 1, repetitions.data());
  }
  args.insert(args.begin() + 1, interleave.data());
  int count = int(args.size());
  RunBenchmarks(&count, args.data(), reporter);
}

// "<label>: ours / theirs = R (target ...)" when both ran.
inline void PrintRatio(const TimesReporter& times, const std::string& ours, const std::string& theirs,
                       const char* label, double target = 0) {
  const double a = times.Time(ours), b = times.Time(theirs);
  if (a < 0 || b <= 0) return;
  if (target > 0)
    std::printf("%s: ours / theirs = %.2f (target at most %.2f)\n", label, a / b, target);
  else
    std::printf("%s: ours / theirs = %.2f\n", label, a / b);
}

// Registers "<case>/ours" and "<case>/<theirs>" for each case (a type with a
// `name`), both timed in milliseconds.
template <typename Cases, typename Ours, typename Theirs>
void RegisterBeside(const Cases& cases, Ours ours, const char* theirsName, Theirs theirs) {
  for (const auto& c : cases) {
    benchmark::RegisterBenchmark((std::string(c.name) + "/ours").c_str(), ours, c)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(c.name) + "/" + theirsName).c_str(), theirs, c)
        ->Unit(benchmark::kMillisecond);
  }
}

// "ratio ours / <label>" and a line per case whose reference ran.
template <typename Cases>
void PrintCaseRatios(const TimesReporter& times, const Cases& cases, const char* theirsName, const char* label) {
  std::printf("ratio ours / %s (below 1: ours is faster)\n", label);
  for (const auto& c : cases) {
    const double theirs = times.Time(std::string(c.name) + "/" + theirsName);
    if (theirs > 0) std::printf("  %-10s %.2f\n", c.name, times.Time(std::string(c.name) + "/ours") / theirs);
  }
}

// The wall-clock seconds `f` takes, for benchmarks timed in one run.
template <typename F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace lm::bench
