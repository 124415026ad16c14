// A 4,000 x 3,000 photo-like picture to a dithered 256-colour GIF: ours
// (colour count, adaptive palette, error diffusion with amount 1, LZW) beside
// MagickCore's QuantizeImage with Floyd-Steinberg dithering and its GIF
// writer, both single-threaded and into memory. Before timing both files'
// errors against the picture are printed, so speed is not bought with looks.
#include <benchmark/benchmark.h>
#include <magick/MagickCore.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "coders/colour_reduction.h"
#include "coders/gif_file.h"
#include "coders/lzw.h"

namespace {

constexpr uint32_t kWidth = 4000, kHeight = 3000;

// Smooth shades with a little grain: many distinct colours, as a photo has.
const std::vector<uint8_t>& Photo() {
  static const std::vector<uint8_t> rgb = [] {
    std::mt19937 random(7);
    std::vector<uint8_t> p(size_t(kWidth) * kHeight * 3);
    for (uint32_t y = 0; y < kHeight; ++y) {
      for (uint32_t x = 0; x < kWidth; ++x) {
        uint8_t* q = &p[(size_t(y) * kWidth + x) * 3];
        const double u = x / double(kWidth), v = y / double(kHeight);
        const double base[3] = {200 * u + 40 * std::sin(v * 9), 60 + 150 * v * (1 - u), 120 + 90 * std::cos(u * 5 + v)};
        for (int c = 0; c < 3; ++c) q[c] = uint8_t(std::clamp(base[c] + int(random() % 9) - 4, 0.0, 255.0));
      }
    }
    return p;
  }();
  return rgb;
}

// Our GIF of the picture; empty when a step fails. `indexed` keeps the pixels.
std::vector<uint8_t> OurGif(lm::rasterport::IndexedImage* indexed) {
  using namespace lm::rasterport;
  if (ReduceImageColours(Photo().data(), kWidth, kHeight, size_t(kWidth) * 3, kPaletteAdaptive, 256, indexed, nullptr,
                         1.0f) != 0)
    return {};
  const uint32_t colours = uint32_t(indexed->palette.size());
  std::vector<uint8_t> data(LzwGifWorstCaseBytes(uint32_t(indexed->indices.size())));
  uint32_t length = 0;
  const uint8_t codeSize = GifMinimumCodeSize(colours);
  if (LzwEncodeGif(indexed->indices.data(), int32_t(indexed->indices.size()), data.data(), uint32_t(data.size()),
                   &length, codeSize, 1, kLzwLsbFirst) != 0)
    return {};
  std::vector<uint8_t> triples;
  for (const Rgb8& c : indexed->palette) triples.insert(triples.end(), {c.r, c.g, c.b});
  const std::vector<uint8_t> planes = GifPlanarTable(triples);
  GifScreenRecord screen(kWidth, kHeight, uint8_t(kGifTablePresent | GifTableSizeCode(colours)), 0, 0, planes.data());
  screen.AddFrame(std::make_unique<GifFrameRecord>(0, 0, kWidth, kHeight, 0, length, codeSize, data.data(), nullptr),
                  0);
  GifMemoryOutput out;
  if (screen.Write(&out) != 0) return {};
  return std::move(out.bytes);
}

// MagickCore's GIF of the picture; `quantized` (when given) keeps its pixels as RGB.
size_t MagickGif(std::vector<uint8_t>* quantized) {
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(kWidth, kHeight, "RGB", CharPixel, Photo().data(), exception);
  QuantizeInfo* quantize = AcquireQuantizeInfo(nullptr);
  quantize->number_colors = 256;
  quantize->dither_method = FloydSteinbergDitherMethod;
  quantize->dither = MagickTrue;
  size_t length = 0;
  if (image != nullptr && QuantizeImage(quantize, image) != MagickFalse) {
    ImageInfo* info = AcquireImageInfo();
    std::snprintf(image->magick, sizeof image->magick, "GIF");
    void* blob = ImageToBlob(info, image, &length, exception);
    if (blob != nullptr) RelinquishMagickMemory(blob);
    if (quantized != nullptr) {
      quantized->resize(size_t(kWidth) * kHeight * 3);
      ExportImagePixels(image, 0, 0, kWidth, kHeight, "RGB", CharPixel, quantized->data(), exception);
    }
    DestroyImageInfo(info);
  }
  DestroyQuantizeInfo(quantize);
  if (image != nullptr) DestroyImage(image);
  DestroyExceptionInfo(exception);
  return length;
}

// The error of a version of the picture against it after a 5 x 5 box blur
// (what the eye averages), as a root mean square on the 0 ... 255 scale.
double BlurredError(const std::vector<uint8_t>& rgb) {
  const std::vector<uint8_t>& photo = Photo();
  double sum = 0;
  size_t n = 0;
  for (uint32_t y = 2; y + 2 < kHeight; y += 7) {
    for (uint32_t x = 2; x + 2 < kWidth; x += 7) {
      for (int c = 0; c < 3; ++c) {
        double a = 0, b = 0;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            const size_t at = ((size_t(y) + dy) * kWidth + x + dx) * 3 + c;
            a += rgb[at];
            b += photo[at];
          }
        const double d = (a - b) / 25;
        sum += d * d;
        ++n;
      }
    }
  }
  return std::sqrt(sum / double(n));
}

