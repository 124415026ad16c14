#include "dim_linear_tools.h"

#include <cstdlib>

#include "calipers_ids.h"
#include "click_state.h"
#include "dim_geometry.h"
#include "dim_snap.h"
#include "dimension_families.h"
#include "dimension_object.h"
#include "effectkit/host_routines.h"
#include "placement_drag.h"
#include "sdk/fixed.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"
#include "text_block.h"
#include "tool_state.h"
#include "trackkit/tracking_hook.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

constexpr int32_t kIdle = -1;
constexpr int32_t kWaiting = -2;
constexpr Fixed kAngleUnknown = -(1000 << 16);
constexpr Fixed kShortest = 0x800;  // 1/32 point
constexpr int16_t kStrClickSecond = 20152;
constexpr int16_t kStrClickNext = 20153;
constexpr int16_t kStrClickPoint = 20155;
constexpr int16_t kStrClickLine = 20156;

// What the click state keeps between presses.
enum ClickPoint : int { kBase = 0, kFirst = 1, kSecond = 2, kChainLine = 3 };

bool IsChain(int16_t tool) { return tool == 2 || tool == 5 || tool == 8; }
bool IsDatum(int16_t tool) { return tool == 3 || tool == 6 || tool == 9; }
bool IsSequence(int16_t tool) { return IsChain(tool) || IsDatum(tool); }

// The edge picked by tools 10 and 11; a process-wide remembrance between
// the two presses of tool 10, as the click state keeps only points.
ObjectRef gPickedLine = 0;

// Redrawing on while the edge tools search, put back on every way out.
class RedrawOn {
 public:
  RedrawOn() : previous_(Services().document->SetRedrawEnabled(1)) {}
  ~RedrawOn() { Services().document->SetRedrawEnabled(previous_); }
  RedrawOn(const RedrawOn&) = delete;
  RedrawOn& operator=(const RedrawOn&) = delete;

 private:
  int32_t previous_;
};

// The press point adjusted as the host adjusts picked points.
FixedPoint Adjusted(FixedPoint p) {
  Host().GetMousePosition(&p, kMouseGivenPoint);
  return p;
}

int32_t CollectEdge(DimClickState& click, DimToolState& state, int16_t tool, const FixedPoint& p, WindowPoint window,
                    DimensionRecord& record) {
  RedrawOn redraw;
  if (tool == 10 && click.clickStep == kWaiting) {
    if (gPickedLine == 0) {
      Host().MessageBeep(-1);
      click.clickStep = kIdle;
      return kClickNoDimension;
    }
    record.linkedObject1 = gPickedLine;
    record.linkedObject2 = 0;
    click.clickStep = kIdle;
    click.points[kSecond] = p;
    SetClickPrompt(kStrClickLine);
    return 0;
  }
  SnapResult snap;
  const ObjectRef object = FindSnapObject(p, window, tool, snap);
  if (object == 0) {
    Host().MessageBeep(-1);
    return kClickNoDimension;
  }
  (void)state;
  MapPointFromObject(snap.first, object);
  MapPointFromObject(snap.second, object);
  if (tool == 11) {
    record.linkedObject1 = object;
    record.linkedObject2 = 0;
    click.clickStep = kIdle;
    click.points[kFirst] = snap.first;
    click.points[kSecond] = snap.second;
    return 0;
  }
  gPickedLine = object;
  click.clickStep = kWaiting;
  click.clickValue = PointAngle(snap.second, snap.first);
  // The press turned about the edge's start onto its direction.
  FixedPoint base = p;
  RotatePointAbout(base, snap.first, NormalizeAngle(click.clickValue - PointAngle(p, snap.first)), 1);
  click.points[kBase] = click.points[kFirst] = base;
  SetClickPrompt(kStrClickPoint);
  return kClickNoDimension;
}

int32_t StartChainGroup(DimClickState& click, DimToolState& state, const FixedPoint& p) {
  if (state.object != 0 && state.object != -1) Host().DisposeObject(state.object);
  Host().DeselectAllObjects();
  const ObjectRef group = Host().NewObject();
  if (group == -1) return kClickFailed;
  if (Host().MakeObjectOfKind(kObjectGroup, group) != 0) {
    Host().DisposeObject(group);
    state.object = -1;
    return kClickFailed;
  }
  const FixedRect empty{};
  Host().SetObjectFrame(group, &empty);
  Host().DeselectAllObjects();
  state.object = group;
  state.sequenceGroup = group;
  click.clickStep = group;
  click.clickValue = kAngleUnknown;
  click.points[kBase] = click.points[kFirst] = p;
  SetClickPrompt(kStrClickNext);
  return kChainStarted;
}

