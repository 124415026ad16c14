// The module's state, kept by the host as the module's tool data: the brush
// list with the Brushes palette's state, the module's palette tools, the
// 'DROP' tool's handler and the painting tools' pointer mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/host_types.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/brush_suite.h"

namespace lm::brushwork {

inline constexpr uint32_t kPaintCode = FourCC(LUMARO_MODULE_CODE);

// The painting tools' pointers.
inline constexpr int16_t kPointerStandard = 1;
inline constexpr int16_t kPointerPrecise = 2;
inline constexpr int16_t kPointerBrushSize = 3;

// The header; the brush handles follow it, brush i (from 1) at slot i - 1.
struct PaintModuleRecord {
  uint16_t prefsFlags;   // 1: the Brushes palette was open when palettes were saved
  uint32_t prefsValueA;  // kept with the brush preferences
  uint32_t prefsValueB;
  int32_t brushCount;
  PaletteTool* dropHandler;  // the 'DROP' tool's handler, null when none
  MemBlock tools;            // the module's palette tools (PaletteTool* each)
  int32_t toolCount;
  PrefBlock prefsBlock;  // the preference block ('pain', 1)
  DialogWindow* brushPalette;
  int16_t currentBrush;  // from 1; 0 none
  MenuHandle modePopupSource;
  int16_t modePopupValue;
  char sliderName[64];
  int16_t sliderValue;
  int16_t pointerMode;
};

inline constexpr uint32_t kRecordHeaderSize = sizeof(PaintModuleRecord);
inline constexpr uint32_t kBrushSlotSize = sizeof(Brush*);
// The most brushes a record can hold without its size passing 32 bits.
inline constexpr uint32_t kMaxBrushCount = (UINT32_MAX - kRecordHeaderSize) / kBrushSlotSize;

// The record's size for `count` brushes; 0 when that does not fit 32 bits.
constexpr uint32_t RecordSizeFor(uint64_t count) {
  return count > kMaxBrushCount ? 0 : uint32_t(kRecordHeaderSize + count * kBrushSlotSize);
}

inline Brush** BrushSlots(PaintModuleRecord* record) {
  return reinterpret_cast<Brush**>(reinterpret_cast<uint8_t*>(record) + kRecordHeaderSize);
}

// The record of the module with that tool id (null before it is sized).
PaintModuleRecord* GetToolRecordByIndex(int16_t toolId);
// The module's own tool id, looked up by its code until the host knows it;
// -1 while it does not.
int16_t GetPaintToolId();
// A new start: the id is looked up again.
void ForgetPaintToolId();
// The record of the module found by its code; null when there is none.
PaintModuleRecord* OwnRecord();

}  // namespace lm::brushwork
