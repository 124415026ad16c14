// The raster-image-processor suite a host may publish to render a macro
// cell off screen: the module fills the records below and hands them to the
// suite's fifth operation, which calls back to draw and to take the result.
// This host publishes none; cells are then drawn straight into the port.
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "sdk/suite_broker.h"

namespace lm::macros {

inline constexpr const char* kRipSuiteName = "LM LP RIP Suite";
inline constexpr int32_t kRipSuiteVersion = 1;

// What the module hands to the draw and output callbacks.
struct RipDrawRecord {
  PanelWindow frame;
  FixedRect rect;
  int16_t cell;
  decltype(DrawPortProcs::DrawPixmap) drawPixelMap;
};

// The rendered image as the suite hands it back.
struct RipImage {
  int32_t rowBytes;
  int32_t pixelStep;
  int32_t planeStep;
  const uint8_t* baseAddr;
};

using RipDrawProc = int32_t (*)(int32_t word, RipDrawRecord* record);
using RipOutputProc = int32_t (*)(const RipImage* image, RipDrawRecord* record);

struct RipParameters {
  int16_t kind;  // 3: 16 bits a channel
  int16_t one;
  uint8_t background[3];
  int16_t height;  // pixels
  int16_t width;
  FixedRect rect;  // 0, 0, height, width in 16.16
  RipDrawProc draw;
  RipOutputProc output;
  uint8_t flag;
  double scaleX;
  double scaleY;
};

struct RipSuite {
  SuiteProc reserved[4];
  int32_t (*Render)(const RipParameters* parameters, RipDrawRecord* record);  // the fifth
};

}  // namespace lm::macros
