#include "angular_tool.h"

#include <algorithm>

#include "angular_drawing.h"
#include "calipers_ids.h"
#include "click_state.h"
#include "dim_linear_layout.h"
#include "dim_linear_tools.h"
#include "dim_lines.h"
#include "dim_snap.h"
#include "dimension_families.h"
#include "dimension_object.h"
#include "effectkit/host_routines.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "text_block.h"
#include "tool_state.h"
#include "trackkit/tracking_hook.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

constexpr int32_t kWaitFirstEdge = -1;
constexpr int32_t kWaitSecondEdge = -2;
constexpr int16_t kStrClickFirstLine = 20157;
constexpr int16_t kStrClickSecondLine = 20158;
constexpr int16_t kAngularPenXor = 10;
// What the click state keeps between the two edge presses.
enum EdgeSlot : int { kFirstClick = 0, kFirstLineStart = 1, kFirstLineEnd = 2 };

// The objects whose edges were picked.
ObjectRef gFirstEdgeObject = 0;
ObjectRef gSecondEdgeObject = 0;

// The edge under the press, its ends in document coordinates; 0 for none.
ObjectRef PickEdge(const FixedPoint& point, WindowPoint window, FixedPoint& a, FixedPoint& b) {
  SnapResult snap;
  const ObjectRef object = FindSnapObject(point, window, kDimAngular, snap);
  if (object == 0) return 0;
  a = snap.first;
  b = snap.second;
  MapPointFromObject(a, object);
  MapPointFromObject(b, object);
  return object;
}

void GrowRectToPoint(const FixedPoint& p, FixedRect& rect) {
  if (rect == FixedRect{}) rect = {p.v, p.h, p.v, p.h};
  rect.top = std::min(rect.top, p.v);
  rect.left = std::min(rect.left, p.h);
  rect.bottom = std::max(rect.bottom, p.v);
  rect.right = std::max(rect.right, p.h);
}

Fixed AngleValue() {
  const DimToolState* state = GetDimToolState();
  return state != nullptr ? state->measuredAngle : 0;
}

void SetTextCentred() {
  if (DimToolState* state = GetDimToolState()) state->labelStyle.textAttribute = 1;
}

// The live placement: the arc passes through the pointer until a press.
void TrackAngularAnchor(AngularGeometry& g, DimensionRecord record) {
  DimToolState& state = *GetDimToolState();
  const ObjectRef object = state.penSource;
  SetUpDimTextMetrics(nullptr);
  SetTextCentred();
  MeasureAngle(g);
  PrepareTrackingTexts(AngleValue(), kDimAngular);
  FixedPoint cur{};
  Host().GetMousePosition(&cur, 0);
  g.p[kAnchor] = cur;
  FixedPoint last = cur;
  const int16_t savedMode = trackkit::SetDrawMode(kAngularPenXor);
  trackkit::PenModeProc kept = trackkit::HookDrawProc();
  const PlacementLoopScope loop;
  bool first = true, previousConstrain = false;
  while (true) {
    Host().GetMousePosition(&cur, 0);
    const bool constrain = Host().IsConstrainKeyDown() != 0;
    const bool cycle = Host().IsCycleKeyDown() != 0 &&
                       VertexInsideSegment(g.p[kVertex], g.p[kLine1Start], g.p[kLine1End]) != 0 &&
                       VertexInsideSegment(g.p[kVertex], g.p[kLine2Start], g.p[kLine2End]) != 0;
    if (first || SamePointWithinOne(cur, last) == 0 || constrain != previousConstrain || cycle) {
      g.p[kAnchor] = cur;
      if (!first) effectkit::RedrawObject(object);  // takes the last feedback away
      if (cycle) {
        CycleAngularQuadrant(g);
        ResetTrackingText();
        MeasureAngle(g);
        PrepareTrackingTexts(AngleValue(), kDimAngular);
      }
      if (Working().workingFormat.centerText != 0 || constrain) SnapAnchorToBisector(g);
      LayoutAngularArc(g);
      trackkit::RestoreDrawProc(kept);
      kept = trackkit::HookDrawProc();
      FixedRect frame = ComputeAngularBounds(g, {0, 0});
      StoreAngularGeometry(record, g, frame);
      ShowPlacedDimension(object, record, frame, first);
      last = cur;
      first = false;
      previousConstrain = constrain;
    }
    Host().PollTrackingPointer();
    if (WaitForFinishingClick() != 1) break;
  }
  trackkit::RestoreDrawProc(kept);
  trackkit::SetDrawMode(savedMode);
  effectkit::RedrawObject(object);
  state.placementValue = 0;
  ResetTrackingText();
}

}  // namespace

