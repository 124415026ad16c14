// The three ways of drawing a gradient fill that the fill drawing chooses
// between: band drawing onto the port, bands rendered off screen and laid
// on the port as a pixel map, and the pixel renderer. Each answers 0 or an
// error; the fill drawing falls back to direct bands when one fails.
#pragma once

#include <cstdint>

#include "gradient_steps.h"
#include "sdk/procs/drawing_types.h"

namespace lm::gradient {

// What every drawer is handed.
struct DrawerArguments {
  const GradientInk& ink;  // checked and normalised, the drawing's own copy
  const DrawFillRecord& fill;
  FixedRect frame;  // where the gradient lies, from the area's top left
  const GradientSteps& steps;
  int32_t stepCount;
  bool useStoredTable;
};

using GradientDrawer = int32_t (*)(const DrawerArguments& arguments);

struct GradientDrawers {
  GradientDrawer DrawGradientBands;
  GradientDrawer RenderBandsOffscreen;
  GradientDrawer RenderGradientPixels;
};

// The drawers in use; tests put their own in to see which one is chosen.
GradientDrawers& Drawers();

}  // namespace lm::gradient
