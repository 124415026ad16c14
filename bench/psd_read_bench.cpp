// Reading a 4000 x 3000 RGB document with PackBits rows into an image
// document, as the host's acquire module call reads it, beside MagickCore's
// ReadImage of the same file (written by MagickCore first); and a file of
// ten such layers imported as paint objects beside MagickCore reading every
// layer. The ratios (ours / MagickCore) are printed at the end.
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
#include "sdk/file_status.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/records.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/group_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"

namespace {

constexpr size_t kRows = 3000, kColumns = 4000;

constexpr int kLayers = 10;

std::string FilePath() { return (std::filesystem::temp_directory_path() / "psd_read_bench.psd").string(); }
std::string LayeredPath() { return (std::filesystem::temp_directory_path() / "psd_read_bench_layers.psd").string(); }

// Smooth areas with some noise, so that the runs are of mixed lengths.
Image* NoisyImage(unsigned seed, ExceptionInfo* exception) {
  std::vector<unsigned char> pixels(kRows * kColumns * 3);
  std::mt19937 random(seed);
  for (size_t r = 0; r < kRows; ++r)
    for (size_t c = 0; c < kColumns; ++c)
      for (size_t p = 0; p < 3; ++p)
        pixels[(r * kColumns + c) * 3 + p] =
            (random() % 8 == 0) ? uint8_t(random()) : uint8_t((r / 16 + c / 32 + p * 40 + seed) & 0xFF);
  Image* image = ConstituteImage(kColumns, kRows, "RGB", CharPixel, pixels.data(), exception);
  if (image != nullptr) image->compression = RLECompression;
  return image;
}

// One image, or (`layers` above 0) the merged image followed by the layers.
bool WriteFixture(const std::string& file, int layers) {
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* list = NoisyImage(7, exception);
  for (int i = 0; list != nullptr && i < layers; ++i) {
    Image* layer = NoisyImage(unsigned(11 + i), exception);
    if (layer == nullptr) {
      DestroyImageList(list);
      list = nullptr;
      break;
    }
    AppendImageToList(&list, layer);
  }
  bool ok = list != nullptr;
  if (ok) {
    ImageInfo* info = CloneImageInfo(nullptr);
    info->compression = RLECompression;
    info->adjoin = MagickTrue;
    const std::string path = "psd:" + file;
    std::snprintf(list->filename, sizeof list->filename, "%s", path.c_str());
    ok = WriteImages(info, list, path.c_str(), exception) != MagickFalse;
    DestroyImageInfo(info);
    DestroyImageList(list);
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

// The layered file through the file import: a group of ten paint objects on
// a new document, which is closed again.
void OursLayers(benchmark::State& state) {
  lm::host::Host host;
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/photolayers.LMT");
  host.tools().StartAll();
  const int16_t tool = host.tools().Find(lm::FourCC("phly"));
  lm::HostServices& services = *host.globals().hostServices;
  for (auto _ : state) {
    const lm::DocumentRef document = host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::FileRecord record{};
    services.fileSystem->NewFileSpecFromPath(LayeredPath().c_str(), &record.fileSpec);
    host.tools().Send(tool, lm::TM_FILE_IMPORT, &record);
    services.fileSystem->DisposeFileSpec(record.fileSpec);
    const lm::LayerRef layer = services.page->GetCurrentLayer();
    const bool made = record.status == lm::kFileDone && services.page->GetObjectCount(layer) == 1 &&
                      services.group->GetChildCount(services.page->GetObjectByIndex(layer, 1)) == kLayers;
    host.procs().CloseDocument(document);
    if (!made) {
      state.SkipWithError("the import failed");
      break;
    }
  }
}

void Magick(benchmark::State& state, const std::string& file) {
  ImageInfo* info = CloneImageInfo(nullptr);
  std::snprintf(info->filename, sizeof info->filename, "%s", file.c_str());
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
  if (!WriteFixture(FilePath(), 0) || !WriteFixture(LayeredPath(), kLayers)) {
    std::fprintf(stderr, "could not write %s or %s\n", FilePath().c_str(), LayeredPath().c_str());
    return 1;
  }
  benchmark::RegisterBenchmark("read/ours", Ours)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("read/magickcore", Magick, FilePath())->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("layers/ours", OursLayers)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("layers/magickcore", Magick, LayeredPath())->Unit(benchmark::kMillisecond);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  for (const char* what : {"read", "layers"}) {
    const double theirs = times.Time(std::string(what) + "/magickcore");
    if (theirs > 0)
      std::printf("\nratio %s ours / MagickCore (below 1: ours is faster): %.2f\n", what,
                  times.Time(std::string(what) + "/ours") / theirs);
  }
  std::filesystem::remove(FilePath());
  std::filesystem::remove(LayeredPath());
  MagickCoreTerminus();
  return 0;
}