// 0 when both points are known, else the result to answer at once.
int32_t CollectLinearClick(int16_t tool, WindowPoint window, DimensionRecord& record, const FixedPoint& press) {
  DimClickState* click = GetDimClickState();
  DimToolState* state = GetDimToolState();
  if (click == nullptr || state == nullptr) return kClickFailed;
  const FixedPoint p = press;
  state->sequenceActive = 0;
  if (tool == 10 || tool == 11) return CollectEdge(*click, *state, tool, p, window, record);
  if (IsSequence(tool)) {
    state->sequenceActive = 1;
    if (click->clickStep == kIdle || click->clickStep == kWaiting) return StartChainGroup(*click, *state, p);
    record.linkedObject1 = record.linkedObject2 = 0;
    click->points[kSecond] = p;
    return 0;
  }
  if (click->clickStep == kIdle) {
    click->points[kFirst] = p;
    click->clickStep = kWaiting;
    SetClickPrompt(kStrClickSecond);
    return kClickNoDimension;
  }
  if (click->clickStep != kWaiting) return kClickFailed;
  record.linkedObject1 = record.linkedObject2 = 0;
  click->clickStep = kIdle;
  click->points[kSecond] = p;
  SetClickPrompt(kStrClickFirstPoint);
  return 0;
}

// The point t turned about `centre` by -angle, given one coordinate of
// `from`, and turned back.
FixedPoint OntoLine(FixedPoint t, const FixedPoint& centre, Fixed angle, const FixedPoint& from, bool vertical) {
  RotatePointAbout(t, centre, angle, -1);
  (vertical ? t.v : t.h) = vertical ? from.v : from.h;
  RotatePointAbout(t, centre, angle, 1);
  return t;
}

void AdjustForTool(DimClickState& click, DimToolState& state, int16_t tool, FixedPoint& p1, FixedPoint& p2) {
  Fixed& angle = click.clickValue;
  if (IsChain(tool)) {
    if (angle == kAngleUnknown) {
      angle = PointAngle(p2, p1);
      state.chainFirst = 1;
    } else {
      if (tool == 8) p2 = OntoLine(p2, p1, angle, p1, true);
      state.chainFirst = 0;
      state.chainPoint = click.points[kChainLine];
    }
  } else if (tool == 9) {
    if (angle == kAngleUnknown) {
      angle = PointAngle(p2, p1);
    } else {
      p1 = OntoLine(p2, click.points[kBase], angle, p1, false);
    }
  } else if (tool == 10) {
    p1 = OntoLine(p2, click.points[kBase], angle, p1, true);
  }
}

// Keeps an Alt-held chain member's dimension line on the first member's.
void KeepOnChainLine(DimGeometry& g, int16_t tool, const DimToolState& state) {
  FixedPoint& l = g.p[kL];
  if (tool == 2) l.v = state.chainPoint.v;
  if (tool == 5) l.h = state.chainPoint.h;
  if (tool == 8) {
    const FixedPoint line = state.chainPoint;
    RotatePointAbout(l, line, NormalizeAngle(state.dimensionAngle - PointAngle(l, line)), 1);
  }
}

}  // namespace

int32_t SamePointWithinOne(const FixedPoint& a, const FixedPoint& b) {
  return std::abs(int64_t(a.v) - b.v) < kFixedOne && std::abs(int64_t(a.h) - b.h) < kFixedOne ? 1 : 0;
}

namespace {

// A pass of the linear drag: the dimension line through the pointer.
class LinearPass : public PlacementPass {
 public:
  LinearPass(DimGeometry& g, int16_t family, DimToolState& state) : g_(g), family_(family), state_(state) {}
  void Layout(const FixedPoint& pointer, bool firstAxis, bool alt, bool) override {
    g_.p[kL] = pointer;
    if (alt && IsChain(state_.toolNumber) && state_.chainFirst == 0) KeepOnChainLine(g_, state_.toolNumber, state_);
    if (Working().workingFormat.centerText != 0 || firstAxis) CentreLinearLabel(g_, family_);
    LayoutLinearGeometry(g_, family_);
  }
  FixedRect Store(DimensionRecord& record) override {
    const FixedRect placed = LinearBounds(g_, {0, 0});
    StoreLinearRecord(record, g_, placed, family_);
    return placed;
  }
  bool Moved(const FixedPoint& now, const FixedPoint& before) const override {
    return SamePointWithinOne(now, before) == 0;
  }

