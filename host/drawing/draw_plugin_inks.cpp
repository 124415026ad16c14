// Fills, pens and strokes drawn by the modules that own their ink or stroke
// type.
#include "draw_plugin_inks.h"

#include <algorithm>
#include <vector>

#include "draw_stroke_outline.h"
#include "host/documents.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/fixed.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/stroke_effect_kind.h"

namespace lm::host {
namespace {

bool IsOwnerCode(uint32_t type) { return type > 0xFFFF; }

// The inks and pen a module sets while it paints are the port's again afterwards.
struct PaintStateSave {
  explicit PaintStateSave(DrawState& s)
      : state(s),
        penOn(s.penInkOn),
        fillOn(s.fillInkOn),
        penKind(s.penInkKind),
        fillKind(s.fillInkKind),
        penColor(s.penColor),
        fillColor(s.fillColor),
        penWidth(s.penWidth),
        penHeight(s.penHeight),
        join(s.penJoin),
        cap(s.penCap),
        patterns(CurrentHost().drawing().patterns()) {}
  ~PaintStateSave() {
    state.penInkOn = penOn, state.fillInkOn = fillOn;
    state.penInkKind = penKind, state.fillInkKind = fillKind;
    state.penColor = penColor, state.fillColor = fillColor;
    state.penWidth = penWidth, state.penHeight = penHeight;
    state.penJoin = join, state.penCap = cap;
    CurrentHost().drawing().patterns() = patterns;
  }
  DrawState& state;
  int16_t penOn, fillOn;
  int32_t penKind, fillKind;
  ColorRecord penColor, fillColor;
  Fixed penWidth, penHeight;
  int32_t join, cap;
  PortPatterns patterns;
};

// Owners drawing now: a module that fills with its own ink while it draws
// one would otherwise be asked again without end.
std::vector<int16_t>& Busy() {
  static std::vector<int16_t> busy;
  return busy;
}
bool IsBusy(int16_t tool) { return std::find(Busy().begin(), Busy().end(), tool) != Busy().end(); }

// Where the fill (or pen) lies: as the object's layout says
// (SetObjectFillGradient), else spread over the area.
FillGeometry GeometryOf(const DrawState& state, const FixedRect& area, bool pen) {
  const DrawingObject* object = CurrentHost().documents().FindObject(state.currentObject);
  const std::optional<InkLayout>* layout =
      object ? (pen ? &object->extras().penLayout : &object->extras().fillLayout) : nullptr;
  if (layout != nullptr && layout->has_value()) return (*layout)->geometry;
  FillGeometry geometry{};
  CurrentHost().procs().DefaultFillGeometry(&area, &geometry);
  return geometry;
}

// The owner of `ink` fills the outline (polygons) through the port.
void SendFill(int16_t tool, InkRef ink, bool pen, std::vector<DoublePoint>& outline, std::vector<int32_t>& counts) {
  if (outline.empty() || counts.size() > size_t(INT16_MAX)) return;
  Drawing& drawing = CurrentHost().drawing();
  double top = outline[0].v, left = outline[0].h, bottom = top, right = left;
  for (const DoublePoint& p : outline) {
    top = std::min(top, p.v), bottom = std::max(bottom, p.v);
    left = std::min(left, p.h), right = std::max(right, p.h);
  }
  DrawFillRecord record{};
  record.ink = ink;
  record.area = {DoubleToFixed(top), DoubleToFixed(left), DoubleToFixed(bottom), DoubleToFixed(right)};
  record.outlineMode = 1;
  record.points = outline.data();
  record.counts = counts.data();
  record.subpaths = static_cast<int16_t>(counts.size());
  record.stepPercent = 100;
  record.geometry = GeometryOf(drawing.state(), record.area, pen);
  PaintStateSave saved(drawing.state());
  Busy().push_back(tool);
  CurrentHost().tools().Send<TM_DRAW_FILL>(tool, record);
  Busy().pop_back();
}

void DrawOwnedFill(int16_t tool, const DoublePoint* points, const int32_t* counts, int16_t subpaths, bool curves) {
  std::vector<DoublePoint> outline;
  std::vector<int32_t> outlineCounts;
  FlattenOutline(points, counts, subpaths, curves, outline, outlineCounts);
  SendFill(tool, CurrentHost().drawing().context().currentFillInk, false, outline, outlineCounts);
}

// A pen whose ink a module owns: the owner fills the area the pen covers.
void DrawOwnedPen(int16_t tool, const DoublePoint* points, const int32_t* counts, int16_t subpaths, bool curves) {
  Drawing& drawing = CurrentHost().drawing();
  std::vector<DoublePoint> outline;
  std::vector<int32_t> outlineCounts;
  if (!StrokeOutline(drawing.state(), points, counts, subpaths, curves, outline, outlineCounts)) return;
  SendFill(tool, drawing.context().currentPenInk, true, outline, outlineCounts);
}

// Each subpath goes to the owner on its own; one it declines (answer 0) is
// stroked plainly. What the owner draws, and the plain stroke of a declined
// subpath, go through the live port, so a module that hooked the port (an
// export writer) receives them as it receives any other path.
void DrawStrokeEffect(int16_t tool, StrokeRef stroke, const DoublePoint* points, const int32_t* counts,
                      int16_t subpaths, bool curves) {
  Drawing& drawing = CurrentHost().drawing();
  DrawState& state = drawing.state();
  DrawPortProcs& port = *drawing.context().drawPort;
  const uint8_t effect = state.effectByte;
  state.effectByte = 1;  // neither the owner's passes nor the plain stroke come back here
  size_t q = 0;
  for (int16_t s = 0; s < subpaths; ++s) {
    const int32_t count = std::max(counts[s], 0);
    StrokeEffectRecord record{points + q, count, stroke};
    int32_t drawn = 0;
    {
      PaintStateSave saved(state);
      Busy().push_back(tool);
      drawn = CurrentHost().tools().Send(tool, curves ? TM_STROKE_EFFECT_DRAW_ALT : TM_STROKE_EFFECT_DRAW, &record);
      Busy().pop_back();
    }
    if (drawn <= 0) (curves ? port.DrawCurvePath : port.DrawPolyPath)(kPathStroke, points + q, &count, 1);
    q += static_cast<size_t>(count);
  }
  state.effectByte = effect;
}

}  // namespace

bool FillOwnedByModule(const DrawState& state) {
  const uint32_t kind = static_cast<uint32_t>(state.fillInkKind);
  return state.fillInkOn && IsOwnerCode(kind) && kind != kInkPattern;
}

int32_t DrawOwnedPaint(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths, bool curves) {
  if ((flags & kPathClip) || points == nullptr || counts == nullptr || subpaths <= 0) return flags;
  Host& host = CurrentHost();
  DrawState& state = host.drawing().state();
  // Patterns are the port's own paint.
  if ((flags & kPathFill) && FillOwnedByModule(state)) {
    flags &= ~kPathFill;
    const int16_t tool = host.tools().Find(static_cast<uint32_t>(state.fillInkKind));
    if (tool >= 0 && !IsBusy(tool)) DrawOwnedFill(tool, points, counts, subpaths, curves);
  }
  if ((flags & kPathStroke) && state.effectByte == 0) {
    const Stroke* stroke = host.documents().FindStroke(state.stroke);
    if (stroke != nullptr && IsStrokeEffectKind(stroke->kind)) {
      const int16_t tool = host.tools().Find(stroke->kind);
      if (tool >= 0 && !IsBusy(tool)) {
        flags &= ~kPathStroke;
        DrawStrokeEffect(tool, stroke->ref, points, counts, subpaths, curves);
      }
    }
  }
  const uint32_t penKind = static_cast<uint32_t>(state.penInkKind);
  if ((flags & kPathStroke) && state.penInkOn && IsOwnerCode(penKind) && penKind != kInkPattern) {
    flags &= ~kPathStroke;
    const int16_t tool = host.tools().Find(penKind);
    if (tool >= 0 && !IsBusy(tool)) DrawOwnedPen(tool, points, counts, subpaths, curves);
  }
  return flags;
}

bool DrawStrokeAsOutline(const DoublePoint* points, const int32_t* counts, int16_t subpaths, bool curves) {
  if (points == nullptr || counts == nullptr || subpaths <= 0) return false;
  Drawing& drawing = CurrentHost().drawing();
  // Only while a writer asks for it through the drawing state's byte.
  if (drawing.state().accurateStrokes != 0) return false;
  DrawPortProcs& port = *drawing.context().drawPort;
  // Closed when every subpath of two or more points ends where it starts.
  int32_t closed = 1;
  for (int16_t s = 0, q = 0; s < subpaths; q += std::max(counts[s], 0), ++s)
    if (counts[s] >= 2 && !(points[q] == points[q + counts[s] - 1])) closed = 0;
  if (port.StrokeQuery == nullptr || port.StrokeQuery(closed) == 0) return false;
  DrawState& state = drawing.state();
  std::vector<DoublePoint> outline;
  std::vector<int32_t> outlineCounts;
  if (!StrokeOutline(state, points, counts, subpaths, curves, outline, outlineCounts) || outlineCounts.size() > 32767)
    return false;
  PaintStateSave saved(state);
  const int32_t rule = state.fillRule;
  const InkRef fillInk = state.fillInk;
  state.fillInkOn = state.penInkOn;
  state.fillInkKind = state.penInkKind;
  state.fillColor = state.penColor;
  state.fillInk = state.penInk;
  state.fillRule = 1;  // the pieces of the pen's area overlap: nonzero winding
  port.DrawPolyPath(kPathFill, outline.data(), outlineCounts.data(), static_cast<int16_t>(outlineCounts.size()));
  state.fillRule = rule;
  state.fillInk = fillInk;
  return true;
}

}  // namespace lm::host
