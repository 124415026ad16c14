// The options of the brush tools: the record kept in a tool's instance data
// and stored between runs (little-endian, after the settings' version
// word), its options dialog and the option bar's share of it. The Airbrush
// is told in full; the Paintbrush, Eraser, Marker and Neon keep the same
// record in stored layouts of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "tool_records.h"

namespace lm::brushwork {

inline constexpr int32_t kAirbrushPiplId = 16000;
inline constexpr int32_t kPaintbrushPiplId = 16130;
inline constexpr uint32_t kAirbrushSettingsVersion = 0x101;
inline constexpr uint32_t kAirbrushOptionsSize = 40;

struct AirbrushOptions {
  uint32_t reserved = 0;
  uint16_t fadeSteps = 32;  // dabs over which a fade runs, 1..30000
  uint32_t fadeAmount = 0;  // flags: nonzero on
  uint32_t fadeReserved = 0;
  uint32_t fadeSize = 0;
  uint32_t pressureAmount = 0;
  uint32_t pressureReserved = 0;
  uint32_t pressureSize = 0;
  int32_t brushIndex = 10;
  int16_t modeCommand = 1;
  uint8_t amount = 128;  // 0..255
  uint16_t style = 1;    // the Rubber Stamp's: 1 aligned, 2 non-aligned, 3 Impressionist
};

// The Paintbrush and the Marker keep the Airbrush's record.
using PaintbrushOptions = AirbrushOptions;
using MarkerOptions = AirbrushOptions;

// Where a tool stores each option (offset into its bytes, -1 for an option
// it does not keep), its defaults, and the items of its options dialog
// (0 for none).
struct OptionsLayout {
  int32_t piplId;
  uint32_t version, size;
  int8_t reserved;  // a first word kept as it was read
  int8_t fadeSteps, fadeAmount, fadeReserved, fadeSize;
  int8_t pressureAmount, pressureReserved, pressureSize;
  int8_t brushIndex, modeCommand, amount;
  AirbrushOptions defaults;
  int16_t dialog;
  int32_t title;
  int32_t itemFadeSteps, itemFadeSize, itemFadeAmount, itemFadeReserved, itemFadeGroup;
  int32_t itemPressureSize, itemPressureAmount, itemPressureReserved, itemPressureGroup;
  int32_t itemReservedFlag = 0;  // the first word as a check box (the Smudge's "Finger Painting")
  int8_t style = -1;             // the Rubber Stamp's style, 16 bits
  int32_t itemStyle = 0;         // its popup
};
// The layout of a brush tool; null for a tool without options.
const OptionsLayout* OptionsLayoutOf(int32_t piplId);
AirbrushOptions OptionsFrom(const OptionsLayout& layout, const std::vector<uint8_t>& bytes);
void StoreOptions(const OptionsLayout& layout, std::vector<uint8_t>& bytes, const AirbrushOptions& options);
// The instance's options by its tool's layout.
AirbrushOptions InstanceOptions(const PaintToolInstance& instance);
void StoreInstanceOptions(PaintToolInstance& instance, const AirbrushOptions& options);
// Whether stored option bytes of the tool's size hold options it can use: a
// "Fade within" of 1 to 30000 where the tool keeps one (an all-zero record
// left by an earlier run does not).
bool StoredOptionsHold(int32_t piplId, const uint8_t* bytes, uint32_t size);
// At registration, as PrepareAirbrushOptions for any brush tool.
void PrepareToolOptions(const OptionsLayout& layout, std::vector<uint8_t>& bytes, bool loaded);

// The record from its stored bytes (defaults when there are too few) and back.
AirbrushOptions AirbrushOptionsFrom(const std::vector<uint8_t>& bytes);
void StoreAirbrushOptions(std::vector<uint8_t>& bytes, const AirbrushOptions& options);

// At registration: the stored options when `loaded`, else the defaults; the
// pressure flags cleared while the host reports no pen pressure.
void PrepareAirbrushOptions(std::vector<uint8_t>& bytes, bool loaded);

// Amounts 0..255 and the percent the user sees.
inline int16_t AmountToPercent(uint8_t amount) { return int16_t((amount * 100 + 128) / 255); }
inline uint8_t PercentToAmount(int32_t percent) { return uint8_t((percent * 255 + 50) / 100); }

// TM_TOOL_OPTIONS: the tool's dialog on a copy, saved and kept on OK; answers 1.
int32_t RunAirbrushOptions(PaintToolInstance& instance);
// The option bar's amount, mode and brush taken into the options, which are
// then saved.
void SyncOptionsFromOptionBar(PaintToolInstance& instance);
// A digit typed without modifiers sets the amount (10 x the digit percent,
// '0' 100); 1 when it was one.
int32_t AmountFromDigitKey(PaintToolInstance& instance, const PaintToolKeyEvent& event);

}  // namespace lm::brushwork
