// The step table every gradient drawing builds first: the gradient's stops
// turned into N colour steps with their opacity, and the 256-entry RGB and
// grey lookup tables of the pixel renderer and of the ink's stored table.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/gradient_records.h"

namespace lm::gradient {

struct StepEntry {
  ColorRecord color;
  uint32_t opacity;  // 0 transparent .. 0xFFFF opaque
};

struct GradientSteps {
  int32_t stepCount = 0;
  std::vector<StepEntry> entries;  // N + 1; empty when only a stored table is held
  bool rgbKind = false;            // the steps or the table came from RGB or hue blending
  bool greyKind = false;           // the grey table came from the stored table
  GradientInk inkCopy;             // the ink with its stops normalised
  std::vector<uint8_t> rgbTable;   // three planes of 256 (red, green, blue), or empty
  std::vector<uint8_t> greyTable;  // 256, or empty
};

// Clamps stop positions into 0..100, sorts them and removes the earlier of
// neighbours at one position.
void NormalizeGradientStops(GradientInk& ink);

// True when the steps blend in RGB (else CMYK).
bool UsesRgbSteps(const GradientInk& ink);

// Builds the table of n steps; with useStoredTable the ink's stored table
// may stand for the steps, and the lookup tables are made. 0 or an error.
int32_t BuildGradientSteps(const GradientInk& ink, int32_t n, GradientSteps& steps, bool useStoredTable);

void FillRgbTable(const GradientSteps& steps, uint8_t* table);
void FillGreyTable(const GradientSteps& steps, uint8_t* table);

// Rebuilds the colour table stored in the ink and marks it valid; 0 or the
// build's error (the flag then stays clear).
int32_t StoreGradientColorTable(GradientInk& ink);

// The grey opacity gradient of the ink: opaque stops one colour,
// transparent stops the other (white and black, or the CMYK pair).
GradientInk MakeOpacityGradient(const GradientInk& ink, bool swap, bool markFirst);

}  // namespace lm::gradient
