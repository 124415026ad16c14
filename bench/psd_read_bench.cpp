// Reading a 4000 x 3000 RGB document with PackBits rows into an image
// document, as the host's acquire module call reads it, beside MagickCore's
// ReadImage of the same file (written by MagickCore first). The ratio
// (ours / MagickCore) is printed at the end.
#include <benchmark/benchmark.h>
#include <magick/MagickCore.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"

namespace {

constexpr size_t kRows = 3000, kColumns = 4000;

std::string FilePath() { return (std::filesystem::temp_directory_path() / "psd_read_bench.psd").string(); }

// Smooth areas with some noise, so that the runs are of mixed lengths.
bool WriteFixture() {
  std::vector<unsigned char> pixels(kRows * kColumns * 3);
  std::mt19937 random(7);
  for (size_t r = 0; r < kRows; ++r)
    for (size_t c = 0; c < kColumns; ++c)
      for (size_t p = 0; p < 3; ++p)
        pixels[(r * kColumns + c) * 3 + p] =
            (random() % 8 == 0) ? uint8_t(random()) : uint8_t((r / 16 + c / 32 + p * 40) & 0xFF);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(kColumns, kRows, "RGB", CharPixel, pixels.data(), exception);
  bool ok = image != nullptr;
  if (ok) {
    ImageInfo* info = CloneImageInfo(nullptr);
    info->compression = RLECompression;
    image->compression = RLECompression;
    const std::string path = "psd:" + FilePath();
    std::snprintf(image->filename, sizeof image->filename, "%s", path.c_str());
    ok = WriteImage(info, image) != MagickFalse;
    DestroyImageInfo(info);
    DestroyImage(image);
  }
  DestroyExceptionInfo(exception);
  return ok;
}

void Ours(benchmark::State& state) {
  lm::host::Host host;
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/photolayers.LMT");
  host.tools().StartAll();
  const int16_t tool = host.tools().Find(lm::FourCC("phly"));
  lm::HostServices& services = *host.globals().hostServices;
  lm::FileSpec spec = 0;
  services.fileSystem->NewFileSpecFromPath(FilePath().c_str(), &spec);
  for (auto _ : state) {
    lm::ReadImageRequest request{spec, nullptr, 0};
    if (host.tools().Send(tool, lm::TM_RUN_ACQUIRE_MODULE, &request) != 0 || request.image == nullptr) {
      state.SkipWithError("the read failed");
      break;
    }
    services.imageDoc->DisposeImageDoc(request.image);
  }
  services.fileSystem->DisposeFileSpec(spec);
}

void Magick(benchmark::State& state) {
  ImageInfo* info = CloneImageInfo(nullptr);
  std::snprintf(info->filename, sizeof info->filename, "%s", FilePath().c_str());
  ExceptionInfo* exception = AcquireExceptionInfo();
  for (auto _ : state) {
    Image* image = ReadImage(info, exception);
    if (image == nullptr) {
      state.SkipWithError("ReadImage failed");
      break;
    }
    DestroyImageList(image);
  }
  DestroyExceptionInfo(exception);
  DestroyImageInfo(info);
}

}  // namespace

int main(int argc, char** argv) {
  MagickCoreGenesis(argv[0], MagickFalse);
  if (!WriteFixture()) {
    std::fprintf(stderr, "could not write %s\n", FilePath().c_str());
    return 1;
  }
  benchmark::RegisterBenchmark("read/ours", Ours)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("read/magickcore", Magick)->Unit(benchmark::kMillisecond);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  const double theirs = times.Time("read/magickcore");
  if (theirs > 0)
    std::printf("\nratio ours / MagickCore (below 1: ours is faster): %.2f\n", times.Time("read/ours") / theirs);
  std::filesystem::remove(FilePath());
  MagickCoreTerminus();
  return 0;
}
