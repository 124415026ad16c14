// The Curves dialog's graph: the mapping between curve values and item
// pixels (value display, or ink percentages with both axes reversed), the
// hit test of control points, and the drawing of the graph, the grey ramp
// under it and the mode buttons.
#pragma once

#include <cstdint>

#include "curves.h"
#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

struct CurveValue {
  int32_t input, output;
};

// Both work on `rect` inset by one pixel.
Point16 CurveValueToItem(const Rect16& rect, CurveValue value, bool percent);
CurveValue ItemToCurveValue(const Rect16& rect, Point16 point, bool percent);
// The last point within 5 of the value in both coordinates, or -1.
int32_t CurveHitTest(const CurveRecord& curve, CurveValue value);

void DrawCurveGraph(void* dc, const Rect16& rect, const CurvesSettings& s);
void DrawCurveRamp(void* dc, const Rect16& rect, bool percent);
void DrawCurveModeButtons(void* dc, const Rect16& rect, bool freehand);

}  // namespace lm::pixelfx
