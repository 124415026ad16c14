#include "center_mark.h"

#include <algorithm>
#include <cmath>

#include "calipers_ids.h"
#include "click_state.h"
#include "dim_geometry.h"
#include "dim_linear_tools.h"
#include "dim_lines.h"
#include "dim_snap.h"
#include "dimension_families.h"
#include "dimension_object.h"
#include "effectkit/host_routines.h"
#include "sdk/fixed.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "tool_state.h"
#include "trackkit/tracking_hook.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

constexpr Fixed kQuarterTurn = 90 << 16;
constexpr int16_t kCenterPenXor = 10;
// Offsets this small (in raw 16.16 units) make the line axis-parallel.
constexpr Fixed kAxisSlack = 3;

// Drops the stray low bits of a computed coordinate.
Fixed Tidy(Fixed value) {
  if ((value & 0xFF) == 0) return value;
  return (value & 0xFF00) == 0xFF00 ? value + 0x80 : value & ~Fixed(0xFF);
}

double Distance(const FixedPoint& p, const FixedPoint& q) {
  const double dv = FixedToDouble(p.v) - FixedToDouble(q.v), dh = FixedToDouble(p.h) - FixedToDouble(q.h);
  return std::sqrt(dv * dv + dh * dh);
}

// Where the line from the centre towards `toward` meets the ellipse: the
// nearer candidate into `near`, the other into `far`.
void CurveCrossings(const CenterMarkGeometry& g, ObjectRef curve, const FixedPoint& toward, double a, double b,
                    FixedPoint& near, FixedPoint& far) {
  const FixedPoint c0 = g.p[0];
  FixedPoint m = toward;
  MapPointToObject(m, curve);
  const Fixed dh = m.h - c0.h, dv = m.v - c0.v;
  FixedPoint first{}, second{};
  if ((dh > -kAxisSlack && dh < kAxisSlack) || (dv > -kAxisSlack && dv < kAxisSlack)) {
    if (dh > -kAxisSlack && dh < kAxisSlack) {
      const Fixed r = DoubleToFixed(std::sqrt(a));
      first = {c0.v + r, c0.h}, second = {c0.v - r, c0.h};
    } else {
      const Fixed r = DoubleToFixed(std::sqrt(b));
      first = {c0.v, c0.h + r}, second = {c0.v, c0.h - r};
    }
  } else {
    const Fixed slope = Host().FixedDiv(dv, dh);
    const double k = FixedToDouble(slope);
    const double e = b * k * k + a, f = a * b;
    const Fixed t = DoubleToFixed(std::sqrt(4 * e * f) / (2 * e));
    const Fixed tk = Host().FixedMul(t, slope);
    first = {c0.v + tk, Tidy(c0.h + t)};
    second = {c0.v - tk, Tidy(c0.h - t)};
  }
  MapPointFromObject(first, curve);
  MapPointFromObject(second, curve);
  const bool firstNearer = Distance(first, toward) <= Distance(second, toward);
  near = firstNearer ? first : second;
  far = firstNearer ? second : first;
}

// The cross and the centre lines' starts from the centre and the direction.
void CrossPoints(CenterMarkGeometry& g, const FixedPoint& c, Fixed a) {
  const DimStandard& standard = Working().workingStandard;
  const Fixed arm = Host().FixedDiv(standard.centerLength, 2 << 16);
  Fixed direction = a;
  for (int i = 0; i < 4; ++i) {
    g.p[1 + i] = PointAtDistance(c, arm, direction);
    g.p[5 + i] = PointAtDistance(c, arm + standard.centerGap, direction);
    direction = NormalizeAngle(direction - kQuarterTurn);
  }
}

// Points 13-16: 9-12 moved outward by the centre extension.
void ExtensionPoints(CenterMarkGeometry& g, const FixedPoint& c) {
  const Fixed extension = Working().workingStandard.centerExtension;
  for (int i = 9; i <= 12; ++i) g.p[i + 4] = PointAtDistance(g.p[i], extension, PointAngle(g.p[i], c));
}

void DrawCenterMarkLines(const CenterMarkGeometry& g) {
  const int32_t mode = ModuleHostGlobals->hostContext->drawState->penMode;
  DimBounds bounds;
  const int pairs[6][2] = {{1, 3}, {2, 4}, {5, 13}, {6, 14}, {7, 15}, {8, 16}};
  for (const auto& pair : pairs) DrawDimSegment(g.p[pair[0]], g.p[pair[1]], kArrowNone, bounds, nullptr, mode);
}

}  // namespace

void ComputeCenterMark(CenterMarkGeometry& g, ObjectRef curve, double a, double b) {
  FixedPoint c = g.p[0];
  MapPointFromObject(c, curve);
  CrossPoints(g, c, PointAngle(g.p[17], c));
  CurveCrossings(g, curve, g.p[17], a, b, g.p[9], g.p[11]);
  RotatePointAbout(g.p[17], c, kQuarterTurn, -1);
  CurveCrossings(g, curve, g.p[17], a, b, g.p[10], g.p[12]);
  g.p[0] = c;
  ExtensionPoints(g, c);
}

void DeriveCenterMark(CenterMarkGeometry& g) {
  CrossPoints(g, g.p[0], PointAngle(g.p[9], g.p[0]));
  ExtensionPoints(g, g.p[0]);
  g.p[17] = g.p[9];
}

