#include "dim_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "click_state.h"
#include "dim_geometry.h"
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
// The text box is shrunk by this on every side before it breaks lines.
constexpr Fixed kTextBoxInset = 2048;
constexpr int32_t kFramePenMode = 10;
constexpr uint16_t kTextAbove = 4;
constexpr uint16_t kTextBelow = 5;

HostContext& Context() { return *ModuleHostGlobals->hostContext; }
DrawState& State() { return *Context().drawState; }

void SnapPair(Fixed& a, Fixed& b) {
  const int64_t difference = int64_t(a) - b;
  if (difference != 0 && difference > -kSnap && difference < kSnap) a = b = Host().FixedDiv(a + b, 2 << 16);
}

struct Piece {
  FixedPoint from, to;
  int16_t ends;
};

void DrawPiece(const Piece& piece, FixedRect& bounds, int32_t penMode) {
  ExtendBoundsByPoint(piece.from, bounds);
  ExtendBoundsByPoint(piece.to, bounds);
  if (IsNoDraw()) return;
  DrawPortProcs& port = *Context().drawPort;
  port.SetPenMode(penMode);
  if (const DimToolState* state = GetDimToolState();
      state != nullptr && state->penSource != 0 && state->penSource != -1) {
    Fixed height = kFixedOne, width = kFixedOne;
    ObjectPenSize(state->penSource, height, width);
    port.SetPenSize(width, height);
  }
  const void* start = (piece.ends & kArrowAtStart) == 0 ? TakeStartArrowhead() : nullptr;
  const void* end = (piece.ends & kArrowAtEnd) == 0 ? TakeEndArrowhead() : nullptr;
  port.DrawLine(&piece.from, &piece.to);
  if ((piece.ends & kArrowAtStart) == 0) PutStartArrowhead(start);
  if ((piece.ends & kArrowAtEnd) == 0) PutEndArrowhead(end);
}

FixedPoint At(const FixedPoint& start, const FixedPoint& end, double t) {
  return {DoubleToFixed(FixedToDouble(start.v) + t * (FixedToDouble(end.v) - FixedToDouble(start.v))),
          DoubleToFixed(FixedToDouble(start.h) + t * (FixedToDouble(end.h) - FixedToDouble(start.h)))};
}

