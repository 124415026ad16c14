// The private messages of the paint probe, a test module that sets paint
// attributes through the host's operations, owns an ink type of its own
// and, when asked, the gradient ink type 'ObFl'.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/drawing_types.h"

namespace paintprobe {

inline constexpr uint32_t kCode = lm::FourCC("PNTP");

enum Message : uint32_t {
  kPaint = 0x7E000101,         // PaintRequest: sets the paint of its objects and reads it back
  kTakeLog = 0x7E000102,       // PaintLog: out, what the probe got as an owner since the last take
  kOwnGradients = 0x7E000103,  // takes the code 'ObFl' too; answers 1 when it has it
};

// The arrowhead the probe draws at both ends: a filled triangle 5 points
// long and 5 wide with its tip on the end.
inline constexpr lm::Fixed kArrowLength = 5 << 16;

// The probe's own ink data: 32-bit words it swaps as a whole on TM_SWAP_FILL_DATA.
inline constexpr uint32_t kInkWords = 3;

struct PaintRequest {
  lm::ObjectRef patterned, stroked, filled;  // in
  // What each operation answered.
  int32_t fillPattern, penPattern, strokeSize, dash, penData, fillData, gradient;
  // Read back through the host's queries.
  uint32_t fillType, fillSize, penType, penSize;
  uint8_t fillRows[8];
  int32_t strokeKind;
  lm::FixedPoint penExtent;
  int32_t dashCount;
  uint32_t penDataType, penDataSize;
  char penDataName[32];
  uint32_t gradientType;
  int32_t geometryKind;
  int32_t boxUnchanged;
};

struct PaintLog {
  int32_t swaps;
  uint32_t swapSizes[8];
  uint32_t lastSwapFirstWord;  // after the swap
  int32_t fills;
  lm::InkRef lastInk;
  lm::FixedRect lastArea;
  lm::FillGeometry geometries[4];  // of the first fills
};

}  // namespace paintprobe
