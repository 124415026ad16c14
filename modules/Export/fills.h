// The fills that are not a solid colour: gradients, hatches and textures,
// as WriteAttribute sends them for the ink of the verb's fill or paint.
#pragma once

#include <cstdint>
#include <vector>

#include "kit_interface.h"
#include "sdk/geometry.h"

namespace lm::exporter {

void WriteGradientFill(int32_t verb);
void WriteHatchFill(int32_t verb);
// 1 when the texture went out as a pattern, 0 when it could not be.
int32_t WriteTextureFill(int32_t verb);
// The tiles drawn in this export, one per texture ink; emptied at the start
// of every run.
void ClearTextureTiles();
// The next texture fill defines its pattern again (a new page).
void ForgetTexturePattern();
// The largest side of a tile sent: a larger one is drawn smaller.
inline constexpr int32_t kLargestTileSide = 4096;

// The gradient as the kit takes it.
inline constexpr int32_t kGradientColours = 32;
struct GradientState {
  int32_t type = 0;  // 1 linear, 2 elliptical, 3 rectangular, 4 radial
  double ratio = 0;
  int32_t angle = 0;  // tenths of a degree
  int32_t centreX = 0, centreY = 0;
  int32_t numStages = 0;
  std::vector<double> stages;  // empty when none could be had
  int16_t gradientClass = 0;   // 0 radial and elliptical, 1 linear, 2 rectangular
  int16_t direction[4] = {};
  int32_t colourCount = 0;
  int16_t indexes[kGradientColours] = {};
  Cmyk16 cmyk[kGradientColours] = {};
  Rgb16 rgb[kGradientColours] = {};
};
// 2 when the colours are CMYK, 1 RGB, 0 otherwise (also without data).
int32_t ConvertGradient(const uint8_t* data, uint32_t size, GradientState& state);
// Whole degrees 0..359 from the first point to the second ((v, h) each).
int32_t GradientAngle(const FixedPoint& first, const FixedPoint& second);
void SendGradientIndexed(GradientState& state);
void SendGradientRgb(GradientState& state);
void SendGradientCmyk(GradientState& state);

// The hatch as the kit takes it (at most ten layers).
inline constexpr int32_t kHatchLayers = 10;
struct HatchLayer {
  int16_t directionX = 0, directionY = 0;
  int16_t period = 0, offset = 0, spacing = 0, thickness = 0, lineType = 1;
  filterkit::KitColour colour{};
};
struct HatchState {
  bool opaque = false;
  filterkit::KitColour background{};
  int16_t index = 0;  // 0 none; 1..6 standard; 1 defined by layers
  filterkit::KitColour lastLayerColour{};
  int16_t layerCount = 0;
  HatchLayer layers[kHatchLayers];
};
void ConvertHatch(const uint8_t* data, uint32_t size, HatchState& state);
// Counts down from 0 for every hatch the Illustrator dialect defines.
extern int32_t gDefinedHatches;

}  // namespace lm::exporter
