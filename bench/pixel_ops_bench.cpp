// The host's pixel kernels beside the libraries that do the same jobs, on one
// 4000 x 3000 8-bit plane (12 million bytes):
//   - the blends (Normal, Multiply, Screen, Darken, Lighten, Difference), at
//     50 % opacity and through a mask, beside pixman_image_composite32 with
//     the matching operator (OVER for Normal), a solid source and a solid or
//     a8 mask, over an a8r8g8b8 image of the same 12 million bytes;
//   - Blur, BlurMore, Sharpen and SharpenMore beside OpenCV's cv::filter2D
//     with the same weights (normalised, edges replicated, one thread).
// The ratios (ours / theirs) are printed at the end.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/pixel_ops.h"

namespace {

using lm::host::pixelops::Blend;

constexpr int kRows = 3000, kColumns = 4000;

const std::vector<uint8_t>& Noise(uint32_t seed) {
  static std::map<uint32_t, std::vector<uint8_t>> made;
  auto& bytes = made[seed];
  if (bytes.empty()) {
    std::mt19937 random(seed);
    bytes.resize(size_t(kRows + 2) * size_t(kColumns + 2));
    for (uint8_t& b : bytes) b = uint8_t(random());
  }
  return bytes;
}

void CountBytes(benchmark::State& state) { state.SetBytesProcessed(int64_t(state.iterations()) * kRows * kColumns); }

struct BlendCase {
  const char* name;
  Blend ours;
  pixman_op_t theirs;
};
constexpr BlendCase kBlends[] = {
    {"Normal", Blend::kNormal, PIXMAN_OP_OVER},      {"Multiply", Blend::kMultiply, PIXMAN_OP_MULTIPLY},
    {"Screen", Blend::kScreen, PIXMAN_OP_SCREEN},    {"Darken", Blend::kDarken, PIXMAN_OP_DARKEN},
    {"Lighten", Blend::kLighten, PIXMAN_OP_LIGHTEN}, {"Difference", Blend::kDifference, PIXMAN_OP_DIFFERENCE},
};

void OurBlend(benchmark::State& state, BlendCase blend, bool masked) {
  const std::vector<uint8_t>& source = Noise(1);
  const std::vector<uint8_t>& mask = Noise(2);
  std::vector<uint8_t> out(size_t(kRows) * kColumns);
  for (auto _ : state) {
    if (masked) {
      lm::host::pixelops::MaskedKernel(blend.ours)(kRows, kColumns, source.data(), kColumns, mask.data(), kColumns,
                                                   out.data(), kColumns, 200);
    } else {
      lm::host::pixelops::OpacityKernel(blend.ours)(kRows, kColumns, source.data(), kColumns, out.data(), kColumns, 128,
                                                    200);
    }
    benchmark::DoNotOptimize(out.data());
  }
  CountBytes(state);
}

void PixmanBlend(benchmark::State& state, BlendCase blend, bool masked) {
  // The same bytes as four-channel pixels.
  constexpr int width = kColumns / 4;
  std::vector<uint32_t> pixels(size_t(width) * kRows);
  const std::vector<uint8_t>& source = Noise(1);
  std::memcpy(pixels.data(), source.data(), pixels.size() * 4);
  std::vector<uint8_t> maskBytes(Noise(2).begin(), Noise(2).begin() + long(size_t(width) * kRows));
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, kRows, pixels.data(), width * 4);
  const pixman_color_t colour = {200 * 257, 200 * 257, 200 * 257, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
  const pixman_color_t half = {0, 0, 0, 0x8080};
  pixman_image_t* mask =
      masked ? pixman_image_create_bits(PIXMAN_a8, width, kRows, reinterpret_cast<uint32_t*>(maskBytes.data()), width)
             : pixman_image_create_solid_fill(&half);
  for (auto _ : state) {
    pixman_image_composite32(blend.theirs, solid, mask, dst, 0, 0, 0, 0, 0, 0, width, kRows);
    benchmark::DoNotOptimize(pixels.data());
  }
  pixman_image_unref(mask);
  pixman_image_unref(solid);
  pixman_image_unref(dst);
  CountBytes(state);
}

struct KernelCase {
  const char* name;
  lm::PixelNeighbourhood ours;
  float weights[9];
  float divisor;
};
const KernelCase kKernels[] = {
    {"Blur", lm::host::pixelops::Blur, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16},
    {"BlurMore", lm::host::pixelops::BlurMore, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9},
    {"Sharpen", lm::host::pixelops::Sharpen, {-1, -1, -1, -1, 12, -1, -1, -1, -1}, 4},
    {"SharpenMore", lm::host::pixelops::SharpenMore, {-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1},
};

void OurKernel(benchmark::State& state, const KernelCase& kernel) {
  // The input is padded by one pixel, as the filter host delivers it.
  const std::vector<uint8_t>& padded = Noise(3);
  std::vector<uint8_t> out(size_t(kRows) * kColumns);
  for (auto _ : state) {
    kernel.ours(kRows, kColumns, padded.data() + kColumns + 3, out.data(), kColumns + 2, kColumns);
    benchmark::DoNotOptimize(out.data());
  }
  CountBytes(state);
}

void OpenCvKernel(benchmark::State& state, const KernelCase& kernel) {
  cv::setNumThreads(1);
  const std::vector<uint8_t>& padded = Noise(3);
  cv::Mat whole(kRows + 2, kColumns + 2, CV_8UC1, const_cast<uint8_t*>(padded.data()));
  const cv::Mat source = whole(cv::Rect(1, 1, kColumns, kRows)).clone();
  cv::Mat weights(3, 3, CV_32F, const_cast<float*>(kernel.weights));
  weights = weights / kernel.divisor;
  cv::Mat out;
  for (auto _ : state) {
    cv::filter2D(source, out, -1, weights, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(out.data);
  }
  CountBytes(state);
}

}  // namespace

int main(int argc, char** argv) {
  for (const BlendCase& blend : kBlends) {
    for (bool masked : {false, true}) {
      const std::string name = std::string(blend.name) + (masked ? " masked" : " 50%");
      benchmark::RegisterBenchmark((name + "/ours").c_str(), OurBlend, blend, masked)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((name + "/pixman").c_str(), PixmanBlend, blend, masked)
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (const KernelCase& kernel : kKernels) {
    benchmark::RegisterBenchmark((std::string(kernel.name) + "/ours").c_str(), OurKernel, kernel)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(kernel.name) + "/opencv").c_str(), OpenCvKernel, kernel)
        ->Unit(benchmark::kMillisecond);
  }
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  std::printf("\nratio ours / reference (below 1: ours is faster)\n");
  for (const std::string& name : times.Names()) {
    const auto at = name.find("/ours");
    if (at == std::string::npos) continue;
    for (const char* other : {"/pixman", "/opencv"}) {
      const double theirs = times.Time(name.substr(0, at) + other);
      if (theirs > 0) std::printf("  %-22s %.2f\n", name.substr(0, at).c_str(), times.Time(name) / theirs);
    }
  }
  return 0;
}
