// The private messages of the paint editing probe: a test module with a
// palette tool in 'bitm' and a paint entry, which changes the selection of
// the edited image the way selection tools do (a new mask combined tile by
// tile and installed with an undo item) and paints dabs through the host's
// paint run when the tool gets a press; or, after kUseGradient, previews a
// horizontal ramp through the host's gradient render while the press moves
// and rests, the way a gradient tool does.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"

namespace painteditprobe {

inline constexpr uint32_t kCode = lm::FourCC("PEDP");
inline constexpr uint32_t kToolCode = lm::FourCC("pedt");
inline constexpr int32_t kPaintId = 16500;
inline constexpr int32_t kGradientId = 16501;

enum Message : uint32_t {
  kSelect = 0x7E000301,   // SelectRequest: a rectangle in a selection mode
  kFloat = 0x7E000302,    // data: 0 moves, 1 copies; answers the status
  kDefloat = 0x7E000303,  // answers the status
  kFill = 0x7E000304,     // answers the status
  kTakeLog = 0x7E000305,  // PaintLog: out
  kUseGradient = 0x7E000306,
  kProbeInput = 0x7E000307,  // InputProbe: asked at the next press's stroke begin, answered there
};

// An inRect the entry asks for at stroke begin, with its padding, and what
// it got.
struct InputProbe {
  int16_t padding = -2;  // inputPadding, set in the prepare step
  lm::Rect16 rect{};
  int16_t plane = 0;
  int16_t status = 1;      // out: advanceState's answer
  lm::Rect16 delivered{};  // out: the record's inRect after it
  uint8_t first[4] = {};   // out: the first bytes of the first row
};

struct SelectRequest {
  int16_t mode;  // 1 replace, 2 add, 3 subtract, 4 intersect
  lm::Rect16 rect;
  int32_t status;  // out
};

// What the paint entry saw.
struct PaintLog {
  int32_t strokeSteps = 0;
  int32_t tilesComposited = 0;
  int32_t widestTile = 0;  // the widest and tallest rectangle delivered
  int32_t tallestTile = 0;
  int32_t outsideImage = 0;  // deliveries that reached past the image
  int16_t runResult = 0;     // RunPaintFilter's answer to the last press
  int32_t renders = 0;       // renderGradient calls and their first nonzero answer
  int16_t renderResult = 0;
  int32_t reverts = 0;
  int32_t renderCalls = 0;      // render selector calls
  int32_t widestPaintRect = 0;  // the largest paint rectangle
  int32_t tallestPaintRect = 0;
};

}  // namespace painteditprobe
