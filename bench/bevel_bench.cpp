// Bevel (width 50, its other defaults) of the filter module on a 4000 x 3000
// RGB image inside a star-shaped selection of 60 points, run as `lumaro
// filter` runs it (the filter host's record, work rectangles and commit
// included), beside MagickCore's ShadeImage (light at 120 degrees, 10 high)
// on the same pixels, one thread: the nearest peer, which shades from the
// image's own relief rather than a shape's outline. The selection's
// boundary pixels are printed with the ratio (ours / theirs).
#include <benchmark/benchmark.h>
#include <magick/MagickCore.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "host/filters.h"
#include "host/host.h"
#include "host/images.h"
#include "host/tools.h"
#include "magick_beside.h"
#include "noise_image.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "sdk/services/image_doc_service.h"

namespace {

constexpr int kRows = 3000, kColumns = 4000;

struct Case {
  const char* name;
};
const Case kCases[] = {{"Bevel"}};

// Inside the star: within the radius that runs from 700 at the notches to
// 1450 at the 60 points, about the image's centre.
bool InStar(int row, int column) {
  const double dy = row - kRows / 2.0, dx = column - kColumns / 2.0;
  const double turn = std::atan2(dy, dx) / (2 * M_PI) * 60;
  const double spike = std::abs(turn - std::round(turn)) * 2;  // 0 at a point, 1 at a notch
  return std::hypot(dx, dy) < 1450 - 750 * spike;
}

// Selected pixels beside one that is not.
long BoundaryPixels() {
  long count = 0;
  for (int r = 1; r + 1 < kRows; ++r)
    for (int c = 1; c + 1 < kColumns; ++c)
      if (InStar(r, c) && (!InStar(r - 1, c) || !InStar(r + 1, c) || !InStar(r, c - 1) || !InStar(r, c + 1))) ++count;
  return count;
}

void Ours(benchmark::State& state, const Case&) {
  lm::host::Host host;
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/pixelfx.LMT");
  host.tools().StartAll();
  lm::ImageDoc* image = nullptr;
  host.services().imageDoc->NewImageDoc(lm::kModeRGB, kRows, kColumns, &image);
  lm::bench::WriteNoisePlanes(*image, kRows, kColumns);
  lm::Channel* mask = host.images().NewChannel(kRows, kColumns, 8);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) mask->Set(r, c, InStar(r, c) ? 255 : 0);
  lm::ActionService& actions = *host.services().action;
  lm::ActionWriter* writer = actions.NewWriter();
  for (const auto& [key, value] :
       {std::pair{35549u, 120}, {35551u, 10}, {35552u, 192}, {35550u, 50}, {35606u, 1}, {35607u, 2}})
    actions.PutInteger(writer, key, value);
  lm::ActionDescriptor* descriptor = nullptr;
  actions.CloseWriter(0, writer, &descriptor);
  lm::host::FilterRunOptions options;
  options.descriptor = descriptor;
  options.mask = mask;
  for (auto _ : state) {
    const lm::host::FilterRunResult run = host.filters().Run({lm::FourCC("filt"), 16440}, *image, options);
    if (run.result != 0) state.SkipWithError("the filter failed");
  }
  host.images().DisposeChannel(mask);
  host.images().DisposeImage(image);
  actions.DisposeDescriptor(descriptor);
}

void Magick(benchmark::State& state, const Case&) {
  SetMagickResourceLimit(ThreadResource, 1);
  std::vector<uint8_t> rgb = lm::bench::InterleavedNoise(kRows, kColumns);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(kColumns, kRows, "RGB", CharPixel, rgb.data(), exception);
  for (auto _ : state) {
    Image* out = ShadeImage(image, MagickFalse, 120, 10, exception);
    if (out == nullptr)
      state.SkipWithError("MagickCore failed");
    else
      DestroyImage(out);
  }
  DestroyImage(image);
  DestroyExceptionInfo(exception);
}

}  // namespace

int main(int argc, char** argv) {
  return lm::bench::RunBesideMagickCore(argc, argv, kCases, Ours, Magick, [](const lm::bench::TimesReporter&) {
    std::printf("  Bevel: the star's outline holds %ld boundary pixels\n", BoundaryPixels());
  });
}
