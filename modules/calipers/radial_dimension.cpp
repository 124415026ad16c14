#include "radial_dimension.h"

#include <cmath>
#include <cstdlib>

#include "calipers_ids.h"
#include "click_state.h"
#include "dim_linear_layout.h"
#include "dim_lines.h"
#include "dim_snap.h"
#include "dimension_families.h"
#include "dimension_object.h"
#include "placement_drag.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "text_block.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

constexpr uint16_t kRadialLeaderLeft = 2, kRadialLeaderRight = 3, kRadialLeaderAuto = 4;
constexpr int32_t kRadialMeasurePen = 10;
// Where the record keeps the justification: the word after the points' 56 bytes.
constexpr int kRadialWordsSlot = kRadialPoints;
// Offsets this small (in raw 16.16 units) count as straight above or below.
constexpr Fixed kRadialPlumbSlack = 3;

void SetRadialJustification(int16_t value) {
  if (DimToolState* state = GetDimToolState()) state->labelStyle.textAttribute = value;
}
int16_t RadialJustification() {
  const DimToolState* state = GetDimToolState();
  return state != nullptr ? state->labelStyle.textAttribute : 1;
}

Fixed FarFromCentre(const RadialGeometry& g, int point) { return DimPointDistance(g.p[point], g.p[kRadialK]); }

}  // namespace

void DrawRadialPieces(const RadialGeometry& g, int16_t tool, DimBounds& bounds, const FixedRect* labelBox,
                      int32_t penMode) {
  bounds = DimBounds{};
  const FixedPoint* p = g.p;
  auto piece = [&](int from, int to, int16_t ends) {
    if (p[from] != p[to]) DrawDimSegment(p[from], p[to], ends, bounds, labelBox, penMode);
  };
  const bool inside = Working().workingFormat.arrowsInside != 0;
  if (!inside) {
    if (tool == kDimDiameter) piece(kRadialX2, kRadialQ2, kArrowAtEnd);
    if (FarFromCentre(g, kRadialM) > FarFromCentre(g, kRadialX1)) {
      piece(kRadialM, kRadialQ1, kArrowAtEnd);
      piece(kRadialM, kRadialT, kArrowNone);
    } else {
      piece(kRadialX1, kRadialQ1, kArrowAtEnd);
    }
  } else {
    if (tool == kDimDiameter) {
      piece(kRadialQ2, kRadialQ1, kArrowBoth);
    } else {
      piece(kRadialK, kRadialQ1, kArrowAtEnd);
    }
    if (FarFromCentre(g, kRadialM) > FarFromCentre(g, kRadialQ1)) {
      piece(kRadialQ1, kRadialM, kArrowNone);
      piece(kRadialM, kRadialT, kArrowNone);
    }
  }
  if (Working().workingFormat.frameText != 0 && labelBox != nullptr) DrawDimRectFrame(*labelBox, 0, bounds);
}

namespace {

// Makes the label and draws the pieces and the label of `g`.
void DrawRadialGeometry(const RadialGeometry& g, int16_t tool) {
  const DimToolState* state = GetDimToolState();
  PrepareTrackingTexts(state != nullptr ? state->measuredRadius : 0, tool);
  const FixedRect box = RadialLabelBox(g);
  HostContext& context = *ModuleHostGlobals->hostContext;
  const int32_t mode = context.drawState->penMode;
  DimBounds bounds;
  DrawRadialPieces(g, tool, bounds, &box, mode);
  Tracking().box = box;
  // The label is painted opaque unless the port draws in a mode of its own.
  const bool plain = mode == 8 || mode == 9 || mode == 0;
  if (plain) context.drawPort->SetPenMode(1);
  DrawTrackingTexts();
  if (plain) context.drawPort->SetPenMode(mode);
  ResetTrackingText();
}

// A pass of the radial drag: the leader from the centre through the pointer.
class RadialPass : public PlacementPass {
 public:
  RadialPass(RadialGeometry& g, int16_t tool, ObjectRef curve, DimToolState& state)
      : g_(g), tool_(tool), curve_(curve), state_(state) {}
  void Layout(const FixedPoint& pointer, bool firstAxis, bool alt, bool first) override {
    if (!first) ResetTrackingText();
    g_.p[kRadialM] = pointer;
    if (alt) SnapRadialTo45(g_);
    ComputeRadialCurvePoints(g_, curve_, state_.axisSquaredV, state_.axisSquaredH);
    PlaceRadialStubsAndAnchor(g_, tool_);
    if (Working().workingFormat.centerText != 0 || firstAxis) CentreRadialLabel(g_, tool_);
    state_.measuredRadius = RadialValue(g_, tool_);
    PrepareTrackingTexts(state_.measuredRadius, tool_);
  }
  FixedRect Store(DimensionRecord& record) override {
    const FixedRect placed = RadialBounds(g_, tool_);
    StoreRadialRecord(record, g_, placed, tool_);
    return placed;
  }
  bool Moved(const FixedPoint& now, const FixedPoint& before) const override { return now != before; }