void OursDithered(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    lm::rasterport::IndexedImage indexed;
    const std::vector<uint8_t> gif = OurGif(&indexed);
    if (gif.empty()) return state.SkipWithError("our GIF failed");
    bytes = gif.size();
  }
  state.counters["bytes"] = double(bytes);
}

void MagickDithered(benchmark::State& state) {
  SetMagickResourceLimit(ThreadResource, 1);
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = MagickGif(nullptr);
    if (bytes == 0) return state.SkipWithError("MagickCore failed");
  }
  state.counters["bytes"] = double(bytes);
}

// The process's peak resident memory so far, in kilobytes.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  MagickCoreGenesis(argv[0], MagickFalse);
  SetMagickResourceLimit(ThreadResource, 1);
  {
    // What our run holds at its peak beyond the picture, before MagickCore
    // has run: the process's high-water mark before and after.
    const double picture = double(Photo().size());
    const long before = PeakKilobytes();
    lm::rasterport::IndexedImage indexed;
    if (OurGif(&indexed).empty()) {
      std::fprintf(stderr, "our GIF failed\n");
      return 1;
    }
    const double extra = double(PeakKilobytes() - before) * 1024.0;
    std::printf("our peak memory beyond the picture: %.1f MB, %.2f x the picture's %.1f MB\n", extra / 1e6,
                extra / picture, picture / 1e6);
    std::vector<uint8_t> ours(indexed.indices.size() * 3);
    for (size_t i = 0; i < indexed.indices.size(); ++i) {
      const lm::rasterport::Rgb8 c = indexed.palette[indexed.indices[i]];
      ours[i * 3] = c.r, ours[i * 3 + 1] = c.g, ours[i * 3 + 2] = c.b;
    }
    std::vector<uint8_t> theirs;
    if (MagickGif(&theirs) == 0) {
      std::fprintf(stderr, "MagickCore failed\n");
      return 1;
    }
    std::printf("blurred error against the picture: ours %.2f, MagickCore %.2f (of 255)\n", BlurredError(ours),
                BlurredError(theirs));
  }
  benchmark::RegisterBenchmark("GifDither/ours", OursDithered)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("GifDither/magick", MagickDithered)->Unit(benchmark::kMillisecond);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  std::printf("\n");
  lm::bench::PrintRatio(times, "GifDither/ours", "GifDither/magick", "dithered 256-colour GIF, 4,000 x 3,000", 1.0);
  MagickCoreTerminus();
  return 0;
}
