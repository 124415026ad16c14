// The compression suite's RunLengthEncode over 4 MB that mix runs and
// literal stretches, as scanlines of flat artwork do, beside Ghostscript's
// RunLengthEncode filter writing the same bytes into a string. Both outputs
// are first decoded and checked equal to the input (the two coders may split
// runs differently, so their bytes need not agree); then both are timed and
// the ratio printed. Ghostscript's time includes its interpreter's handling
// of the few PostScript operators around the filter, which is small beside
// 4 MB of coding but not nothing.
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "compression_suite.h"
#include "host/host.h"
#include "module_globals.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kBytes = 4u << 20;

std::vector<uint8_t> MixedBytes() {
  std::mt19937 random(7);
  std::vector<uint8_t> bytes;
  bytes.reserve(kBytes);
  while (bytes.size() < kBytes) {
    const size_t run = 1 + random() % 200;
    if (random() % 2 == 0) {
      bytes.insert(bytes.end(), run, uint8_t(random()));
    } else {
      for (size_t i = 0; i < run; ++i) bytes.push_back(uint8_t(random()));
    }
  }
  bytes.resize(kBytes);
  return bytes;
}

// The run-length format's decoder: a length byte n, then n + 1 literal
// bytes (n < 128) or one byte repeated 257 - n times (n > 128); 128 ends it.
bool DecodesTo(const uint8_t* coded, size_t length, const std::vector<uint8_t>& expected) {
  std::vector<uint8_t> out;
  size_t at = 0;
  while (at < length) {
    const uint8_t n = coded[at++];
    if (n == 128) return out == expected;
    if (n < 128) {
      if (at + n + 1 > length) return false;
      out.insert(out.end(), coded + at, coded + at + n + 1);
      at += n + 1;
    } else {
      if (at + 1 > length) return false;
      out.insert(out.end(), size_t(257 - n), coded[at++]);
    }
  }
  return false;  // no end of data
}

struct Ghostscript {
  void* instance = nullptr;
  bool Start() {
    if (gsapi_new_instance(&instance, nullptr) < 0) return false;
    gsapi_set_arg_encoding(instance, GS_ARG_ENCODING_UTF8);
    const char* args[] = {"gs", "-q", "-dNODISPLAY", "-dNOSAFER", "-dBATCH", "-dNOPAUSE"};
    return gsapi_init_with_args(instance, int(std::size(args)), const_cast<char**>(args)) >= 0;
  }
  bool Run(const std::string& program) {
    int code = 0;
    return gsapi_run_string(instance, program.c_str(), 0, &code) >= 0 && code >= 0;
  }
  ~Ghostscript() {
    if (instance == nullptr) return;
    gsapi_exit(instance);
    gsapi_delete_instance(instance);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<uint8_t> input = MixedBytes();
  lm::host::Host host;
  lm::bench::ModuleGlobals globals(host);

  void* ours = nullptr;
  uint32_t oursLength = 0;
  if (lm::squeeze::RunLengthEncode(input.data(), uint32_t(input.size()), &ours, &oursLength) != 0 ||
      !DecodesTo(static_cast<const uint8_t*>(ours), oursLength, input)) {
    std::fprintf(stderr, "our run-length coding does not decode to the input\n");
    return 1;
  }
  host.procs().FreeMemBlock(ours);

  const fs::path folder = fs::temp_directory_path() / ("run-length-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string in = (folder / "in.bin").string(), coded = (folder / "gs.rle").string();
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
  Ghostscript gs;
  const std::string size = std::to_string(input.size()), bound = std::to_string(input.size() * 2);
  const bool ready =
      gs.Start() &&
      gs.Run("/input " + size + " string def (" + in + ") (r) file input readstring pop pop /out " + bound +
             " string def") &&
      gs.Run("/f (" + coded + ") (w) file 0 /RunLengthEncode filter def f input writestring f closefile");
  std::ifstream file(coded, std::ios::binary);
  const std::vector<uint8_t> theirs{std::istreambuf_iterator<char>(file), {}};
  fs::remove_all(folder);
  if (!ready || !DecodesTo(theirs.data(), theirs.size(), input)) {
    std::fprintf(stderr, "Ghostscript's run-length coding could not be made or does not decode to the input\n");
    return 1;
  }
  std::printf("coded sizes: ours %u bytes, Ghostscript %zu bytes, of %zu\n", oursLength, theirs.size(), input.size());

  benchmark::RegisterBenchmark("RunLengthEncode/ours", [&](benchmark::State& state) {
    for (auto _ : state) {
      void* out = nullptr;
      uint32_t length = 0;
      lm::squeeze::RunLengthEncode(input.data(), uint32_t(input.size()), &out, &length);
      benchmark::DoNotOptimize(length);
      host.procs().FreeMemBlock(out);
    }
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RunLengthEncode/Ghostscript", [&](benchmark::State& state) {
    for (auto _ : state)
      if (!gs.Run("/f out 0 /RunLengthEncode filter def f input writestring f closefile")) state.SkipWithError("gs");
  })->Unit(benchmark::kMillisecond);
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  lm::bench::PrintRatio(times, "RunLengthEncode/ours", "RunLengthEncode/Ghostscript", "RunLengthEncode");
  return 0;
}