 private:
  RadialGeometry& g_;
  int16_t tool_;
  ObjectRef curve_;
  DimToolState& state_;
};

// The placement drag from the pointer's place; `bounds` gets the frame of
// the dimension as last laid out.
void TrackRadialPlacement(RadialGeometry& g, int16_t tool, FixedRect& bounds, DimensionRecord& record,
                          ObjectRef curve) {
  DimToolState& state = *GetDimToolState();
  const ObjectRef object = state.object;
  SetUpDimTextMetrics(nullptr);
  state.textAngle = 0;
  FixedPoint start{};
  Host().GetMousePosition(&start, 0);
  RadialPass pass(g, tool, curve, state);
  PlacementEnd end{};
  {
    // Escape ends the placement, not the tool's use.
    const PlacementLoopScope loop;
    end = RunPlacementDrag(object, start, record, pass);
  }
  if (end.firstAxis) KeepLabelCentred(tool);
  pass.Layout(end.pointer, false, end.alt, false);
  bounds = RadialBounds(g, tool);
  StoreRadialRecord(record, g, bounds, tool);
  if (DimensionRecord* live = GetDimRecord(object)) *live = record;
  ResetTrackingText();
}

}  // namespace

void ComputeRadialCurvePoints(RadialGeometry& g, ObjectRef curve, double vr2, double hr2) {
  FixedPoint k = g.p[kRadialK], m = g.p[kRadialM];
  MapPointToObject(k, curve);
  MapPointToObject(m, curve);
  const Fixed dh = m.h - k.h, dv = m.v - k.v;
  FixedPoint q1{}, q2{};
  if (std::abs(dh) < kRadialPlumbSlack) {
    const Fixed r = DoubleToFixed(dv < 1 ? -std::sqrt(vr2) : std::sqrt(vr2));
    q1 = {k.v + r, k.h};
    q2 = {k.v - r, k.h};
  } else {
    // The line's crossings with (h/hr)² + (v/vr)² = 1 lie e to either side of K.
    const double s = double(dv) / double(dh);
    const double n = hr2 * s * s + vr2;
    const double e = std::sqrt(hr2 * vr2) / std::sqrt(n);
    const double kv = FixedToDouble(k.v), kh = FixedToDouble(k.h);
    q1 = {DoubleToFixed(kv + e * s), DoubleToFixed(kh + e)};
    q2 = {DoubleToFixed(kv - e * s), DoubleToFixed(kh - e)};
  }
  MapPointFromObject(q1, curve);
  MapPointFromObject(q2, curve);
  if (DimPointDistance(g.p[kRadialM], q2) < DimPointDistance(g.p[kRadialM], q1)) std::swap(q1, q2);
  g.p[kRadialQ1] = q1;
  g.p[kRadialQ2] = q2;
}

void SnapRadialTo45(RadialGeometry& g) { SnapToEighthTurn(g.p[kRadialM], g.p[kRadialK]); }

void PlaceRadialStubsAndAnchor(RadialGeometry& g, int16_t tool) {
  FixedPoint* p = g.p;
  const DimStandard& standard = Working().workingStandard;
  const Fixed outside = standard.outsideLineLength;
  p[kRadialX1] = PointAtDistance(p[kRadialQ1], outside, PointAngle(p[kRadialQ1], p[kRadialK]));
  p[kRadialX2] = PointAtDistance(p[kRadialQ2], outside, PointAngle(p[kRadialQ2], p[kRadialK]));
  const FixedPoint m = p[kRadialM];
  p[kRadialT] = m;
  SetRadialJustification(1);
  const DimFormat& format = Working().workingFormat;
  if (FarFromCentre(g, kRadialM) >= FarFromCentre(g, kRadialQ1)) {
    uint16_t side = format.leaderSide;
    if (side == kRadialLeaderAuto) side = m.h < p[kRadialK].h ? kRadialLeaderLeft : kRadialLeaderRight;
    if (side == kRadialLeaderLeft || side == kRadialLeaderRight) {
      const Fixed lead = standard.leadCharacterLength;
      p[kRadialT].h += side == kRadialLeaderLeft ? -lead : lead;
      SetRadialJustification(side == kRadialLeaderLeft ? -1 : 0);
    }
  }
  if (format.centerText != 0 && tool == kDimDiameter) p[kRadialT] = p[kRadialK];
}

void CentreRadialLabel(RadialGeometry& g, int16_t tool) {
  FixedPoint* p = g.p;
  if (tool == kDimDiameter) {
    p[kRadialM] = p[kRadialK];
  } else {
    const Fixed half = Host().FixedDiv(DimPointDistance(p[kRadialK], p[kRadialQ1]), 2 << 16);
    p[kRadialM] = PointAtDistance(p[kRadialK], half, PointAngle(p[kRadialQ1], p[kRadialK]));
  }
  PlaceRadialStubsAndAnchor(g, tool);
}

