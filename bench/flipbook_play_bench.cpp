// Playing an animated GIF object: our composer draws frames 1..N of a
// 300-frame 400 x 300 GIF made by ImageMagick in order, each from the one
// before (what playing does), against ImageMagick coalescing the same file
// (`convert anim.gif -coalesce null:`). Before timing, our last frame is
// checked against ImageMagick's coalesced last frame; the ratio of the
// times is printed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "frame_composer.h"
#include "gif_reading.h"
#include "sdk/animated_gif_data.h"
#include "stored_gif_frames.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFrames = 300, kWidth = 400, kHeight = 300;

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path made = fs::temp_directory_path() / ("flipbook-bench-" + std::to_string(::getpid()));
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

std::string Gif() { return (Folder() / "anim.gif").string(); }

bool MakeGif() {
  const std::string command = std::string(LUMARO_CONVERT) + " -size " + std::to_string(kWidth) + "x" +
                              std::to_string(kHeight) + " plasma:fractal -colors 200 -duplicate " +
                              std::to_string(kFrames - 1) + " -delay 4 -distort SRT '%[fx:t*1.2]' -layers optimize '" +
                              Gif() + "'";
  return std::system(command.c_str()) == 0;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const std::vector<uint8_t>& Block() {
  static const std::vector<uint8_t> block = [] {
    std::vector<uint8_t> made;
    if (lm::flipbook::BuildObjectData(Bytes(Gif()), &made) != 0) made.clear();
    return made;
  }();
  return block;
}

// Frames 1..N in order; the last one's picture.
bool PlayAll(lm::flipbook::FramePicture* last) {
  std::vector<uint8_t> block = Block();
  const lm::AnimatedGifData data(block);
  lm::flipbook::FrameComposer composer(data, lm::flipbook::StoredGifFrames(data));
  for (uint32_t n = 1; n <= data.FrameCount(); ++n)
    if (!composer.Compose(n, last)) return false;
  return true;
}

void OurPlay(benchmark::State& state) {
  lm::flipbook::FramePicture picture;
  for (auto _ : state) {
    if (!PlayAll(&picture)) {
      state.SkipWithError("the frames could not be composed");
      break;
    }
    benchmark::DoNotOptimize(picture.rgba.data());
  }
}

void MagickCoalesce(benchmark::State& state) {
  const std::string command = std::string(LUMARO_CONVERT) + " '" + Gif() + "' -coalesce null:";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("convert failed");
      break;
    }
  }
}

BENCHMARK(OurPlay)->Unit(benchmark::kMillisecond);
BENCHMARK(MagickCoalesce)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!MakeGif() || Block().empty()) {
    std::fprintf(stderr, "the GIF could not be made or read\n");
    return 1;
  }
  // Fast but wrong proves nothing: our last frame is ImageMagick's.
  const std::string last = (Folder() / "last.rgba").string();
  const std::string command =
      std::string(LUMARO_CONVERT) + " '" + Gif() + "' -coalesce -delete 0--2 -depth 8 'rgba:" + last + "'";
  lm::flipbook::FramePicture picture;
  const std::vector<uint8_t> theirs = std::system(command.c_str()) == 0 ? Bytes(last) : std::vector<uint8_t>{};
  if (!PlayAll(&picture) || theirs.size() != picture.rgba.size()) {
    std::fprintf(stderr, "the last frames differ in size\n");
    return 1;
  }
  int worst = 0;
  for (size_t i = 0; i < theirs.size(); i += 4) {
    if (theirs[i + 3] == 0 && picture.rgba[i + 3] == 0) continue;
    for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(theirs[i + c]) - int(picture.rgba[i + c])));
  }
  if (worst > 1) {
    std::fprintf(stderr, "our last frame differs from ImageMagick's by %d\n", worst);
    return 1;
  }
  std::printf("the last frame is ImageMagick's (within %d)\n", worst);
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  lm::bench::PrintRatio(times, "OurPlay", "MagickCoalesce", "playing 300 frames, ImageMagick's coalesce", 1.0);
  fs::remove_all(Folder());
  return 0;
}
