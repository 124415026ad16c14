// Loading ".ABR" brush files is linear in their size: files of 1,000 and
// 10,000 brushes (computed brushes of every diameter and a sampled 48 x 48
// brush each tenth record, as the host's brush suite writes them) are read
// with the module's reader, and the time per byte of the larger is printed
// beside the smaller's. Each file is first read back whole and counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "bench_ratio.h"
#include "brush_files.h"
#include "host/broker.h"
#include "host/files.h"
#include "host/host.h"
#include "module_globals.h"
#include "sdk/services/brush_suite.h"
#include "sdk/services/channel_service.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSmall = 1000, kLarge = 10000;

struct Files {
  Files() : folder(fs::temp_directory_path() / ("lumaro-abr-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(folder);
    host.broker().Acquire(lm::kBrushSuiteName, 1, reinterpret_cast<void**>(&suite));
  }
  ~Files() {
    if (suite != nullptr) host.broker().Release(lm::kBrushSuiteName, 1);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // A file of `count` brushes; its size in bytes, 0 when it could not be made.
  uintmax_t Make(int count) {
    const std::string path = (folder / (std::to_string(count) + ".abr")).string();
    lm::OutputPipe* pipe = nullptr;
    const lm::HostProcs& procs = host.procs();
    if (const int16_t failed = procs.OpenFileOutputPipe(Spec(count), &pipe, 0); failed != 0) {
      std::printf("opening %s: error %d\n", path.c_str(), failed);
      return 0;
    }
    const uint16_t version = 1, stored = uint16_t(count);
    int16_t error = procs.SetOutputPipeByteOrder(pipe, lm::kPipeBigEndian);
    if (error == 0) error = procs.WritePipeShort(pipe, &version);
    if (error == 0) error = procs.WritePipeShort(pipe, &stored);
    const lm::ChannelService& channels = *host.services().channel;
    uint8_t pixels[48 * 48];
    for (int i = 0; i < 48 * 48; ++i) pixels[i] = uint8_t((i % 48) * (i / 48) & 255);
    const lm::Rect32 all{0, 0, 48, 48};
    for (int i = 0; error == 0 && i < count; ++i) {
      lm::Brush* brush = nullptr;
      if (i % 10 == 9) {
        // The brush takes the picture's channel.
        lm::Channel* picture = nullptr;
        error = int16_t(channels.NewChannel(48, 48, 8, &picture));
        if (error == 0) error = int16_t(channels.WriteChannelRect(picture, &all, pixels, 48, 1));
        if (error == 0) error = suite->NewSampledBrush(&brush, picture);
      } else {
        lm::BrushInfo info{};
        info.kind = 1;
        info.spacing = 25;
        info.diameter = int16_t(1 + i % 999);
        info.hardness = int16_t(i % 101);
        info.roundness = 100;
        error = suite->NewComputedBrush(&brush, &info);
      }
      if (error == 0) error = suite->WriteBrush(pipe, brush);
      if (brush != nullptr) suite->DisposeBrush(brush);
    }
    error = procs.FinishOutputPipe(pipe, error);
    procs.CloseOutputPipe(pipe);
    if (error != 0) std::printf("writing %d brushes: error %d\n", count, error);
    return error == 0 ? fs::file_size(path) : 0;
  }
  lm::FileSpec Spec(int count) { return host.files().NewSpec((folder / (std::to_string(count) + ".abr")).string()); }
  // The brushes the file holds, -1 when it is refused.
  int Read(int count) {
    lm::MemBlock block = nullptr;
    if (lm::brushwork::ReadBrushFile(Spec(count), &block) != 0) return -1;
    auto* handles = static_cast<lm::Brush**>(block);
    const int read = int(host.procs().GetBlockSize(block) / sizeof(lm::Brush*));
    for (int i = 0; i < read; ++i) suite->DisposeBrush(handles[i]);
    host.procs().FreeMemBlock(block);
    return read;
  }

  lm::host::Host host;
  lm::bench::ModuleGlobals globals{host};
  fs::path folder;
  lm::BrushSuite* suite = nullptr;
};

Files* gFiles = nullptr;
uintmax_t gBytes[2] = {};

void Load(benchmark::State& state) {
  const int count = int(state.range(0));
  for (auto _ : state)
    if (gFiles->Read(count) != count) return state.SkipWithError("the file was refused");
}

}  // namespace

int main(int argc, char** argv) {
  Files files;
  gFiles = &files;
  if (files.suite == nullptr) return 1;
  gBytes[0] = files.Make(kSmall);
  gBytes[1] = files.Make(kLarge);
  if (gBytes[0] == 0 || gBytes[1] == 0 || files.Read(kSmall) != kSmall || files.Read(kLarge) != kLarge) {
    std::printf("made %ju, %ju bytes; read %d, %d\n", gBytes[0], gBytes[1], files.Read(kSmall), files.Read(kLarge));
    std::printf("the brush files could not be made and read back\n");
    return 1;
  }
  std::printf("files of %d and %d brushes: %ju and %ju bytes\n", kSmall, kLarge, gBytes[0], gBytes[1]);
  benchmark::RegisterBenchmark("abr/load", Load)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  const double small = times.Time("abr/load/" + std::to_string(kSmall));
  const double large = times.Time("abr/load/" + std::to_string(kLarge));
  if (small > 0 && large > 0)
    std::printf("time per byte, %d brushes / %d brushes = %.2f (1.00 is linear)\n", kLarge, kSmall,
                (large / double(gBytes[1])) / (small / double(gBytes[0])));
  return 0;
}
