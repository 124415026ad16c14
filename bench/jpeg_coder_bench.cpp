// Times the web export's JPEG coder against libjpeg-turbo on the same image
// at the same quantisation: sequential with standard Huffman tables
// ("baseline") and with per-image tables ("optimized"; ours are always per
// image), then prints our time over theirs.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench_ratio.h"
#include "coders/jpeg_coder.h"

namespace {

using lm::rasterport::jpeg::JpegImage;
using lm::rasterport::jpeg::JpegImageMode;

constexpr uint32_t kWidth = 1024, kHeight = 768;

// Photo-like: smooth colour fields with fine texture.
const JpegImage& Picture() {
  static const JpegImage image = [] {
    JpegImage im = JpegImage::Make(JpegImageMode::kRgb, kWidth, kHeight);
    uint32_t noise = 12345;
    for (uint32_t y = 0; y < kHeight; ++y)
      for (uint32_t x = 0; x < kWidth; ++x) {
        noise = noise * 1103515245u + 12345u;
        const int n = int((noise >> 16) & 15) - 8;
        const size_t i = size_t(y) * kWidth + x;
        im.channels[0][i] = uint8_t(std::clamp(128 + int(90 * std::sin(x / 57.0) * std::cos(y / 91.0)) + n, 0, 255));
        im.channels[1][i] = uint8_t(std::clamp(int((x + y) * 255 / (kWidth + kHeight)) + n, 0, 255));
        im.channels[2][i] = uint8_t(std::clamp(160 + int(60 * std::sin((x + 2 * y) / 33.0)) + n, 0, 255));
      }
    return im;
  }();
  return image;
}

// Level 19 (our default quality 0.8): steps are the base tables at 19 %.
constexpr int kLevel = 19;

void Ours(benchmark::State& state) {
  lm::rasterport::jpeg::JpegSettings settings;
  settings.quality = 0.8f;
  size_t bytes = 0;
  for (auto _ : state) {
    std::unique_ptr<lm::rasterport::jpeg::JpegPreviewCoder> coder;
    uint32_t size = 0;
    if (lm::rasterport::jpeg::BuildJpegPreview(Picture(), nullptr, settings, &coder, &size, 0) != 0) {
      state.SkipWithError("coder failed");
      return;
    }
    lm::rasterport::jpeg::JpegVectorSink sink;
    coder->Write(sink, nullptr);
    bytes = sink.bytes().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = double(bytes);
}

void Turbo(benchmark::State& state, bool optimize) {
  const JpegImage& image = Picture();
  std::vector<uint8_t> interleaved(size_t(kWidth) * kHeight * 3);
  for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i)
    for (size_t k = 0; k < 3; ++k) interleaved[i * 3 + k] = image.channels[k][i];
  unsigned long bytes = 0;
  for (auto _ : state) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_linear_quality(&cinfo, kLevel, TRUE);
    cinfo.optimize_coding = optimize ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = &interleaved[size_t(cinfo.next_scanline) * kWidth * 3];
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    bytes = size;
    free(out);
  }
  state.counters["bytes"] = double(bytes);
}

BENCHMARK(Ours)->Name("ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Turbo, baseline, false)->Name("turbo_baseline")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Turbo, optimized, true)->Name("turbo_optimized")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "ours", "turbo_baseline", "JPEG coder, libjpeg-turbo baseline", 1.0);
  lm::bench::PrintRatio(times, "ours", "turbo_optimized", "JPEG coder, libjpeg-turbo optimized", 1.0);
  return 0;
}
