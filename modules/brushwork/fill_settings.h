// The stored settings of the Bucket (12 bytes) and the Blend (14 bytes):
// little-endian records after the settings' version word, kept in the
// tool's instance and read back field by field.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace lm::brushwork {

inline constexpr int32_t kBucketPiplId = 16030;
inline constexpr int32_t kBlendPiplId = 16010;
inline constexpr uint32_t kFillSettingsVersion = 0x101;
inline constexpr uint32_t kBucketSettingsSize = 12;
inline constexpr uint32_t kBlendSettingsSize = 14;

struct BucketSettings {
  uint16_t tolerance = 16;  // +0: per channel, 0..255
  uint32_t antiAlias = 0;   // +4
  int16_t modeCommand = 1;  // +8: the command of the modes menu
  uint8_t opacity = 255;    // +10
};

struct BlendSettings {
  uint16_t colorModel = 1;      // +0: 1 straight, 2 decreasing hue, 3 increasing hue
  uint8_t radial = 0;           // +2
  uint8_t foregroundFirst = 1;  // +3
  uint8_t toTransparent = 0;    // +4
  uint16_t skew = 50;           // +6: percent, 13..87
  uint16_t radialOffset = 0;    // +8: percent, 0..99
  int16_t modeCommand = 1;      // +10
  uint8_t opacity = 255;        // +12
};

// Defaults when there are too few bytes.
BucketSettings BucketSettingsFrom(const std::vector<uint8_t>& bytes);
void StoreBucketSettings(std::vector<uint8_t>& bytes, const BucketSettings& settings);
BlendSettings BlendSettingsFrom(const std::vector<uint8_t>& bytes);
void StoreBlendSettings(std::vector<uint8_t>& bytes, const BlendSettings& settings);

// Whether stored bytes hold settings the Bucket or the Blend can use (a
// mode command 1..17; the Blend's colour model 1..3 and skew 13..87): an
// all-zero block left by an earlier run does not. Nothing for other tools.
std::optional<bool> FillSettingsHold(int32_t piplId, const uint8_t* bytes, uint32_t size);

// At registration: the stored bytes when `loaded`, else the defaults; false
// for a tool that keeps neither record.
bool PrepareFillToolSettings(int32_t piplId, std::vector<uint8_t>& bytes, bool loaded);

}  // namespace lm::brushwork
