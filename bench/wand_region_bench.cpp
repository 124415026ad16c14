// A Wand click (tolerance 32, contiguous, no fringe) on a 4,000 x 3,000 RGB
// image whose left half, pocked with holes of a far colour, is within the
// tolerance of the click in every channel, while the right half is far in
// every channel but for islands of the near colour the region cannot reach.
// So the Wand's summed difference and a per-channel range select the same
// pixels, and the bench first checks our mask equals OpenCV's floodFill
// (fixed range, 4-connected, mask only) pixel for pixel, then times both.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "host/host.h"
#include "module_globals.h"
#include "region_mask.h"
#include "sdk/services/channel_service.h"

namespace {

constexpr int kRows = 3000, kColumns = 4000, kTolerance = 32;
constexpr int kSeedRow = 1500, kSeedColumn = 1000;

// Interleaved RGB: near (120,140,160) or far (200,40,230), each channel
// shaken by up to 10.
std::vector<uint8_t> Picture() {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> shake(-10, 10), percent(0, 99);
  std::vector<uint8_t> rgb(size_t(kRows) * kColumns * 3);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const bool hole = percent(random) < 4;
      const bool island = c > 2010 && (r / 40 + c / 40) % 7 == 0;
      const bool near = c < 2000 ? !hole : island;
      const int base[3] = {near ? 120 : 200, near ? 140 : 40, near ? 160 : 230};
      uint8_t* p = &rgb[(size_t(r) * kColumns + c) * 3];
      for (int k = 0; k < 3; ++k) p[k] = uint8_t(base[k] + shake(random));
    }
  }
  // The click's own pixel at the middle of the near colour, so every near
  // pixel is within the tolerance of it.
  uint8_t* seed = &rgb[(size_t(kSeedRow) * kColumns + kSeedColumn) * 3];
  seed[0] = 120, seed[1] = 140, seed[2] = 160;
  return rgb;
}

const std::vector<uint8_t>& Rgb() {
  static const std::vector<uint8_t> rgb = Picture();
  return rgb;
}

class Engine {
 public:
  Engine() {
    const lm::ChannelService& ch = *host.services().channel;
    const lm::Rect32 all{0, 0, kRows, kColumns};
    for (int k = 0; k < 3; ++k) {
      ch.NewChannel(kRows, kColumns, 8, &channels[k]);
      ch.WriteChannelRect(channels[k], &all, Rgb().data() + k, kColumns * 3, 3);
    }
    ch.NewChannel(kRows, kColumns, 8, &mask);
  }
  ~Engine() {
    for (lm::Channel* c : channels) host.services().channel->DisposeChannel(c);
    host.services().channel->DisposeChannel(mask);
  }
  // The click as the Wand makes it: the summed difference within the
  // tolerance times the channels.
  int16_t Click() {
    lm::Rect16 region{};
    lm::brushwork::ToleranceRegionRequest request;
    request.bounds = {0, 0, kRows, kColumns};
    request.seedColumn = kSeedColumn;
    request.seedRow = kSeedRow;
    request.count = 3;
    request.channels = channels;
    request.mask = mask;
    request.tolerance = kTolerance;
    request.region = &region;
    return lm::brushwork::ToleranceRegionMask(request);
  }
  std::vector<uint8_t> Mask() {
    std::vector<uint8_t> out(size_t(kRows) * kColumns);
    const lm::Rect32 all{0, 0, kRows, kColumns};
    host.services().channel->ReadChannelRect(mask, &all, out.data(), kColumns, 1);
    return out;
  }

  lm::host::Host host;
  lm::bench::ModuleGlobals globals{host};
  lm::Channel* channels[3] = {};
  lm::Channel* mask = nullptr;
};

struct Theirs {
  cv::Mat image = cv::Mat(kRows, kColumns, CV_8UC3, const_cast<uint8_t*>(Rgb().data()));
  cv::Mat mask = cv::Mat(kRows + 2, kColumns + 2, CV_8UC1);
  void Fill() {
    mask.setTo(0);
    const cv::Scalar range(kTolerance, kTolerance, kTolerance);
    cv::floodFill(image, mask, {kSeedColumn, kSeedRow}, {}, nullptr, range, range,
                  4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
  }
};

void WandOurs(benchmark::State& state) {
  Engine engine;
  for (auto _ : state)
    if (engine.Click() != 0) return state.SkipWithError("the region failed");
}

void WandOpenCv(benchmark::State& state) {
  cv::setNumThreads(1);
  Theirs theirs;
  for (auto _ : state) theirs.Fill();
}

// How many pixels differ, and how many the region holds.
bool SameMasks() {
  Engine engine;
  if (engine.Click() != 0) return false;
  const std::vector<uint8_t> ours = engine.Mask();
  Theirs theirs;
  theirs.Fill();
  long differ = 0, selected = 0;
  for (int r = 0; r < kRows; ++r) {
    const uint8_t* row = theirs.mask.ptr<uint8_t>(r + 1) + 1;
    for (int c = 0; c < kColumns; ++c) {
      differ += ours[size_t(r) * kColumns + c] != row[c];
      selected += row[c] == 255;
    }
  }
  std::printf("masks: %ld of %d pixels differ; the region holds %ld (%.0f%%)\n", differ, kRows * kColumns, selected,
              100.0 * selected / (double(kRows) * kColumns));
  return differ == 0 && selected > kRows * kColumns / 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (!SameMasks()) {
    std::printf("the masks differ: no timing\n");
    return 1;
  }
  benchmark::RegisterBenchmark("wand/ours", WandOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("wand/opencv", WandOpenCv)->Unit(benchmark::kMillisecond);
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  lm::bench::PrintRatio(times, "wand/ours", "wand/opencv", "Wand region", 1.0);
}
