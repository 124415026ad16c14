#include "flash_settings.h"

#include <numeric>

#include "exportkit/options_dialog.h"

namespace lm::flash {

using namespace lm::exportkit;

FlashSettings DefaultSettings() {
  return {0, kSettingsSize, kSettingsVersion, 1, 0, 0, 0, 0, 1, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, kOptionsNoCheckByte};
}

bool SettingsUsable(const uint8_t* record, int32_t size) {
  if (record == nullptr || size != static_cast<int32_t>(kSettingsSize)) return false;
  if (CheckOptionsHeader(record, kSettingsSize, kSettingsVersion) != OptionsHeader::kUsable) return false;
  if (OptionsCheckByteMatches(record, kSettingsSize) == 0) return false;
  auto in = [&](uint32_t byte, uint8_t low, uint8_t high) { return record[byte] >= low && record[byte] <= high; };
  return in(kImageFormat, 1, 2) && in(kJpegQuality, 1, 4) && in(kExportMode, 1, 2) && in(kPageExport, 1, 2) &&
         in(kAccurateStrokes, 0, 1);
}

void SealSettings(FlashSettings& settings) { SealOptionsRecord(settings.data(), settings.size()); }

FrameTiming ComputeFrameTiming(const std::vector<int32_t>& displayTimes) {
  FrameTiming timing;
  timing.refusal = FrameTiming::kNoTimes;
  if (displayTimes.empty()) return timing;
  // A page without a display time leaves the timing unset: each page then
  // shows one frame, instead of a division by zero.
  timing.refusal = FrameTiming::kBadTime;
  for (int32_t t : displayTimes)
    if (t <= 0) return timing;
  int32_t step = displayTimes[0];
  for (size_t k = 1; k < displayTimes.size() && step != 1; ++k) step = std::gcd(step, displayTimes[k]);
  // The sums are kept wide: many long pages overflow 16 bits.
  int64_t totalTime = 0, totalFrames = 0;
  for (int32_t t : displayTimes) {
    timing.frames.push_back(t / step);
    totalTime += t;
    totalFrames += t / step;
  }
  int64_t multiplier = 1;
  int64_t rate = totalFrames * 100 / totalTime;
  // Below one frame a second the pages get more frames each, never a rate of 0.
  while (rate == 0) {
    multiplier *= 10;
    rate = totalFrames * multiplier * 100 / totalTime;
  }
  // More frames than the header counts would wrap into a short movie.
  if (totalFrames * multiplier > kMaxMovieFrames) {
    timing.frames.clear();
    timing.refusal = FrameTiming::kTooManyFrames;
    return timing;
  }
  for (int32_t& f : timing.frames) f = static_cast<int32_t>(f * multiplier);
  timing.frameRate = static_cast<int32_t>(rate > 255 ? 255 : rate);
  timing.ready = true;
  timing.refusal = FrameTiming::kNone;
  return timing;
}

}  // namespace lm::flash
