// The ClipArt keyword search over a lexicon of 200,000 words written by the
// tests' volume writer: a prefix query (narrowed by the block index) and a
// leading-star scan of every entry, one 512-byte page read at a time, beside
// `grep -c` over the same words as plain text. Times and the scan's ratio
// are printed; the prefix query must answer in 20 ms and the scan in 200 ms.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_ratio.h"
#include "clipart/lexicon_engine.h"
#include "clipart/volume_file.h"
#include "host/host.h"
#include "shell/module_globals.h"

namespace {

namespace fs = std::filesystem;
using namespace lm::macros;

constexpr int kWords = 200000;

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
  const double scan = lm::bench::Seconds([&] {
    prepare();
    scanFound = Count(LexiconFindWords("*kipo*", 0));
    LexiconFreeBlock(&Lexicon().blockIndex);
  });
  CloseVolumeFile(file);
  const std::string grep = "grep -c kipo " + (folder / "words.txt").string() + " > " + (folder / "count").string();
  int status = 0;
  const double theirs = lm::bench::Seconds([&] { status = std::system(grep.c_str()); });
  long grepFound = -1;
  if (FILE* in = std::fopen((folder / "count").c_str(), "r")) {
    if (std::fscanf(in, "%ld", &grepFound) != 1) grepFound = -1;
    std::fclose(in);
  }
  fs::remove_all(folder);
  lm::ModuleHostProcs = nullptr;
  lm::ModuleHostGlobals = nullptr;

  std::printf("prefix bebe*: %ld words in %.2f ms\n", prefixFound, prefix * 1000);
  std::printf("scan *kipo*: %ld words in %.2f ms\n", scanFound, scan * 1000);
  std::printf("grep -c kipo: %ld lines in %.2f ms\n", grepFound, theirs * 1000);
  if (status == 0 && theirs > 0) std::printf("scan / grep time = %.2f\n", scan / theirs);
  const bool fast = prefix < 0.020 && scan < 0.200;
  return fast && scanFound == grepFound && prefixFound > 0 ? 0 : 1;
}
