// Custom with a 5 x 5 kernel and Fill (Normal at 50 %, Multiply) of the
// filter module on a 4000 x 3000 RGB image, run as `lumaro filter` runs
// them, beside MagickCore's MorphologyImage(ConvolveMorphology) with the
// same kernel and CompositeImage of a flat colour (Over at 50 % alpha,
// Multiply), one thread. The ratios (ours / theirs) are printed at the end.
#include <benchmark/benchmark.h>
#include <magick/MagickCore.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench_ratio.h"
#include "magick_beside.h"
#include "noise_image.h"
#include "pixelfx_filter_run.h"

namespace {

constexpr int kRows = 3000, kColumns = 4000;
constexpr int32_t kWeights[25] = {1, 0, -2, 0, 1, 0, 3, 0, -1, 0, 2, -4, 5, 1, 0, 0, 1, 0, -3, 0, -1, 0, 2, 0, 1};

struct Case {
  const char* name;
  int32_t id;
  std::vector<std::pair<uint32_t, int32_t>> items;  // the scripting values, in order
  CompositeOperator compose;
  double alpha;
};
std::vector<std::pair<uint32_t, int32_t>> CustomItems() {
  std::vector<std::pair<uint32_t, int32_t>> items{{0x89DD, 1}, {0x89DE, 0}};
  for (int32_t i = 0; i < 25; ++i) items.emplace_back(0x89DF + i, kWeights[i]);
  return items;
}
const Case kCases[] = {
    {"Custom5x5", 16500, CustomItems(), UndefinedCompositeOp, 0},
    {"FillNormal50", 16040, {{0x89AE, 128}, {0x89AF, 1}, {0x89B0, 1}, {0x8B18, 5}}, OverCompositeOp, 0.5},
    {"FillMultiply", 16040, {{0x89AE, 255}, {0x89AF, 4}, {0x89B0, 1}, {0x8B18, 5}}, MultiplyCompositeOp, 1.0},
};

void Ours(benchmark::State& state, const Case& c) {
  lm::bench::TimePixelfxFilter(state, c.id, kRows, kColumns, [&](lm::ActionService& actions) {
    lm::ActionWriter* writer = actions.NewWriter();
    for (const auto& [key, value] : c.items) actions.PutInteger(writer, key, value);
    lm::ActionDescriptor* made = nullptr;
    actions.CloseWriter(0, writer, &made);
    return made;
  });
}

void Magick(benchmark::State& state, const Case& c) {
  SetMagickResourceLimit(ThreadResource, 1);
  std::vector<uint8_t> rgb = lm::bench::InterleavedNoise(kRows, kColumns);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(kColumns, kRows, "RGB", CharPixel, rgb.data(), exception);
  std::string text = "5x5:";
  for (int32_t i = 0; i < 25; ++i) text += (i ? "," : "") + std::to_string(kWeights[i]);
  KernelInfo* kernel = AcquireKernelInfo(text.c_str());
  std::vector<uint8_t> flat(size_t(kRows) * kColumns * 4);
  for (size_t i = 0; i < flat.size(); i += 4) {
    flat[i] = flat[i + 1] = flat[i + 2] = 128;
    flat[i + 3] = uint8_t(c.alpha * 255 + 0.5);
  }
  Image* colour = ConstituteImage(kColumns, kRows, "RGBA", CharPixel, flat.data(), exception);
  for (auto _ : state) {
    if (c.id == 16500) {
      Image* out = MorphologyImage(image, ConvolveMorphology, 1, kernel, exception);
      if (out == nullptr) state.SkipWithError("MagickCore failed");
      if (out != nullptr) DestroyImage(out);
    } else {
      Image* target = CloneImage(image, 0, 0, MagickTrue, exception);
      CompositeImage(target, c.compose, colour, 0, 0);
      DestroyImage(target);
    }
  }
  DestroyImage(colour);
  DestroyKernelInfo(kernel);
  DestroyImage(image);
  DestroyExceptionInfo(exception);
}

}  // namespace

int main(int argc, char** argv) { return lm::bench::RunBesideMagickCore(argc, argv, kCases, Ours, Magick); }
