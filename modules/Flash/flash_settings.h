// The Flash settings: a 20-byte record kept unchanged in document and
// preference blocks and in recorded exports, and the export values it gives.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lm::flash {

inline constexpr uint32_t kSettingsSize = 20;
inline constexpr uint8_t kSettingsVersion = 1;
inline constexpr int32_t kSettingsBlockId = 16385 * 65536 + 1;

enum SettingsByte : uint32_t {
  kImageFormat = 8,  // 1 JPEG, 2 lossless
  kJpegQuality = 9,  // 1 best .. 4 draft
  kExportMode = 10,  // 1 players, 2 editors
  kPageExport = 11,  // 1 one file with frames, 2 a file per page
  kAccurateStrokes = 12,
};

using FlashSettings = std::array<uint8_t, kSettingsSize>;

FlashSettings DefaultSettings();
// A stored record is used only when its header, check byte and every bound
// value are sound.
bool SettingsUsable(const uint8_t* record, int32_t size);
// Seals the record before it is stored.
void SealSettings(FlashSettings& settings);

// Frames per page and the movie's rate from the pages' display times
// (hundredths of a second).
struct FrameTiming {
  bool ready = false;
  int32_t frameRate = 1;
  std::vector<int32_t> frames;
  // Why the timing is not ready: a page without a positive display time,
  // or more frames than the movie's header can count.
  enum Refusal { kNone, kNoTimes, kBadTime, kTooManyFrames } refusal = kNone;
};
// The header counts frames in 16 bits.
inline constexpr int64_t kMaxMovieFrames = 65535;
FrameTiming ComputeFrameTiming(const std::vector<int32_t>& displayTimes);

}  // namespace lm::flash