// Where along start -> end (0 .. 1) the segment crosses the closed outline.
std::vector<double> Crossings(const FixedPoint& start, const FixedPoint& end, const FixedPoint outline[5]) {
  const double sv = FixedToDouble(start.v), sh = FixedToDouble(start.h);
  const double dv = FixedToDouble(end.v) - sv, dh = FixedToDouble(end.h) - sh;
  std::vector<double> out;
  for (int i = 0; i < 4; ++i) {
    const double av = FixedToDouble(outline[i].v), ah = FixedToDouble(outline[i].h);
    const double ev = FixedToDouble(outline[i + 1].v) - av, eh = FixedToDouble(outline[i + 1].h) - ah;
    const double denominator = dh * ev - dv * eh;
    if (denominator == 0) continue;
    const double t = ((ah - sh) * ev - (av - sv) * eh) / denominator;
    const double u = ((ah - sh) * dv - (av - sv) * dh) / denominator;
    if (t < 0 || t > 1 || u < 0 || u > 1) continue;
    // A corner is one crossing, not two.
    if (std::none_of(out.begin(), out.end(), [&](double seen) { return std::fabs(seen - t) < 1e-9; })) out.push_back(t);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool InBox(const FixedPoint& p, const FixedRect& box) {
  return p.v >= box.top && p.v <= box.bottom && p.h >= box.left && p.h <= box.right;
}

int16_t EndsOf(bool atStart, bool atEnd, int16_t ends) {
  return int16_t((atStart ? ends & kArrowAtStart : 0) | (atEnd ? ends & kArrowAtEnd : 0));
}

}  // namespace

void DrawClippedSegment(const FixedPoint& start, const FixedPoint& end, int16_t ends, FixedRect& bounds,
                        const FixedRect* textBox, Fixed textAngle, int32_t penMode) {
  const uint16_t display = Working().workingFormat.textDisplay;
  if (textBox == nullptr || display == kTextAbove || display == kTextBelow) {
    DrawPiece({start, end, ends}, bounds, penMode);
    return;
  }
  if (start == end) return;
  const FixedRect box{textBox->top + kTextBoxInset, textBox->left + kTextBoxInset, textBox->bottom - kTextBoxInset,
                      textBox->right - kTextBoxInset};
  FixedPoint outline[5];
  RectCornerPoints(box, textAngle, outline);
  // Only the unturned box knows what lies inside it.
  const bool turned = textAngle != 0;
  const bool startIn = !turned && InBox(start, box), endIn = !turned && InBox(end, box);
  if (startIn && endIn) return;
  const std::vector<double> crossings = Crossings(start, end, outline);
  if (crossings.empty()) {
    DrawPiece({start, end, ends}, bounds, penMode);
  } else if (crossings.size() == 1) {
    const FixedPoint cross = At(start, end, crossings[0]);
    if (startIn) {
      DrawPiece({cross, end, EndsOf(false, true, ends)}, bounds, penMode);
    } else if (endIn || turned) {
      DrawPiece({start, cross, EndsOf(true, false, ends)}, bounds, penMode);
    } else {
      DrawPiece({start, end, ends}, bounds, penMode);  // it only touches the outline
    }
  } else {
    DrawPiece({start, At(start, end, crossings.front()), EndsOf(true, false, ends)}, bounds, penMode);
    DrawPiece({At(start, end, crossings.back()), end, EndsOf(false, true, ends)}, bounds, penMode);
  }
}

void DrawDimSegment(const FixedPoint& from, const FixedPoint& to, int16_t ends, FixedRect& bounds,
                    const FixedRect* textBox, int32_t penMode) {
  FixedPoint a = from, b = to;
  SnapPair(a.h, b.h);
  SnapPair(a.v, b.v);
  FixedRect working = bounds;
  const DimToolState* state = GetDimToolState();
  DrawClippedSegment(a, b, ends, working, textBox, state != nullptr ? state->textAngle : 0, penMode);
  if (IsEmptyBounds(bounds)) {
    bounds = working;
  } else if (!IsEmptyBounds(working)) {
    bounds = {std::min(bounds.top, working.top), std::min(bounds.left, working.left),
              std::max(bounds.bottom, working.bottom), std::max(bounds.right, working.right)};
  }
}

void DrawDimRectFrame(const FixedRect& rect, Fixed degrees, FixedRect& bounds) {
  FixedPoint corners[5];
  RectCornerPoints(rect, degrees, corners);
  for (int i = 0; i < 4; ++i) DrawDimSegment(corners[i], corners[i + 1], kArrowNone, bounds, nullptr, kFramePenMode);
}

FixedPoint GetPenSize() { return {State().penHeight, State().penWidth}; }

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
  TakenArrowheads taken{State().startArrowhead, State().endArrowhead};
  if (selector == 0 || selector == 1) State().startArrowhead = nullptr;
  if (selector == 0 || selector == 2) State().endArrowhead = nullptr;
  return taken;
}

void PutArrowheads(int16_t selector, const TakenArrowheads& heads) {
  if (selector == 0 || selector == 1) State().startArrowhead = heads.start;
  if (selector == 0 || selector == 2) State().endArrowhead = heads.end;
}

const void* TakeStartArrowhead() { return TakeArrowheads(1).start; }
const void* TakeEndArrowhead() { return TakeArrowheads(2).end; }
void PutStartArrowhead(const void* head) { State().startArrowhead = head; }
void PutEndArrowhead(const void* head) { State().endArrowhead = head; }

int32_t SetNoDraw() {
  DimClickState* state = GetDimClickState();
  if (state == nullptr) return 0;
  state->noDraw = 1;
  return 1;
}

int32_t ClearNoDraw() {
  DimClickState* state = GetDimClickState();
  if (state == nullptr) return 0;
  state->noDraw = 0;
  return 1;
}

bool IsNoDraw() {
  const DimClickState* state = GetDimClickState();
  return state != nullptr && state->noDraw != 0;
}

}  // namespace lm::calipers
