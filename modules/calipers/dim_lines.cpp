#include "dim_lines.h"

#include "click_state.h"
#include "dim_geometry.h"
#include "dim_line_geometry.h"
#include "dim_settings.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::calipers {
namespace {

// Points closer than this in one coordinate are made level or plumb.
constexpr Fixed kSnap = 2048;
constexpr int32_t kFramePenMode = 10;

HostContext& Context() { return *ModuleHostGlobals->hostContext; }
DrawState& LinesState() { return *Context().drawState; }

void SnapPair(Fixed& a, Fixed& b) {
  const int64_t difference = int64_t(a) - b;
  if (difference != 0 && difference > -kSnap && difference < kSnap) a = b = Host().FixedDiv(a + b, 2 << 16);
}

}  // namespace

void DrawDimLinePiece(int16_t ends, const FixedPoint& a, const FixedPoint& b, DimBounds& bounds, int32_t penMode) {
  bounds.Add(a);
  bounds.Add(b);
  if (IsNoDraw()) return;
  DrawPortProcs& port = *Context().drawPort;
  port.SetPenMode(penMode);
  if (const DimToolState* state = GetDimToolState();
      state != nullptr && state->penSource != 0 && state->penSource != -1) {
    Fixed height = kFixedOne, width = kFixedOne;
    ObjectPenSize(state->penSource, height, width);
    port.SetPenSize(width, height);
  }
  if (ends != kArrowNone && ends != kArrowAtEnd && ends != kArrowAtStart && ends != kArrowBoth) return;
  const void* start = (ends & kArrowAtStart) == 0 ? TakeStartArrowhead() : nullptr;
  const void* end = (ends & kArrowAtEnd) == 0 ? TakeEndArrowhead() : nullptr;
  port.DrawLine(&a, &b);
  if ((ends & kArrowAtStart) == 0) PutStartArrowhead(start);
  if ((ends & kArrowAtEnd) == 0) PutEndArrowhead(end);
}

void DrawClippedSegment(const FixedPoint& start, const FixedPoint& end, int16_t ends, DimBounds& bounds,
                        const FixedRect* textBox, Fixed textAngle, int32_t penMode) {
  LinePieces pieces{};
  const int16_t count = ClipLineAtTextBox(start, end, textBox, textAngle, pieces);
  if (count == 0) {
    DrawDimLinePiece(ends, start, end, bounds, penMode);
    return;
  }
  if (count < 0) return;
  // Each piece keeps only the arrowheads at the whole line's ends.
  int16_t first = 0, second = 0;
  const FixedPoint &a = pieces.a, &b = pieces.b, &c = pieces.c, &d = pieces.d;
  if (count == 1) {
    if (ends == kArrowAtStart) first = WhichEndpoint(a, b, start);
    if (ends == kArrowAtEnd) first = WhichEndpoint(a, b, end);
    if (ends == kArrowBoth)
      first = WhichEndpoint(a, b, start) != 0 ? WhichEndpoint(a, b, start) : WhichEndpoint(a, b, end);
    DrawDimLinePiece(first, a, b, bounds, penMode);
    return;
  }
  if (ends == kArrowAtStart || ends == kArrowBoth) first = WhichEndpoint(a, b, start);
  if (ends == kArrowAtEnd || ends == kArrowBoth) second = WhichEndpoint(c, d, end);
  DrawDimLinePiece(first, a, b, bounds, penMode);
  DrawDimLinePiece(second, c, d, bounds, penMode);
}

void DrawDimSegment(const FixedPoint& from, const FixedPoint& to, int16_t ends, DimBounds& bounds,
                    const FixedRect* textBox, int32_t penMode) {
  FixedPoint a = from, b = to;
  SnapPair(a.h, b.h);
  SnapPair(a.v, b.v);
  const DimToolState* state = GetDimToolState();
  DrawClippedSegment(a, b, ends, bounds, textBox, state != nullptr ? state->textAngle : 0, penMode);
}

void DrawDimRectFrame(const FixedRect& rect, Fixed degrees, DimBounds& bounds) {
  FixedPoint corners[5];
  RectCornerPoints(rect, degrees, corners);
  for (int i = 0; i < 4; ++i) DrawDimSegment(corners[i], corners[i + 1], kArrowNone, bounds, nullptr, kFramePenMode);
}

FixedPoint GetPenSize() { return {LinesState().penHeight, LinesState().penWidth}; }

FixedPoint GetHalfPenSize() {
  const FixedPoint size = GetPenSize();
  return {size.v >> 1, size.h >> 1};
}

void ObjectPenSize(ObjectRef object, Fixed& height, Fixed& width) {
  height = width = kFixedOne;
  if (object == 0 || object == -1) return;
  FixedPoint size{kFixedOne, kFixedOne};
  int32_t kind = 0;
  if (Host().GetObjectPenSize(object, &size, &kind) != 0) return;
  height = size.v;
  width = size.h;
}

TakenArrowheads TakeArrowheads(int16_t selector) {
  TakenArrowheads taken{LinesState().startArrowhead, LinesState().endArrowhead};
  if (selector == 0 || selector == 1) LinesState().startArrowhead = nullptr;
  if (selector == 0 || selector == 2) LinesState().endArrowhead = nullptr;
  return taken;
}

void PutArrowheads(int16_t selector, const TakenArrowheads& heads) {
  if (selector == 0 || selector == 1) LinesState().startArrowhead = heads.start;
  if (selector == 0 || selector == 2) LinesState().endArrowhead = heads.end;
}

const void* TakeStartArrowhead() { return TakeArrowheads(1).start; }
const void* TakeEndArrowhead() { return TakeArrowheads(2).end; }
void PutStartArrowhead(const void* head) { LinesState().startArrowhead = head; }
void PutEndArrowhead(const void* head) { LinesState().endArrowhead = head; }

namespace {
// Measuring works without a click state too: drawing an object in a
// document no tool has been used in still measures its pieces.
bool gMeasureOnly = false;
}  // namespace

int32_t SetNoDraw() {
  gMeasureOnly = true;
  DimClickState* state = GetDimClickState();
  if (state == nullptr) return 0;
  state->noDraw = 1;
  return 1;
}

int32_t ClearNoDraw() {
  gMeasureOnly = false;
  DimClickState* state = GetDimClickState();
  if (state == nullptr) return 0;
  state->noDraw = 0;
  return 1;
}

bool IsNoDraw() {
  if (gMeasureOnly) return true;
  const DimClickState* state = GetDimClickState();
  return state != nullptr && state->noDraw != 0;
}

}  // namespace lm::calipers
