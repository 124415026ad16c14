// Our GIF LZW encoder against giflib's on the same photo-like image, in one
// run. Both write a complete one-frame GIF into memory (header, table,
// LZW data in sub-blocks), and both are decoded by giflib and checked against
// the image before timing; the ratio of the times is printed at the end.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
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

// One complete GIF of the image through our encoder; empty when it fails.
std::vector<uint8_t> OurGif(std::vector<uint8_t>& lzw) {
  using namespace lm::rasterport;
  const std::vector<uint8_t>& pixels = Indices();
  static const std::vector<uint8_t> planes = GreyPlanes();
  uint32_t length = 0;
  if (LzwEncodeGif(pixels.data(), int32_t(pixels.size()), lzw.data(), uint32_t(lzw.size()), &length, 8, 1,
                   kLzwLsbFirst) != 0)
    return {};
  GifScreenRecord screen(kWidth, kHeight, 0xF7, 0, 0, planes.data());
  screen.AddFrame(std::make_unique<GifFrameRecord>(0, 0, kWidth, kHeight, 0, length, 8, lzw.data(), nullptr), 0);
  GifMemoryOutput out;
  out.bytes.reserve(length + length / 255 + 1024);
  screen.Write(&out);
  return std::move(out.bytes);
}

int AppendBytes(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  return size;
}

// The same GIF through giflib; empty when it fails.
std::vector<uint8_t> GiflibGif() {
  static std::vector<uint8_t> pixels = Indices();  // giflib takes non-const lines
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = GifColorType{GifByteType(i), GifByteType(i), GifByteType(i)};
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
  return ok ? out : std::vector<uint8_t>{};
}

struct MemoryReader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* data, int size) {
  auto* in = static_cast<MemoryReader*>(gif->UserData);
  const size_t n = std::min(size_t(size), in->bytes->size() - in->at);
  std::copy_n(in->bytes->data() + in->at, n, data);
  in->at += n;
  return int(n);
}

// The first frame's indices as giflib's decoder reads them; empty when it cannot.
std::vector<uint8_t> DecodedIndices(const std::vector<uint8_t>& file) {
  MemoryReader reader{&file};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
  if (!gif) return {};
  std::vector<uint8_t> indices;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1 && gif->SavedImages[0].ImageDesc.Width == kWidth &&
      gif->SavedImages[0].ImageDesc.Height == kHeight) {
    const GifByteType* bits = gif->SavedImages[0].RasterBits;
    indices.assign(bits, bits + size_t(kWidth) * kHeight);
  }
  DGifCloseFile(gif, &error);
  return indices;
}

void OurEncoder(benchmark::State& state) {
  std::vector<uint8_t> lzw(lm::rasterport::LzwGifWorstCaseBytes(uint32_t(Indices().size())));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> gif = OurGif(lzw);
    if (gif.empty()) {
      state.SkipWithError("encode failed");
      break;
    }
    bytes = gif.size();
    benchmark::DoNotOptimize(gif.data());
  }
  state.counters["bytes"] = double(bytes);
}

void GiflibEncoder(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> gif = GiflibGif();
    if (gif.empty()) {
      state.SkipWithError("giflib failed");
      break;
    }
    bytes = gif.size();
    benchmark::DoNotOptimize(gif.data());
  }
  state.counters["bytes"] = double(bytes);
}

BENCHMARK(OurEncoder)->Unit(benchmark::kMillisecond);
BENCHMARK(GiflibEncoder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A fast encoder that loses pixels proves nothing: both files must decode,
  // through giflib's reader, to the image's own indices.
  std::vector<uint8_t> lzw(lm::rasterport::LzwGifWorstCaseBytes(uint32_t(Indices().size())));
  for (const auto& [name, file] : {std::pair{"ours", OurGif(lzw)}, std::pair{"giflib", GiflibGif()}}) {
    if (DecodedIndices(file) != Indices()) {
      std::fprintf(stderr, "the %s GIF does not decode to the image\n", name);
      return 1;
    }
  }
  std::printf("both GIFs decode to the image's indices\n");
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "OurEncoder", "GiflibEncoder", "GIF LZW, giflib", 1.2);
  return 0;
}
