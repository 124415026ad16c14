// The show settings: one 36-byte preference block of the presenter (id 0),
// made with its defaults when missing, read and written field by field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lm::presenter {

enum ShowFlag : uint16_t {
  kFitToScreen = 0x01,
  kShowPointer = 0x02,
  kLoop = 0x04,
  kProgressiveBuild = 0x08,
  kAutoPlayMovie = 0x10,
  kAdvanceEvery = 0x20,
  kAntiAliased = 0x40,
  kStartFromSelected = 0x80,
};

struct ShowSettings {
  uint8_t panelOpen = 0;
  int16_t values[3] = {1, 60, 60};  // kept for the stored layout; not read here
  int16_t pointerChoice = 1;        // 1..12
  uint16_t flags = 0;
  int16_t advanceSeconds = 0;  // 0..120
  bool Has(ShowFlag flag) const { return (flags & flag) != 0; }
};

inline constexpr size_t kShowSettingsSize = 36;
using ShowSettingsBytes = std::array<uint8_t, kShowSettingsSize>;

ShowSettingsBytes EncodeShowSettings(const ShowSettings& settings);
// Out-of-range choices and seconds come back clamped.
ShowSettings DecodeShowSettings(const ShowSettingsBytes& bytes);

// Finds the block, or makes it with the defaults; false when neither worked.
bool EnsureShowSettings();
ShowSettings LoadShowSettings();
void StoreShowSettings(const ShowSettings& settings);

}  // namespace lm::presenter
