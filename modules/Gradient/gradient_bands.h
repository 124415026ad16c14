// Band drawing of gradient fills: one solid band per step of the step
// table, each drawn over the one before, through the host's drawing port.
#pragma once

#include <cstdint>

#include "gradient_drawers.h"
#include "gradient_steps.h"
#include "sdk/geometry.h"

namespace lm::gradient {

// Sets the port's fill and pen to step `step`'s colour (spot colours named,
// with their tint); true when a spot colour needs a second pass. -108 goes
// to `error` for an empty step table.
bool SetPortInksForStep(int32_t step, const GradientSteps& steps, bool secondPass, int32_t* error);
// Fill one step's figure, twice for a spot colour that needs it (the second
// time with 8 added to the drawing state's separation flags). 0 or an error.
int32_t DrawStepPolygon(int32_t step, const FixedPoint* points, int16_t count, const GradientSteps& steps);
int32_t DrawStepRect(int32_t step, const FixedRect& rect, const GradientSteps& steps);

// The drawer chosen by kind; the frame is relative to the area's top left.
int32_t DrawGradientBands(const DrawerArguments& arguments);
// Bands drawn into an off-screen pixel map laid on the port.
int32_t RenderBandsOffscreen(const DrawerArguments& arguments);

int32_t DrawInsetBands(const GradientInk& ink, const FixedRect& area, const GradientSteps& steps, FixedRect frame);
int32_t DrawShapeBands(const FixedRect& area, const DrawFillRecord& fill, const GradientInk& ink,
                       const GradientSteps& steps);
int32_t DrawRadialBands(const GradientInk& ink, const FixedRect& area, const GradientSteps& steps);
int32_t DrawDirectionalBands(const GradientInk& ink, const FixedRect& area, const GradientSteps& steps,
                             const FixedRect& frame);

// The axis of an automatic directional gradient in a frame of h x w.
void DirectionalAxis(const FixedPoint& direction, Fixed height, Fixed width, FixedPoint& start, FixedPoint& end);

}  // namespace lm::gradient
