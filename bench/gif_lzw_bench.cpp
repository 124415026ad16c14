// Our GIF LZW encoder against giflib's on the same photo-like image, in one
// run. Both write a complete one-frame GIF into memory (header, table,
// LZW data in sub-blocks); the ratio of the times is printed at the end.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "coders/gif_file.h"
#include "coders/lzw.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

const std::vector<uint8_t>& Indices() {
  static const std::vector<uint8_t> pixels = [] {
    std::mt19937 random(1);
    std::vector<uint8_t> p(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const double v = 127 + 60 * std::sin(x / 37.0) + 60 * std::cos(y / 23.0);
        p[size_t(y) * kWidth + x] = uint8_t(int(v) + int(random() % 6));
      }
    }
    return p;
  }();
  return pixels;
}

std::vector<uint8_t> GreyPlanes() {
  std::vector<uint8_t> planes(768);
  for (int i = 0; i < 768; ++i) planes[i] = uint8_t(i % 256);
  return planes;
}

void OurEncoder(benchmark::State& state) {
  using namespace lm::rasterport;
  const std::vector<uint8_t>& pixels = Indices();
  const std::vector<uint8_t> planes = GreyPlanes();
  std::vector<uint8_t> data(LzwGifWorstCaseBytes(uint32_t(pixels.size())));
  size_t bytes = 0;
  for (auto _ : state) {
    uint32_t length = 0;
    if (LzwEncodeGif(pixels.data(), int32_t(pixels.size()), data.data(), uint32_t(data.size()), &length, 8, 1,
                     kLzwLsbFirst) != 0) {
      state.SkipWithError("encode failed");
      break;
    }
    GifScreenRecord screen(kWidth, kHeight, 0xF7, 0, 0, planes.data());
    screen.AddFrame(std::make_unique<GifFrameRecord>(0, 0, kWidth, kHeight, 0, length, 8, data.data(), nullptr), 0);
    GifMemoryOutput out;
    out.bytes.reserve(length + length / 255 + 1024);
    screen.Write(&out);
    bytes = out.bytes.size();
    benchmark::DoNotOptimize(out.bytes.data());
  }
  state.counters["bytes"] = double(bytes);
}

int AppendBytes(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  return size;
}

void GiflibEncoder(benchmark::State& state) {
  std::vector<uint8_t> pixels = Indices();  // giflib takes non-const lines
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = GifColorType{GifByteType(i), GifByteType(i), GifByteType(i)};
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out;
    out.reserve(pixels.size());
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendBytes, &error);
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool ok = gif && map && EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr) == GIF_OK &&
              EGifPutLine(gif, pixels.data(), kWidth * kHeight) == GIF_OK;
    GifFreeMapObject(map);
    if (gif && EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    if (!ok) {
      state.SkipWithError("giflib failed");
      break;
    }
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(bytes);
}

BENCHMARK(OurEncoder)->Unit(benchmark::kMillisecond);
BENCHMARK(GiflibEncoder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "OurEncoder", "GiflibEncoder", "GIF LZW, giflib", 1.2);
  return 0;
}