Fixed RadialValue(const RadialGeometry& g, int16_t tool) {
  return tool == kDimDiameter ? DimPointDistance(g.p[kRadialQ1], g.p[kRadialQ2])
                              : DimPointDistance(g.p[kRadialK], g.p[kRadialQ1]);
}

FixedRect RadialLabelBox(const RadialGeometry& g) {
  FixedRect box{};
  if (const DimToolState* state = GetDimToolState()) box = RectToFixedRect(state->labelBox);
  PlaceRectAtAnchor(box, g.p[kRadialT], RadialJustification());
  return box;
}

FixedRect RadialBounds(const RadialGeometry& g, int16_t tool) {
  SetNoDraw();
  const FixedRect box = RadialLabelBox(g);
  DimBounds all;
  DrawRadialPieces(g, tool, all, &box, kRadialMeasurePen);
  ClearNoDraw();
  all.Add(FixedPoint{box.top, box.left});
  all.Add(FixedPoint{box.bottom, box.right});
  // The centre and the far crossing are not always drawn, yet the record
  // keeps them as fractions of this frame, which must therefore hold them.
  for (const FixedPoint& point : g.p) all.Add(point);
  FixedRect out = all.rect;
  if (out.bottom == out.top) ++out.bottom;
  if (out.right == out.left) ++out.right;
  return out;
}

void StoreRadialRecord(DimensionRecord& record, const RadialGeometry& g, const FixedRect& bounds, int16_t tool) {
  record.kind = tool;
  for (int i = 0; i < kRadialPoints; ++i) record.points[i] = FractionOfFrame(bounds, g.p[i]);
  record.points[kRadialWordsSlot].h = RadialJustification();
  StoreLabelSettings(record);
  record.linkedObject2 = 0;
}

void ExpandRadialGeometry(const DimensionRecord& record, const FixedRect& rect, RadialGeometry& g) {
  for (int i = 0; i < kRadialPoints; ++i) g.p[i] = PointOfFrame(rect, record.points[i]);
  LoadRecordSettings(record);
  SetUpDimTextMetrics(&record);
  DimToolState* state = GetDimToolState();
  if (state != nullptr) {
    state->textAngle = 0;
    state->toolNumber = record.kind;
  }
  SetRadialJustification(int16_t(record.points[kRadialWordsSlot].h));
  PlaceRadialStubsAndAnchor(g, record.kind);
  if (record.format.centerText != 0) CentreRadialLabel(g, record.kind);
  if (state != nullptr) state->measuredRadius = RadialValue(g, record.kind);
}

int32_t RadialDimensionClick(DimToolData*, Fixed v, Fixed h, int16_t tool) {
  DimClickState* click = GetDimClickState();
  DimToolState* state = GetDimToolState();
  if (click == nullptr || state == nullptr) return kClickFailed;
  DimensionRecord record = DefaultDimensionRecord();
  SetDefaultStandard(record);
  state->toolNumber = tool;
  SnapResult snap;
  const ObjectRef curve = PickMeasuredCurve({v, h}, tool, snap);
  if (curve == 0) return kClickNoDimension;
  record.linkedObject1 = curve;
  record.linkedObject2 = 0;
  ShowStatusPrompt(kStrAnchor, nullptr);
  click->promptEnabled = 0;
  state->placing = -1;
  RadialGeometry g{};
  g.p[kRadialK] = snap.first;
  MapPointFromObject(g.p[kRadialK], curve);
  FixedRect bounds{};
  TrackRadialPlacement(g, tool, bounds, record, curve);
  click->promptEnabled = 1;
  state->placing = 0;
  Host().SetObjectBounds(&bounds, state->object);
  return 0;
}

void RebuildRadialDimension(DimensionRecord& record, ObjectRef object) {
  FixedRect rect{};
  Host().GetObjectBoundsRect(&rect, object);
  RadialGeometry g{};
  ExpandRadialGeometry(record, rect, g);
  const int16_t tool = record.kind;
  const DimToolState* state = GetDimToolState();
  PrepareTrackingTexts(state != nullptr ? state->measuredRadius : 0, tool);
  const FixedRect bounds = RadialBounds(g, tool);
  ResetTrackingText();
  StoreRadialRecord(record, g, bounds, tool);
  Host().SetObjectData(object, &record, kDimensionRecordSize);
  Host().SetObjectBounds(&bounds, object);
}

int32_t DrawRadialDimension(ObjectRef object, const FixedRect& area) {
  const DimensionRecord* stored = GetDimRecord(object);
  if (stored == nullptr) return -1;
  DrawRadialPreview(*stored, area);
  return 0;
}

void DrawRadialPreview(const DimensionRecord& stored, const FixedRect& area) {
  SaveDimensionState();
  // A copy: drawing the live record must not read it while the state changes.
  const DimensionRecord record = stored;
  RadialGeometry g{};
  ExpandRadialGeometry(record, area, g);
  DrawRadialGeometry(g, record.kind);
  RestoreDimensionState();
}

}  // namespace lm::calipers
