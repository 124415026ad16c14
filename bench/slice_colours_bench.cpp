// The slicer's test for at most 256 colours (HasAtMost256Colors) over a
// 2000 x 2000 RGB image beside MagickCore's GetNumberColors on the same
// pixels: once with 256 colours, where both walk every pixel and answer the
// same question (target: ours no slower), and once with 5,000, where ours
// stops at the 257th colour while MagickCore, which has no such question,
// counts them all (so that ratio has no target). Both answers are checked
// before timing; the ratios (ours / MagickCore) are printed at the end.
#include <magick/MagickCore.h>

#include <cstdio>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "slice_image_options.h"

namespace {

constexpr int kSide = 2000;

// Interleaved RGB for MagickCore and the same pixels as three planes.
struct Picture {
  std::vector<uint8_t> interleaved, planes;
  lm::PlanarImageRecord record{};
};

Picture Make(uint32_t colours) {
  Picture p;
  const size_t count = size_t(kSide) * kSide;
  p.interleaved.resize(count * 3);
  p.planes.resize(count * 3);
  std::mt19937 random(7);
  for (size_t i = 0; i < count; ++i) {
    // Runs of a few pixels of one colour, as drawings have them.
    const uint32_t index = uint32_t((i / 5 + random() % 3) % colours);
    const uint32_t c = index * 2654435761u;
    const uint8_t rgb[3] = {uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(index)};
    for (int k = 0; k < 3; ++k) {
      p.interleaved[i * 3 + size_t(k)] = rgb[k];
      p.planes[size_t(k) * count + i] = rgb[k];
    }
  }
  p.record.height = p.record.width = kSide;
  p.record.channels = 3;
  p.record.rowStep = kSide;
  p.record.columnStep = 1;
  p.record.planeStep = int32_t(count);
  p.record.pixels = p.planes.data();
  return p;
}

Picture& Few() {
  static Picture p = Make(256);
  return p;
}
Picture& Many() {
  static Picture p = Make(5000);
  return p;
}

size_t MagickColours(const Picture& p) {
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(kSide, kSide, "RGB", CharPixel, p.interleaved.data(), exception);
  const size_t colours = image != nullptr ? GetNumberColors(image, nullptr, exception) : 0;
  if (image != nullptr) DestroyImage(image);
  DestroyExceptionInfo(exception);
  return colours;
}

void Ours(benchmark::State& state, Picture& (*picture)()) {
  const Picture& p = picture();
  for (auto _ : state) benchmark::DoNotOptimize(lm::webcutter::HasAtMost256Colors(p.record));
}

// The image is made once; only the count is timed.
void Theirs(benchmark::State& state, Picture& (*picture)()) {
  const Picture& p = picture();
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(kSide, kSide, "RGB", CharPixel, p.interleaved.data(), exception);
  for (auto _ : state) benchmark::DoNotOptimize(GetNumberColors(image, nullptr, exception));
  DestroyImage(image);
  DestroyExceptionInfo(exception);
}

}  // namespace

int main(int argc, char** argv) {
  MagickCoreGenesis(argv[0], MagickFalse);
  if (!lm::webcutter::HasAtMost256Colors(Few().record) || MagickColours(Few()) != 256 ||
      lm::webcutter::HasAtMost256Colors(Many().record) || MagickColours(Many()) <= 256) {
    std::fprintf(stderr, "the two counts disagree\n");
    return 1;
  }
  benchmark::RegisterBenchmark("colours256/ours", Ours, &Few)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("colours256/magickcore", Theirs, &Few)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("colours5000/ours", Ours, &Many)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("colours5000/magickcore", Theirs, &Many)->Unit(benchmark::kMillisecond);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "colours256/ours", "colours256/magickcore", "256 colours", 1.0);
  lm::bench::PrintRatio(times, "colours5000/ours", "colours5000/magickcore",
                        "5000 colours (ours stops at the 257th, MagickCore counts all)");
  MagickCoreTerminus();
  return 0;
}
