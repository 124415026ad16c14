// The ClipArt keyword search over a lexicon of 200,000 words written by the
// tests' volume writer: a prefix query (narrowed by the block index) and a
// leading-star scan of every entry, one 512-byte page read at a time, beside
// `grep -c` over the same words as plain text, in alternating rounds. Times
// and the scan's ratios are printed; the prefix query must answer in 20 ms
// and the scan in 200 ms.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "clipart/lexicon_engine.h"
#include "clipart/volume_file.h"
#include "host/host.h"
#include "shell/module_globals.h"

namespace {

namespace fs = std::filesystem;
using namespace lm::macros;

constexpr int kWords = 200000;
constexpr int kRounds = 9;

using lm::bench::Median;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The processor time of the finished children, user and system.
double ChildSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The numbers a query finds, -1 when the search failed.
long Count(lm::MemBlock found) {
  if (found == nullptr) return 0;
  const long count = long(lm::ModuleHostProcs->GetBlockSize(found) / 4);
  lm::ModuleHostProcs->FreeMemBlock(found);
  return count;
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / ("clipart-bench-" + std::to_string(::getpid()));
  const std::string make = "/usr/bin/python3 " LUMARO_SOURCE_DIR "/modules/Macros/tests/data/make_clipart_volumes.py " +
                           folder.string() + " --words " + std::to_string(kWords);
  if (std::system(make.c_str()) != 0) {
    std::fprintf(stderr, "the volume writer failed\n");
    return 1;
  }
  lm::host::Host host;
  lm::ModuleHostProcs = &host.procs();
  lm::ModuleHostGlobals = &host.globals();
  void* file = OpenVolumeFile((folder / "clipart.ndx").c_str());
  static uint8_t header[kLexiconHeaderSize];
  static uint8_t page[kLexiconPageSize];
  if (file == nullptr || LexiconReadAt(file, 0, kLexiconHeaderSize, header) != int32_t(kLexiconHeaderSize)) {
    std::fprintf(stderr, "the lexicon did not open\n");
    return 1;
  }
  LexiconSwapHeader(header);
  // The search's own order of preparing the engine.
  auto prepare = [&] {
    LexiconState& state = Lexicon();
    LexiconReset();
    state.pageBuffer = page;
    state.header = header;
    state.indexedFile = file;
    LexiconLoadIndex();
    state.indexedFile = nullptr;
    LexiconSelectFile(file);
    state.stripMarks = 0;
    state.numberDigits = -1;
  };
  long prefixFound = 0, scanFound = 0;
  const double prefix = lm::bench::Seconds([&] {
    prepare();
    prefixFound = Count(LexiconFindWords("bebe*", 0));
    LexiconFreeBlock(&Lexicon().blockIndex);
  });
  const std::string grep = "grep -c kipo " + (folder / "words.txt").string() + " > " + (folder / "count").string();
  // The scan and grep alternate, each measured in wall and processor time
  // (grep's as its finished child's), and the medians are compared: a
  // loaded machine stretches single runs.
  std::vector<double> scanWall, scanCpu, grepWall, grepCpu;
  int status = 0;
  for (int round = 0; round < kRounds; ++round) {
    const double cpuBefore = ThreadSeconds();
    scanWall.push_back(lm::bench::Seconds([&] {
      prepare();
      scanFound = Count(LexiconFindWords("*kipo*", 0));
      LexiconFreeBlock(&Lexicon().blockIndex);
    }));
    scanCpu.push_back(ThreadSeconds() - cpuBefore);
    const double childBefore = ChildSeconds();
    grepWall.push_back(lm::bench::Seconds([&] { status |= std::system(grep.c_str()); }));
    grepCpu.push_back(ChildSeconds() - childBefore);
  }
  CloseVolumeFile(file);
  const double scan = Median(scanWall), theirs = Median(grepWall);
  long grepFound = -1;
  if (FILE* in = std::fopen((folder / "count").c_str(), "r")) {
    if (std::fscanf(in, "%ld", &grepFound) != 1) grepFound = -1;
    std::fclose(in);
  }
  fs::remove_all(folder);
  lm::ModuleHostProcs = nullptr;
  lm::ModuleHostGlobals = nullptr;

  std::printf("prefix bebe*: %ld words in %.2f ms\n", prefixFound, prefix * 1000);
  std::printf("scan *kipo*: %ld words in %.2f ms (processor %.2f ms), median of %d\n", scanFound, scan * 1000,
              Median(scanCpu) * 1000, kRounds);
  std::printf("grep -c kipo: %ld lines in %.2f ms (processor %.2f ms, its shell's included)\n", grepFound,
              theirs * 1000, Median(grepCpu) * 1000);
  lm::bench::PrintCheck("words the scan and grep find", status == 0 && scanFound == grepFound,
                        std::to_string(scanFound) + " and " + std::to_string(grepFound));
  if (status == 0 && theirs > 0)
    lm::bench::PrintRow("scan *kipo* of the lexicon, grep -c", scan / theirs, 0,
                        "grep reads a plain list; the bound is 200 ms for the scan");
  const bool fast = prefix < 0.020 && scan < 0.200;
  return fast && scanFound == grepFound && prefixFound > 0 ? 0 : 1;
}