void SnapCenterDirection(CenterMarkGeometry& g) { SnapToEighthTurn(g.p[17], g.p[0]); }

FixedRect CenterMarkFrame(const CenterMarkGeometry& g, Fixed marginV, Fixed marginH) {
  DimBounds bounds;
  for (const FixedPoint& p : g.p) bounds.Add(p);
  const FixedRect grown{bounds.rect.top - marginV, bounds.rect.left - marginH, bounds.rect.bottom + marginV,
                        bounds.rect.right + marginH};
  return RectToFixedRect(FixedRectToRect(grown));
}

void CenterMarkToRecord(DimensionRecord& record, const CenterMarkGeometry& g, const FixedRect& frame) {
  record.kind = kDimCenter;
  for (int i = 0; i < kCenterMarkPoints; ++i) record.points[i] = FractionOfFrame(frame, g.p[i]);
  record.fontNumber = record.fontStyle = record.fontSize = 0;
  record.format = Working().workingFormat;
  record.standard = Working().workingStandard;
  UnscaleStandardLengths(record.standard);
  std::fill(std::begin(record.fontName), std::end(record.fontName), uint8_t(0));
  record.linkedObject2 = 0;
}

void RecordToCenterMark(const DimensionRecord& record, const FixedRect& frame, CenterMarkGeometry& g) {
  for (int i = 0; i < kCenterMarkPoints; ++i) g.p[i] = PointOfFrame(frame, record.points[i]);
  LoadRecordSettings(record);
  DeriveCenterMark(g);
}

int32_t CenterMarkMouseDown(DimToolData*, Fixed v, Fixed h, int16_t tool) {
  DimClickState* click = GetDimClickState();
  DimToolState* state = GetDimToolState();
  if (click == nullptr || state == nullptr) return kClickFailed;
  DimensionRecord record = DefaultDimensionRecord();
  SetDefaultStandard(record);
  SnapResult snap;
  const ObjectRef curve = PickMeasuredCurve({v, h}, kDimCenter, snap);
  if (curve == 0) return kClickNoDimension;
  record.linkedObject1 = curve;
  record.kind = tool;
  ShowStatusPrompt(kStrAnchor, nullptr);
  click->promptEnabled = 0;
  const ObjectRef object = state->penSource;
  CenterMarkGeometry g{};
  FixedPoint cur{};
  Host().GetMousePosition(&cur, 0);
  FixedPoint last = cur;
  const int16_t savedMode = trackkit::SetDrawMode(kCenterPenXor);
  trackkit::PenModeProc kept = trackkit::HookDrawProc();
  const PlacementLoopScope loop;
  bool first = true, previousAlt = false;
  while (true) {
    Host().GetMousePosition(&cur, 0);
    const bool alt = Host().IsAltKeyDown() != 0;
    if (first || SamePointWithinOne(cur, last) == 0 || alt != previousAlt) {
      g.p[0] = snap.first;
      g.p[17] = cur;
      if (alt) {
        FixedPoint centre = g.p[0];
        MapPointFromObject(centre, curve);
        g.p[0] = centre;
        SnapCenterDirection(g);
        g.p[0] = snap.first;
      }
      ComputeCenterMark(g, curve, state->axisSquaredV, state->axisSquaredH);
      if (!first) effectkit::RedrawObject(object);
      trackkit::RestoreDrawProc(kept);
      kept = trackkit::HookDrawProc();
      const FixedRect frame = CenterMarkFrame(g, 0, 0);
      CenterMarkToRecord(record, g, frame);
      ShowPlacedDimension(object, record, frame, first);
      last = cur;
      previousAlt = alt;
      first = false;
    }
    Host().PollTrackingPointer();
    if (WaitForFinishingClick() != 1) break;
  }
  trackkit::RestoreDrawProc(kept);
  trackkit::SetDrawMode(savedMode);
  effectkit::RedrawObject(object);
  click->promptEnabled = 1;
  state->placementValue = 0;
  return 0;
}

void RebuildCenterMark(DimensionRecord& record, ObjectRef object) {
  FixedRect frame{};
  Host().GetObjectBoundsRect(&frame, object);
  CenterMarkGeometry g{};
  RecordToCenterMark(record, frame, g);
  const FixedRect rebuilt = CenterMarkFrame(g, 0, 0);
  CenterMarkToRecord(record, g, rebuilt);
  Host().SetObjectData(object, &record, kDimensionRecordSize);
  Host().SetObjectBounds(&rebuilt, object);
}

int32_t DrawCenterMark(ObjectRef object, const FixedRect& area) {
  const DimensionRecord* stored = GetDimRecord(object);
  if (stored == nullptr) return -1;
  SaveWorkingSettings();
  CenterMarkGeometry g{};
  RecordToCenterMark(*stored, area, g);
  DrawCenterMarkLines(g);
  RestoreWorkingSettings();
  return 0;
}

void DrawCenterMarkData(const DimensionRecord& record, const FixedRect& area) {
  SaveWorkingSettings();
  CenterMarkGeometry g{};
  RecordToCenterMark(record, area, g);
  DrawCenterMarkLines(g);
  RestoreWorkingSettings();
}

}  // namespace lm::calipers
