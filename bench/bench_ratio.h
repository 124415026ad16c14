// Runs the registered benchmarks and keeps each one's real time per
// iteration, so that a benchmark can print how ours compares with the
// reference beside it. With repetitions the median is kept (the mean when
// only that is reported), else the single run's time.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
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
      if (rank >= kept.rank) {
        kept = {run.GetAdjustedRealTime(), rank, {}};
        for (const auto& [name, counter] : run.counters) kept.counters[name] = counter.value;
      }
    }
  }
  // The counter `counter` the benchmark `name` set; negative when it did not run.
  double Counter(const std::string& name, const std::string& counter) const {
    const auto it = times_.find(name);
    if (it == times_.end()) return -1;
    const auto found = it->second.counters.find(counter);
    return found != it->second.counters.end() ? found->second : -1;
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
    std::map<std::string, double> counters;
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

// A row of the bench table, in the one form bench/table.py reads:
//   "<label>: ours / theirs = R (target at most T)", or, for a bench that sets
//   no bound, "... (target: none given, <why>)".
inline void PrintRow(const std::string& label, double ratio, double target, const char* whyNoTarget = nullptr) {
  if (target > 0)
    std::printf("%s: ours / theirs = %.2f (target at most %.2f)\n", label.c_str(), ratio, target);
  else
    std::printf("%s: ours / theirs = %.2f (target: none given%s%s)\n", label.c_str(), ratio,
                whyNoTarget != nullptr ? ", " : "", whyNoTarget != nullptr ? whyNoTarget : "");
}

// The row of a label whose sides did not both run, so that the table shows
// it instead of leaving it out.
inline void PrintNotMeasured(const std::string& label, const char* why) {
  std::printf("%s: ours / theirs = not measured (%s)\n", label.c_str(), why);
}

// The like-for-like check of a bench, printed before its timings count:
// "check: <what>: same (<detail>)" or "check: <what>: DIFFERENT (<detail>)".
// Answers `same`.
inline bool PrintCheck(const std::string& what, bool same, const std::string& detail) {
  std::printf("check: %s: %s (%s)\n", what.c_str(), same ? "same" : "DIFFERENT", detail.c_str());
  std::fflush(stdout);
  return same;
}

// The row of the times kept for `ours` and `theirs`.
inline void PrintRatio(const TimesReporter& times, const std::string& ours, const std::string& theirs,
                       const char* label, double target = 0, const char* whyNoTarget = nullptr) {
  const double a = times.Time(ours), b = times.Time(theirs);
  if (a < 0 || b <= 0) {
    PrintNotMeasured(label, a < 0 ? "ours did not run" : "the reference did not run");
    return;
  }
  PrintRow(label, a / b, target, whyNoTarget);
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

// Why a filter's library-level rows give no target: bench/e2e.sh times the
// user's job, the file through `lumaro filter`, against the tools' commands.
inline constexpr const char* kFilterRowsWhy =
    "the filter host's run against the library's on bare buffers; bench/e2e.sh holds the user jobs' targets";

// A row per case: "<label> <case>: ours / theirs = R (target ...)".
template <typename Cases>
void PrintCaseRatios(const TimesReporter& times, const Cases& cases, const char* theirsName, const char* label,
                     double target = 0, const char* whyNoTarget = nullptr) {
  for (const auto& c : cases) {
    PrintRatio(times, std::string(c.name) + "/ours", std::string(c.name) + "/" + theirsName,
               (std::string(label) + " " + c.name).c_str(), target, whyNoTarget);
  }
}

// The wall-clock seconds `f` takes, for benchmarks timed in one run.
template <typename F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median of `values` (the upper middle one of an even count).
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + ptrdiff_t(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The seconds a call of each of two sides took, repetition by repetition, in
// the order they ran as pairs: repetition i of ours beside repetition i of
// theirs, the one run right after (or right before) the other.
struct Alternated {
  std::vector<double> ours, theirs;
  // The median of the pairs' quotients: a change of the machine's load falls
  // on both halves of a pair alike, so each quotient compares like moments.
  double Ratio() const {
    std::vector<double> quotients;
    for (size_t i = 0; i < ours.size() && i < theirs.size(); ++i) quotients.push_back(ours[i] / theirs[i]);
    return Median(quotients);
  }
};

// Nothing to clear between repetitions.
struct NothingToSettle {
  void operator()() const {}
};

// Runs two sides that do the same work in alternation: each once untimed
// (caches, page faults, lazy set-up), then `pairs` repetitions of each in the
// order A B, B A, A B, ..., so that neither always goes first. A repetition
// calls its side as many times as its warm-up says fill `minSeconds` (at
// least once) and keeps the seconds a call; every repetition is kept.
// `ours(i)` and `theirs(i)` are told the repetition's number (-1 for the
// warm-up), for a bench whose repetitions take turns over several inputs.
// `settle()` runs untimed after every repetition of either side, for what a
// side's calls leave to be freed that is not the work compared.
template <typename Ours, typename Theirs, typename Settle = NothingToSettle>
Alternated Alternate(int pairs, double minSeconds, Ours&& ours, Theirs&& theirs, Settle&& settle = Settle{}) {
  const auto callsFor = [minSeconds](double warm) {
    return warm >= minSeconds || warm <= 0 ? 1 : int(std::ceil(minSeconds / warm));
  };
  const double oursWarm = Seconds([&] { ours(-1); });
  settle();
  const double theirsWarm = Seconds([&] { theirs(-1); });
  settle();
  const int oursCalls = callsFor(oursWarm), theirsCalls = callsFor(theirsWarm);
  const auto repeat = [&settle](auto& side, int calls, int repetition) {
    const double seconds = Seconds([&] {
                             for (int k = 0; k < calls; ++k) side(repetition);
                           }) /
                           calls;
    settle();
    return seconds;
  };
  Alternated times;
  for (int i = 0; i < pairs; ++i) {
    if (i % 2 == 0) {
      times.ours.push_back(repeat(ours, oursCalls, i));
      times.theirs.push_back(repeat(theirs, theirsCalls, i));
    } else {
      times.theirs.push_back(repeat(theirs, theirsCalls, i));
      times.ours.push_back(repeat(ours, oursCalls, i));
    }
  }
  return times;
}

// The row of an alternation, then its spread on the line after it: each
// side's median and range in milliseconds and the range of the pairs'
// quotients, so that a reader sees how far one run can be trusted.
inline void PrintAlternated(const std::string& label, const Alternated& times, const char* theirsName, double target) {
  if (times.ours.empty() || times.theirs.empty()) {
    PrintNotMeasured(label, "no repetitions ran");
    return;
  }
  PrintRow(label, times.Ratio(), target);
  std::vector<double> quotients;
  for (size_t i = 0; i < times.ours.size() && i < times.theirs.size(); ++i)
    quotients.push_back(times.ours[i] / times.theirs[i]);
  const auto [lowQ, highQ] = std::minmax_element(quotients.begin(), quotients.end());
  const auto side = [](const std::vector<double>& s) {
    const auto [low, high] = std::minmax_element(s.begin(), s.end());
    char text[96];
    std::snprintf(text, sizeof text, "%.3f ms (%.3f-%.3f)", Median(s) * 1e3, *low * 1e3, *high * 1e3);
    return std::string(text);
  };
  std::printf("  %zu alternated pairs after a warm-up each: ours %s, %s %s; the pairs' quotients %.2f-%.2f\n",
              quotients.size(), side(times.ours).c_str(), theirsName, side(times.theirs).c_str(), *lowQ, *highQ);
  std::fflush(stdout);
}

}  // namespace lm::bench