int32_t AngularMouseDown(DimToolData*, Fixed v, Fixed h, int16_t) {
  DimClickState* click = GetDimClickState();
  DimToolState* state = GetDimToolState();
  if (click == nullptr || state == nullptr) return kClickFailed;
  DimensionRecord record = DefaultDimensionRecord();
  SetDefaultStandard(record);
  const FixedPoint point{v, h};
  WindowPoint window{};
  Host().DocToWindowPoint(&point, &window);
  FixedPoint a{}, b{};
  if (click->clickStep != kWaitSecondEdge) {
    gFirstEdgeObject = gSecondEdgeObject = 0;
    gFirstEdgeObject = PickEdge(point, window, a, b);
    if (gFirstEdgeObject == 0) {
      Host().MessageBeep(-1);
      return kClickNoDimension;
    }
    click->clickStep = kWaitSecondEdge;
    click->points[kFirstClick] = point;
    click->points[kFirstLineStart] = a;
    click->points[kFirstLineEnd] = b;
    SetClickPrompt(kStrClickSecondLine);
    return kClickNoDimension;
  }
  gSecondEdgeObject = PickEdge(point, window, a, b);
  if (gSecondEdgeObject == 0) {
    Host().MessageBeep(-1);
    return kClickNoDimension;
  }
  const FixedPoint in[kAngularInputs] = {
      click->points[kFirstLineStart], click->points[kFirstLineEnd], click->points[kFirstClick], a, b, point};
  AngularGeometry g{};
  g.p[kLine1Start] = in[kEdge1A];
  g.p[kLine1End] = in[kEdge1B];
  g.p[kLine2Start] = in[kEdge2A];
  g.p[kLine2End] = in[kEdge2B];
  if (IntersectLines(in, g) != 0) {
    Host().MessageBeep(-1);
    return kClickNoDimension;
  }
  click->clickStep = kWaitFirstEdge;
  SetClickPrompt(kStrClickFirstLine);
  record.linkedObject1 = gFirstEdgeObject;
  record.linkedObject2 = gSecondEdgeObject == gFirstEdgeObject ? 0 : gSecondEdgeObject;
  ChooseRayPoints(in, g);
  MeasureAngle(g);
  ShowStatusPrompt(kStrAnchor, nullptr);
  click->promptEnabled = 0;
  TrackAngularAnchor(g, record);
  click->promptEnabled = 1;
  state->placementValue = 0;
  return 0;
}

void StoreAngularGeometry(DimensionRecord& record, const AngularGeometry& g, FixedRect& frame) {
  record.kind = kDimAngular;
  for (int i : {kRayPoint1, kRayPoint2, kOtherEnd1, kOtherEnd2}) GrowRectToPoint(g.p[i], frame);
  for (int i = 0; i < kAngularPoints; ++i) record.points[i] = FractionOfFrame(frame, g.p[i]);
  if (const DimToolState* state = GetDimToolState()) {
    record.fontNumber = state->labelStyle.fontNumber;
    record.fontStyle = state->labelStyle.fontStyle;
    record.fontSize = state->labelStyle.fontSize;
  }
  record.format = Working().workingFormat;
  record.standard = Working().workingStandard;
  UnscaleStandardLengths(record.standard);
  std::fill(std::begin(record.fontName), std::end(record.fontName), uint8_t(0));
  Host().GetFontName(record.fontNumber, record.fontName);
}

void LoadAngularGeometry(const DimensionRecord& record, const FixedRect& frame, AngularGeometry& g) {
  for (int i = 0; i < kAngularPoints; ++i) g.p[i] = PointOfFrame(frame, record.points[i]);
  LoadRecordSettings(record);
  SetUpDimTextMetrics(&record);
  SetTextCentred();
  RebuildAngularGeometry(g);
}

namespace {

// Draws the record's dimension into `area` with `pen`, the tool state's
// drawing context kept aside around it.
void PaintStoredAngular(const DimensionRecord& record, const FixedRect& area, const FixedPoint& pen) {
  SaveDimensionState();
  AngularGeometry g{};
  LoadAngularGeometry(record, area, g);
  PrepareTrackingTexts(AngleValue(), record.kind);
  PaintAngularDimension(g, pen, ModuleHostGlobals->hostContext->drawState->penMode);
  ResetTrackingText();
  RestoreDimensionState();
}

}  // namespace

int32_t DrawAngularDimension(ObjectRef object, const FixedRect& area) {
  const DimensionRecord* stored = GetDimRecord(object);
  if (stored == nullptr) return -1;
  const DimensionRecord copy = *stored;
  PaintStoredAngular(copy, area, GetHalfPenSize());
  return 0;
}

void DrawAngularDimensionData(const DimensionRecord& record, const FixedRect& area) {
  PaintStoredAngular(record, area, {kFixedOne, kFixedOne});
}

void RebuildAngularDimension(DimensionRecord& copy, ObjectRef object) {
  FixedRect frame{};
  Host().GetObjectBoundsRect(&frame, object);
  AngularGeometry g{};
  LoadAngularGeometry(copy, frame, g);
  PrepareTrackingTexts(AngleValue(), copy.kind);
  FixedRect bounds = ComputeAngularBounds(g, {0, 0});
  ResetTrackingText();
  StoreAngularGeometry(copy, g, bounds);
  Host().SetObjectData(object, &copy, kDimensionRecordSize);
  Host().SetObjectBounds(&bounds, object);
}

}  // namespace lm::calipers
