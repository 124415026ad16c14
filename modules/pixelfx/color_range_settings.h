// The settings of one Color Range run as they travel with a recorded
// action (528 bytes, the host's byte order), and the record the settings
// store keeps between runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "color_range_rules.h"

namespace lm {
struct ActionDescriptor;
}  // namespace lm

namespace lm::pixelfx {

struct ColorRangeSettings {
  int32_t preview = 0;  // 0 None, 1 Grayscale, 2 Black Matte, 3 White Matte, 4 Mask
  int16_t fuzziness = 40;
  uint8_t view = 0;  // 1: the dialog's preview showed the mask
  uint8_t unused7 = 0;
  int32_t selectMode = 1;
  uint8_t grayTable[256] = {};
  uint8_t falloff[256] = {};
  uint8_t tablesValid = 0;
  uint8_t unused525[3] = {};
};
static_assert(sizeof(ColorRangeSettings) == 528);
static_assert(offsetof(ColorRangeSettings, selectMode) == 8);
static_assert(offsetof(ColorRangeSettings, falloff) == 268);
static_assert(offsetof(ColorRangeSettings, tablesValid) == 524);

inline constexpr int32_t kColorRangeSettingsId = 16700;
inline constexpr int32_t kColorRangeSettingsVersion = 0x111;

struct StoredColorRangeSettings {
  int16_t previewEntry;  // the Selection Preview menu's entry, its separator counted
  int16_t fuzziness;
  int16_t showImage;
  int16_t selectMode;
  int16_t imageMode;
  int16_t reserved;
  int32_t samplingOff;
};
static_assert(sizeof(StoredColorRangeSettings) == 16);

// The sampled ranges a run starts from when none are given: all empty.
inline constexpr ColorRanges kEmptyColorRanges = {127, 126, 127, 126, 127, 126};

// The command: with its dialog (noDialog false) or silently with the
// given settings (null: the defaults) and sampled ranges (null: empty).
// After a dialog run both hold what the user left. The run's status.
int32_t RunColorRange(bool noDialog, ColorRangeSettings* settings, ColorRanges* sampled = nullptr);
// Hands the settings and sampled ranges (null: empty) to the host as a
// Color Range step (context 0: the run is done, the host only records it).
int32_t PerformColorRangeAction(const ColorRangeSettings& settings, int32_t context,
                                const ColorRanges* sampled = nullptr);
// A recorded step played: its descriptor read, the command run.
int32_t ReplayColorRangeAction(ActionDescriptor** holder, int32_t mode);

}  // namespace lm::pixelfx
