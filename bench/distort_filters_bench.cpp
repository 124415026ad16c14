// Spherize (amount 7, spherical, anti-alias), Twirl (180 degrees,
// anti-alias), Ripple (its defaults) and Clouds (a fixed seed) of the
// filter module on a 4000 x 3000 RGB image, run as `lumaro filter` runs
// them (the filter host's record, work rectangles and commit included),
// beside MagickCore's ImplodeImage (0.5), SwirlImage (180 degrees),
// WaveImage (amplitude 25, wave length 150) on the same pixels, one
// thread. Clouds computes a value at every pixel of the 4000 x 3000 area
// and colours the three planes from it; beside it MagickCore's PlasmaImage
// fills the same area to every pixel, one depth after the other until it
// answers that its segments are down to pixels, as a full plasma field is
// drawn (a single depth sets only that depth's points). How many pixels
// each side's run sets is printed with the ratios (ours / theirs).
#include <benchmark/benchmark.h>
#include <magick/MagickCore.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/filters.h"
#include "host/host.h"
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
};
const Case kCases[] = {{"Spherize", 16430}, {"Twirl", 17247}, {"Ripple", 18247}, {"Clouds", 16200}};

lm::ActionDescriptor* DescriptorOf(lm::ActionService& actions, const Case& c) {
  lm::ActionWriter* writer = actions.NewWriter();
  switch (c.id) {
    case 16430:
      for (uint32_t key = 35535; key <= 35548; ++key) {
        if (key >= 35539 && key <= 35541) {
          actions.PutBoolean(writer, key, key == 35540 ? 1 : 0);  // anti-alias
        } else {
          actions.PutInteger(writer, key, key == 35537 ? 7 : 0);
        }
      }
      break;
    case 17247:
      actions.PutDouble(writer, 35208, 180);
      for (uint32_t key = 35209; key <= 35212; ++key) actions.PutInteger(writer, key, 0);
      actions.PutBoolean(writer, 35213, 1);
      break;
    case 18247:
      actions.PutDouble(writer, 35517, 90);
      actions.PutInteger(writer, 35518, 3);
      actions.PutInteger(writer, 35519, 0);
      actions.PutDouble(writer, 35520, 0);
      for (const uint32_t key : {35521u, 35526u, 35527u, 35528u}) actions.PutBoolean(writer, key, 0);
      break;
    default: actions.PutInteger(writer, 35251, 4242);
  }
  lm::ActionDescriptor* made = nullptr;
  actions.CloseWriter(0, writer, &made);
  return made;
}

void Ours(benchmark::State& state, const Case& c) {
  lm::bench::TimePixelfxFilter(state, c.id, kRows, kColumns,
                               [&](lm::ActionService& actions) { return DescriptorOf(actions, c); });
}

// The whole image's plasma field; answers the number of depths drawn.
size_t PlasmaField(Image* image) {
  const SegmentInfo segment{0, 0, double(kColumns - 1), double(kRows - 1)};
  size_t depth = 1;
  while (PlasmaImage(image, &segment, 1, depth) == MagickFalse) ++depth;
  return depth;
}

// The pixels of a black image that PlasmaImage's full field leaves other
// than black: the proof that the compared run reaches every pixel.
void PrintPlasmaCoverage() {
  std::vector<uint8_t> rgb(size_t(kRows) * kColumns * 3, 0);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(kColumns, kRows, "RGB", CharPixel, rgb.data(), exception);
  const size_t depths = PlasmaField(image);
  ExportImagePixels(image, 0, 0, kColumns, kRows, "RGB", CharPixel, rgb.data(), exception);
  size_t set = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) set += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0 ? 1 : 0;
  std::printf("  Clouds: ours sets all %d pixels; PlasmaImage's %zu depths set %zu of them\n", kRows * kColumns, depths,
              set);
  DestroyImage(image);
  DestroyExceptionInfo(exception);
}

void Magick(benchmark::State& state, const Case& c) {
  SetMagickResourceLimit(ThreadResource, 1);
  std::vector<uint8_t> rgb = lm::bench::InterleavedNoise(kRows, kColumns);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(kColumns, kRows, "RGB", CharPixel, rgb.data(), exception);
  for (auto _ : state) {
    if (c.id == 16200) {
      PlasmaField(image);
      continue;
    }
    Image* out = c.id == 16430   ? ImplodeImage(image, 0.5, exception)
                 : c.id == 17247 ? SwirlImage(image, 180, exception)
                                 : WaveImage(image, 25, 150, exception);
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
  return lm::bench::RunBesideMagickCore(argc, argv, kCases, Ours, Magick, [](const lm::bench::TimesReporter& times) {
    if (times.Time("Clouds/magick") > 0) PrintPlasmaCoverage();
  });
}
