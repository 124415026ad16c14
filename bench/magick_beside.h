// The main of a bench that times each case of ours beside MagickCore's and
// prints the ratios, with MagickCore set up around the runs.
#pragma once

#include <magick/MagickCore.h>

#include <cstdio>

#include "bench_ratio.h"

namespace lm::bench {

// `after` runs once the ratios are printed, while MagickCore is still up.
template <typename Cases, typename Ours, typename Theirs, typename After>
int RunBesideMagickCore(int argc, char** argv, const Cases& cases, Ours ours, Theirs theirs, After after) {
  MagickCoreGenesis(argv[0], MagickFalse);
  RegisterBeside(cases, ours, "magick", theirs);
  TimesReporter times;
  RunBenchmarks(&argc, argv, times);
  std::printf("\n");
  PrintCaseRatios(times, cases, "magick", "MagickCore", 0, kFilterRowsWhy);
  after(times);
  MagickCoreTerminus();
  return 0;
}

template <typename Cases, typename Ours, typename Theirs>
int RunBesideMagickCore(int argc, char** argv, const Cases& cases, Ours ours, Theirs theirs) {
  return RunBesideMagickCore(argc, argv, cases, ours, theirs, [](const TimesReporter&) {});
}

}  // namespace lm::bench
