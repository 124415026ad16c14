// The Blend tool: a drag draws a linear or radial gradient into the edited
// image, previewed whenever the pointer rests, through the host's paint run
// (selectors 24 to 28 of its entry, 26 and 27 rendering one paint
// rectangle's planes at a time).
#pragma once

#include <cstdint>

#include "blend_gradient.h"
#include "sdk/filter_records.h"
#include "sdk/geometry.h"
#include "tool_records.h"

namespace lm::brushwork {

struct BlendStrokeRecord {
  Point16 start{};
  Point16 end{};
  uint8_t lineShown = 0;
  double lastMoveTime = 0;  // 0: no render pending
  MemBlock gradientBlock = nullptr;
  uint8_t* buffer = nullptr;  // one byte a pixel, 128 bytes a row
  uint8_t radial = 0;
  uint16_t radialOffset = 0;
  uint16_t skew = 50;
  int16_t blendMode = 1;
  uint16_t opacity = 255;
  uint16_t colorModel = 1;
  uint8_t foregroundFirst = 1;
  uint8_t toTransparent = 0;
  uint8_t colors[4][256]{};
  GradientTable coverageRamp{};
  GradientTable skewTable{};
  uint32_t startTicks = 0;
  uint32_t firstPass = 0;
  // Per row of the paint rectangle: 1 when its gradient indexes equal the
  // row above's (every row of a level drag), found once for all planes.
  uint8_t repeatsRowAbove[256]{};
  // The host hands the press as the first stroke step: the start is taken there.
  uint8_t startTaken = 0;
};

inline constexpr int32_t kGradientRowBytes = 128;
inline constexpr uint32_t kGradientBlockSize = 32768;

// The Blend's paint entry.
void BlendEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

// The blend mode of a modes-menu command in an image of that mode: the
// Blend has no threshold mode, and Hue to Luminosity need RGB, CMYK or Lab.
int16_t BlendModeFromCommand(int16_t command, int16_t imageMode);

bool IsBlendTool(int32_t piplId);
int32_t BlendToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data);

}  // namespace lm::brushwork
