// A 1,000-dab Blur stroke (a round 64-pixel brush, spacing 3) on a
// 2,000 x 2,000 RGB image, played as a press of the user through the host's
// paint run (the entry's selectors, the planes' tiles and the flushes
// included), beside MagickCore convolving the bounding area of those dabs
// with the same binomial 3 x 3 kernel on one thread. The ratio (ours /
// MagickCore) is printed at the end. The stroke's memory is the work buffers
// of one brush-sized dab; the image is read and written in its own tiles.
#include <benchmark/benchmark.h>
#include <magick/MagickCore.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/broker.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/painting.h"
#include "host/tools.h"
#include "host/ui.h"
#include "noise_image.h"
#include "paint_object_session.h"
#include "sdk/fourcc.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"

namespace {

constexpr int kSize = 2000, kBrush = 64, kSpacing = 3, kDabs = 1000;
constexpr double kStart = 100, kStep = 0.6;

std::vector<lm::host::PointerSample> Samples() {
  std::vector<lm::host::PointerSample> samples;
  const int count = 1 + kSpacing * (kDabs - 1);
  for (int i = 0; i < count; ++i) {
    lm::host::PointerSample sample(kStart + i * kStep, kStart + i * kStep);
    sample.time = uint64_t(i);  // a millisecond apart: the pointer never rests
    samples.push_back(sample);
  }
  return samples;
}

// The square the dabs cover.
int DabArea() { return int(kStep * kSpacing * (kDabs - 1)) + kBrush; }

void Ours(benchmark::State& state) {
  lm::host::Host host;
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/brushwork.LMT");
  host.tools().StartAll();
  host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  lm::ImageDoc* image = nullptr;
  host.services().imageDoc->NewImageDoc(lm::kModeRGB, kSize, kSize, &image);
  lm::bench::WriteNoisePlanes(*image, kSize, kSize);
  if (!lm::bench::EnterPaintObject(host, image, kSize, kSize)) {
    state.SkipWithError("no paint session");
    return;
  }
  host.painting().brush() = lm::host::PaintBrush::Round(kBrush);
  host.painting().brush().spacing = kSpacing;
  host.procs().SelectPaletteTool(host.procs().FindPaletteTool(lm::FourCC("blur")));
  const std::vector<lm::host::PointerSample> samples = Samples();
  for (auto _ : state) {
    host.painting().Press(samples, 0);
    if (!host.painting().reports().empty()) state.SkipWithError("the stroke failed");
  }
}

void Magick(benchmark::State& state) {
  SetMagickResourceLimit(ThreadResource, 1);
  const int side = DabArea();
  std::vector<uint8_t> rgb = lm::bench::InterleavedNoise(side, side);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(size_t(side), size_t(side), "RGB", CharPixel, rgb.data(), exception);
  KernelInfo* kernel = AcquireKernelInfo("3x3: 1,2,1 2,4,2 1,2,1");
  ScaleKernelInfo(kernel, 1.0, NormalizeValue);
  for (auto _ : state) {
    Image* out = MorphologyImage(image, ConvolveMorphology, 1, kernel, exception);
    if (out == nullptr)
      state.SkipWithError("MagickCore failed");
    else
      DestroyImage(out);
  }
  DestroyKernelInfo(kernel);
  DestroyImage(image);
  DestroyExceptionInfo(exception);
}

}  // namespace

int main(int argc, char** argv) {
  MagickCoreGenesis(argv[0], MagickFalse);
  benchmark::RegisterBenchmark("BlurStroke/ours", Ours)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BlurStroke/magick", Magick)->Unit(benchmark::kMillisecond);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  std::printf("\n");
  lm::bench::PrintRatio(times, "BlurStroke/ours", "BlurStroke/magick", "1,000 blur dabs, 64 px");
  MagickCoreTerminus();
  return 0;
}
