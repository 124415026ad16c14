// Gradient fill drawing: what the module does with the host's TM_DRAW_FILL.
// It checks the gradient (on its own copy: drawing never changes the
// document), places the gradient's frame in the area, chooses the number of
// colour steps and the way of drawing, builds the step table and draws.
#pragma once

#include <cstdint>

#include "gradient_drawers.h"
#include "sdk/gradient_records.h"
#include "sdk/matrix.h"
#include "sdk/procs/drawing_types.h"

namespace lm::gradient {

// Orders the points of box kinds, and turns an unknown kind (or more than
// 100 stops) into kind 0, no gradient.
void ValidateGradientForDrawing(GradientInk& ink);

struct StepCountInput {
  int32_t outputMode = 0;
  int32_t drawMode = 1;
  bool suiteRequest = false;
  uint8_t hostVersionOk = 0;
  bool highQuality = false;
  int32_t stepPercent = 100;
  bool frameMapped = false;
  int32_t kind = kGradientRadial;
  int32_t viewHeight = 0, viewWidth = 0;  // the area in view pixels
};
int32_t ChooseStepCount(const StepCountInput& in);

enum class DrawerKind { Pixels, BandsOffscreen, BandsDirect };

struct DrawingInput {
  uint32_t flags = 0;  // the ink's
  int32_t kind = kGradientRadial;
  bool suiteRequest = false;
  int32_t renderMode = 0;  // of the render session drawn into, 0 none
  int32_t drawMode = 1;
  int32_t outputMode = 0;
  const Matrix* matrix = nullptr;  // the drawing state's view matrix when it applies
  bool transparent = false;
  uint32_t stateFlags = 0;
  int32_t stepCount = 256;
};

struct DrawingChoice {
  bool abort = false;  // a suite drawing that would need bands: -1
  bool bands = false, direct = false;
  bool resetFrame = false;  // draw mode -999
  int32_t kind = kGradientRadial;
  bool clearTableFlag = false;
  bool flipHorizontal = false, flipVertical = false;
  int32_t stepCount = 256;
  bool useStoredTable = false;
  DrawerKind drawer = DrawerKind::Pixels;
};
DrawingChoice ChooseDrawing(const DrawingInput& in);

// Draws the area of `fill` with the gradient; 0, -1, or a drawer's error.
int32_t DrawGradientFill(const GradientInk& ink, const DrawFillRecord& fill);

// TM_DRAW_FILL: reads the fill's ink data (either layout) and draws it.
int32_t HandleDrawFill(const DrawFillRecord& fill);

}  // namespace lm::gradient