 private:
  DimGeometry& g_;
  int16_t family_;
  DimToolState& state_;
};

}  // namespace

bool TrackLinearPlacement(DimGeometry& g, int16_t family, FixedRect& bounds, DimensionRecord& record,
                          const FixedPoint& press) {
  DimToolState& state = *GetDimToolState();
  const ObjectRef object = state.object;
  state.sequenceContinues = 0;
  const int32_t group = state.sequenceGroup;
  state.sequenceGroup = 0;
  SetUpDimTextMetrics(nullptr);
  SetLinearAngles(g, family);
  state.measuredLength = LinearDistance(g.p[kP1], g.p[kP2], family);
  PrepareTrackingTexts(state.measuredLength, family);
  LinearPass pass(g, family, state);
  const PlacementEnd end = RunPlacementDrag(object, press, record, pass);
  state.placing = 0;
  ResetTrackingText();
  SetUpDimTextMetrics(nullptr);
  // The final layout, with the label made again.
  SetLinearAngles(g, family);
  state.measuredLength = LinearDistance(g.p[kP1], g.p[kP2], family);
  PrepareTrackingTexts(state.measuredLength, family);
  if (end.firstAxis) KeepLabelCentred(state.toolNumber);
  if (Working().workingFormat.centerText != 0) CentreLinearLabel(g, family);
  LayoutLinearGeometry(g, family);
  bounds = LinearBounds(g, {0, 0});
  StoreLinearRecord(record, g, bounds, family);
  if (DimensionRecord* live = GetDimRecord(object)) *live = record;
  ResetTrackingText();
  state.sequenceGroup = group;
  return end.doubleClick;
}

int32_t LinearDimensionClick(DimToolData*, Fixed v, Fixed h, int16_t tool) {
  DimToolState* state = GetDimToolState();
  if (state == nullptr) return kClickFailed;
  DimensionRecord record = DefaultDimensionRecord();
  SetDefaultStandard(record);
  state->toolNumber = tool;
  const FixedPoint press{v, h};
  WindowPoint window{};
  Host().DocToWindowPoint(&press, &window);
  const int32_t collected = CollectLinearClick(tool, window, record, press);
  if (collected != 0) return collected;
  DimClickState& click = *GetDimClickState();
  FixedPoint p1 = click.points[kFirst], p2 = click.points[kSecond];
  if (tool != 11) {
    p2 = Adjusted(p2);
    if (tool != 10) p1 = Adjusted(p1);
  }
  if (LinearDistance(p1, p2, tool) < kShortest) {
    Host().MessageBeep(-1);
    if (state->sequenceActive == 0) return kClickFailed;
    // A member too short to measure ends the chain.
    if (state->object != 0 && state->object != -1) Host().DisposeObject(state->object);
    state->object = state->sequenceGroup = click.clickStep;
    click.clickStep = kIdle;
    SetClickPrompt(kStrClickFirstPoint);
    return kChainEnded;
  }
  AdjustForTool(click, *state, tool, p1, p2);
  const int16_t family = LinearFamily(tool);
  state->placing = -1;
  ShowStatusPrompt(kStrAnchor, nullptr);
  click.promptEnabled = 0;
  DimGeometry g{};
  g.p[kP1] = p1;
  g.p[kP2] = p2;
  FixedRect bounds{};
  const bool doubled = TrackLinearPlacement(g, family, bounds, record, press);
  click.promptEnabled = 1;
  state->placing = 0;
  Host().SetObjectBounds(&bounds, state->object);
  if (!IsSequence(tool)) {
    state->sequenceContinues = 0;
    state->sequenceGroup = 0;
    return kClickPlaced;
  }
  const ObjectRef group = click.clickStep;
  if (IsChain(tool)) {
    click.points[kFirst] = p2;
    if (state->chainFirst != 0) click.points[kChainLine] = g.p[kD1];
  } else {
    click.points[kFirst] = click.points[kBase];
  }
  Host().AppendChildObject(group, state->object);
  Host().RecalcObjectBounds(group, 1);
  state->sequenceGroup = group;
  if (doubled) {
    click.clickStep = kIdle;
    SetClickPrompt(kStrClickFirstPoint);
    state->object = group;
    return kChainEnded;
  }
  state->sequenceContinues = 1;
  return kChainMember;
}

}  // namespace lm::calipers
