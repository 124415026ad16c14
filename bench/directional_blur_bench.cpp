// Motion Blur (30 degrees, distance 50), Radial Blur (spin 10, Good) and
// Add Noise (amount 20, uniform) of the filter module on a 4000 x 3000 RGB
// image, run as `lumaro filter` runs them (the filter host's record, work
// rectangles and commit included), beside MagickCore's MotionBlurImage
// (radius 50, sigma 17, 30 degrees), RotationalBlurImage (10 degrees) and
// AddNoiseImage (uniform, attenuation 0.3) on the same pixels, one thread.
// The ratios (ours / theirs) are printed at the end.
#include <benchmark/benchmark.h>
#include <magick/MagickCore.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_ratio.h"
#include "host/filters.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/tools.h"
#include "magick_beside.h"
#include "noise_image.h"
#include "pixelfx_filter_run.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "sdk/services/image_doc_service.h"

namespace {

constexpr int kRows = 3000, kColumns = 4000;

struct Case {
  const char* name;
  int32_t id;
  std::vector<std::pair<uint32_t, int32_t>> items;  // the scripting values, in order
};
const Case kCases[] = {
    {"MotionBlur",
     18248,
     {{0x898E, 30}, {0x898F, 50}, {0x8990, 0}, {0x8991, 0}, {0x8992, 0}, {0x8993, 0}, {0x8994, 0}}},
    {"RadialBlur", 18249, {}},
    {"AddNoise", 16100, {{0x8983, 20}, {0x8984, 0}, {0x8985, 0}, {0x8986, 7}}},  // uniform, colour, a fixed seed
};

lm::ActionDescriptor* DescriptorOf(lm::ActionService& actions, const Case& c) {
  lm::ActionWriter* writer = actions.NewWriter();
  if (c.id == 18249) {
    // Spin 10 about the middle of the image, Good.
    actions.PutInteger(writer, 0x899F, 10);
    for (uint32_t key = 0x89A0; key <= 0x89A1; ++key) actions.PutInteger(writer, key, 0);
    actions.PutDouble(writer, 0x89A2, 0);
    for (uint32_t key = 0x89A3; key <= 0x89A7; ++key) actions.PutInteger(writer, key, 0);
    actions.PutBoolean(writer, 0x89A8, 1);
    actions.PutInteger(writer, 0x89A9, 2);
  }
  for (const auto& [key, value] : c.items) actions.PutInteger(writer, key, value);
  lm::ActionDescriptor* made = nullptr;
  actions.CloseWriter(0, writer, &made);
  return made;
}

void Ours(benchmark::State& state, const Case& c) {
  lm::bench::TimePixelfxFilter(state, c.id, kRows, kColumns,
                               [&](lm::ActionService& actions) { return DescriptorOf(actions, c); });
}

void Magick(benchmark::State& state, const Case& c) {
  SetMagickResourceLimit(ThreadResource, 1);
  std::vector<uint8_t> rgb = lm::bench::InterleavedNoise(kRows, kColumns);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(kColumns, kRows, "RGB", CharPixel, rgb.data(), exception);
  SetImageArtifact(image, "attenuate", "0.3");
  for (auto _ : state) {
    Image* out = c.id == 18248   ? MotionBlurImage(image, 50, 17, 30, exception)
                 : c.id == 18249 ? RotationalBlurImage(image, 10, exception)
                                 : AddNoiseImage(image, UniformNoise, exception);
    if (out == nullptr)
      state.SkipWithError("MagickCore failed");
    else
      DestroyImage(out);
  }
  DestroyImage(image);
  DestroyExceptionInfo(exception);
}

}  // namespace

int main(int argc, char** argv) { return lm::bench::RunBesideMagickCore(argc, argv, kCases, Ours, Magick); }
