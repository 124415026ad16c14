#include "dim_linear_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "click_state.h"
#include "dim_lines.h"
#include "dim_settings.h"
#include "dimension_families.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "text_block.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

constexpr Fixed k90 = 90 << 16, k180 = 180 << 16, k270 = 270 << 16;
constexpr uint16_t kDisplayHorizontal = 1, kDisplayHorz90 = 2, kDisplayAbove = 4, kDisplayBelow = 5;
constexpr uint16_t kLeaderLeft = 2, kLeaderRight = 3;
constexpr int32_t kPenXor = 10;
// Objects this narrow or less are not drawn.
constexpr Fixed kNarrowest = 3 << 16;
// Where the record keeps the justification and the tool number.
constexpr int kWordsSlot = kGeometryPoints;

const DimStandard& Standard() { return Working().workingStandard; }
const DimFormat& Format() { return Working().workingFormat; }
DimToolState* State() { return GetDimToolState(); }

int16_t Justification() {
  const DimToolState* state = State();
  return state != nullptr ? state->labelStyle.textAttribute : 1;
}
void SetJustification(int16_t value) {
  if (DimToolState* state = State()) state->labelStyle.textAttribute = value;
}
Fixed DimensionAngle() {
  const DimToolState* state = State();
  return state != nullptr ? state->dimensionAngle : 0;
}

bool StrictlyInside(Fixed x, Fixed lo, Fixed hi) { return x > lo && x < hi; }

// Keeps one coordinate of L out of the bands around the measured points:
// a placement inside a band goes to its far edge.
void KeepOutOfBands(Fixed FixedPoint::*axis, DimGeometry& g, Fixed gap) {
  const Fixed a = g.p[kP1].*axis, b = g.p[kP2].*axis;
  Fixed lo1 = a - gap, hi1 = a + gap, lo2 = b - gap, hi2 = b + gap;
  if (StrictlyInside(b - gap, lo1, hi1)) {
    lo1 = lo2 = a - gap, hi1 = hi2 = b + gap;
  } else if (StrictlyInside(b + gap, lo1, hi1)) {
    lo1 = lo2 = b - gap, hi1 = hi2 = a + gap;
  }
  Fixed& l = g.p[kL].*axis;
  for (auto [lo, hi] : {std::pair{lo1, hi1}, std::pair{lo2, hi2}}) {
    if (StrictlyInside(l, lo, hi)) l = l - lo > hi - l ? lo : hi;
  }
}

// The points of a horizontal dimension (family 1) from P1, P2 and L.
void HorizontalPoints(DimGeometry& g, Fixed gap, Fixed extension, Fixed outside) {
  auto extension_line = [&](const FixedPoint& p, int s, int d, int e) {
    const bool below = p.v < g.p[kL].v;
    g.p[s] = {below ? p.v + gap : p.v - gap, p.h};
    g.p[d] = {g.p[kL].v, p.h};
    g.p[e] = {below ? g.p[kL].v + extension : g.p[kL].v - extension, p.h};
  };
  extension_line(g.p[kP1], kE1s, kD1, kE1e);
  extension_line(g.p[kP2], kE2s, kD2, kE2e);
  const bool rightward = g.p[kP1].h < g.p[kP2].h;
  g.p[kO1] = {g.p[kL].v, rightward ? g.p[kP1].h - outside : g.p[kP1].h + outside};
  g.p[kO2] = {g.p[kL].v, rightward ? g.p[kP2].h + outside : g.p[kP2].h - outside};
}

FixedPoint Swapped(const FixedPoint& p) { return {p.h, p.v}; }

}  // namespace

int16_t LinearFamily(int16_t tool) {
  if (tool >= 1 && tool <= 3) return 1;
  if (tool >= 4 && tool <= 6) return 4;
  return 7;
}

Fixed LinearDistance(const FixedPoint& p1, const FixedPoint& p2, int16_t tool) {
  switch (LinearFamily(tool)) {
    case 1: return std::abs(p1.h - p2.h);
    case 4: return std::abs(p1.v - p2.v);
    default: return DimPointDistance(p1, p2);
  }
}

void SetLinearAngles(const DimGeometry& g, int16_t family) {
  DimToolState* state = State();
  if (state == nullptr) return;
  const Fixed angle = family == 1 ? 0 : family == 4 ? k90 : PointAngle(g.p[kP2], g.p[kP1]);
  state->dimensionAngle = angle;
  const uint16_t display = Format().textDisplay;
  Fixed text = angle;
  if (display == kDisplayHorizontal) {
    text = 0;
  } else if (display == kDisplayHorz90) {
    text = angle == k90 || angle == k270 ? k270 : 0;
  } else if (angle == k90) {
    text = k270;  // text never reads upside down
  } else if (angle == k180) {
    text = 0;
  } else if (angle > k90 && angle < k180) {
    text = angle + k180;
  } else if (angle > k180 && angle < k270) {
    text = angle - k180;
  }
  state->textAngle = text;
}

void CentreLinearLabel(DimGeometry& g, int16_t family) {
  FixedPoint& l = g.p[kL];
  const FixedPoint& p1 = g.p[kP1];
  if (family == 1) {
    l.h = p1.h + (g.p[kP2].h - p1.h) / 2;
  } else if (family == 4) {
    l.v = p1.v + (g.p[kP2].v - p1.v) / 2;
  } else {
    const Fixed angle = PointAngle(g.p[kP2], p1);
    FixedPoint p2 = g.p[kP2];
    RotatePointAbout(p2, p1, angle, -1);
    RotatePointAbout(l, p1, angle, -1);
    l.h = p1.h + (p2.h - p1.h) / 2;
    RotatePointAbout(l, p1, angle, 1);
  }
}

void LayoutLinearGeometry(DimGeometry& g, int16_t family) {
  const Fixed gap = Standard().witnessGap, extension = Standard().witnessExtension;
  const Fixed outside = Standard().outsideLineLength;
  if (family == 1) {
    KeepOutOfBands(&FixedPoint::v, g, gap);
    HorizontalPoints(g, gap, extension, outside);
  } else if (family == 4) {
    KeepOutOfBands(&FixedPoint::h, g, gap);
    // The horizontal construction with the coordinates exchanged.
    DimGeometry swapped{};
    for (int i = 0; i < kGeometryPoints; ++i) swapped.p[i] = Swapped(g.p[i]);
    HorizontalPoints(swapped, gap, extension, outside);
    for (int i = kE1s; i < kGeometryPoints; ++i) g.p[i] = Swapped(swapped.p[i]);
  } else {
    const Fixed angle = DimensionAngle();
    // Turned level about P1 (about P2 when the placement is P1 itself).
    const bool aboutSecond = g.p[kL] == g.p[kP1];
    const FixedPoint centre = aboutSecond ? g.p[kP2] : g.p[kP1];
    FixedPoint p1 = g.p[kP1], p2 = g.p[kP2], l = g.p[kL];
    if (aboutSecond) RotatePointAbout(p1, centre, angle, -1);
    if (!aboutSecond) RotatePointAbout(p2, centre, angle, -1);
    RotatePointAbout(l, centre, angle, -1);
    if (StrictlyInside(l.v, p1.v - gap, p1.v + gap)) {
      // An oblique placement inside the band goes to its near edge.
      const Fixed lo = p1.v - gap, hi = p1.v + gap;
      l.v = l.v - lo < hi - l.v ? lo : hi;
      RotatePointAbout(l, centre, angle, 1);
      g.p[kL] = l;
    }
    DimGeometry level = g;
    RotatePointAbout(level.p[kP2], g.p[kP1], angle, -1);
    RotatePointAbout(level.p[kL], g.p[kP1], angle, -1);
    HorizontalPoints(level, gap, extension, outside);
    for (int i = kE1s; i < kGeometryPoints; ++i) {
      g.p[i] = level.p[i];
      RotatePointAbout(g.p[i], g.p[kP1], angle, 1);
    }
  }
  g.p[kT] = g.p[kL];
  SetJustification(1);
  const uint16_t leader = Format().leaderSide;
  if ((leader == kLeaderLeft || leader == kLeaderRight) && OutsideSpanSide(g.p[kD1], g.p[kD2], g.p[kL]) != 0) {
    const Fixed lead = Standard().leadCharacterLength;
    g.p[kT].h += leader == kLeaderLeft ? -lead : lead;
    SetJustification(leader == kLeaderLeft ? -1 : 0);
  }
}

int16_t OutsideSpanSide(const FixedPoint& a, const FixedPoint& b, const FixedPoint& p) {
  const FixedPoint middle{a.v + (b.v - a.v) / 2, a.h + (b.h - a.h) / 2};
  if (DimPointDistance(p, middle) <= DimPointDistance(a, middle)) return 0;
  return DimPointDistance(p, a) < DimPointDistance(p, b) ? 1 : 2;
}

FixedRect LinearLabelBox(const DimGeometry& g, int16_t which) {
  FixedPoint anchor = g.p[kT];
  const DimToolState* state = State();
  const uint16_t display = Format().textDisplay;
  if (state != nullptr && (display == kDisplayAbove || display == kDisplayBelow)) {
    const double d = FixedToDouble(state->labelHalfHeight);
    const double a = FixedToDouble(state->textAngle) * M_PI / 180.0;
    const double sign = display == kDisplayAbove ? 1.0 : -1.0;
    anchor.h += DoubleToFixed(sign * d * std::sin(a));
    anchor.v += DoubleToFixed(-sign * d * std::cos(a));
  }
  FixedRect box{};
  if (state != nullptr) box = RectToFixedRect(which == 0 ? state->labelBox : state->trackingBlock.box);
  PlaceRectAtAnchor(box, anchor, Justification());
  return box;
}

void DrawLinearPieces(const DimGeometry& g, DimBounds& bounds, const FixedRect* labelBox, int32_t penMode) {
  bounds = DimBounds{};
  const DimFormat& format = Format();
  DrawDimSegment(g.p[kE1s], g.p[kE1e], kArrowNone, bounds, labelBox, penMode);
  DrawDimSegment(g.p[kE2s], g.p[kE2e], kArrowNone, bounds, labelBox, penMode);
  if (format.arrowsInside == 0) {
    DrawDimSegment(g.p[kO1], g.p[kD1], kArrowAtEnd, bounds, labelBox, penMode);
    DrawDimSegment(g.p[kO2], g.p[kD2], kArrowAtEnd, bounds, labelBox, penMode);
  } else {
    DrawDimSegment(g.p[kD1], g.p[kD2], kArrowBoth, bounds, labelBox, penMode);
  }
  const int16_t side = OutsideSpanSide(g.p[kD1], g.p[kD2], g.p[kL]);
  if (side != 0) {
    FixedRect leaderBox{};
    const FixedRect* around = labelBox;
    if (labelBox != nullptr && format.frameText == 0 &&
        (format.leaderSide == kLeaderLeft || format.leaderSide == kLeaderRight)) {
      const Fixed gap = Standard().textGap;
      leaderBox = {labelBox->top + gap, labelBox->left + gap, labelBox->bottom - gap, labelBox->right - gap};
      around = &leaderBox;
    }
    DrawDimSegment(side == 1 ? g.p[kD1] : g.p[kD2], g.p[kL], kArrowNone, bounds, around, penMode);
    if (g.p[kT] != g.p[kL]) DrawDimSegment(g.p[kL], g.p[kT], kArrowNone, bounds, labelBox, penMode);
  }
  if (format.frameText != 0 && labelBox != nullptr) {
    const DimToolState* state = State();
    DrawDimRectFrame(*labelBox, state != nullptr ? state->textAngle : 0, bounds);
  }
}

FixedRect LinearBounds(const DimGeometry& g, const FixedPoint& offset) {
  SetNoDraw();
  const FixedRect first = LinearLabelBox(g, 0);
  DimBounds pieces;
  DrawLinearPieces(g, pieces, &first, kPenXor);
  ClearNoDraw();
  FixedRect out = LinearLabelBox(g, 1);
  if (!pieces.empty) {
    DimBounds all;
    all.Add(FixedPoint{out.top, out.left});
    all.Add(FixedPoint{out.bottom, out.right});
    all.Add(pieces);
    out = all.rect;
  }
  return {out.top - offset.v, out.left - offset.h, out.bottom + offset.v, out.right + offset.h};
}

void StoreLinearRecord(DimensionRecord& record, const DimGeometry& g, const FixedRect& bounds, int16_t family) {
  record.kind = family;
  for (int i = 0; i < kGeometryPoints; ++i) record.points[i] = FractionOfFrame(bounds, g.p[i]);
  const DimToolState* state = State();
  record.points[kWordsSlot].v = Justification();
  record.points[kWordsSlot].h = state != nullptr ? state->toolNumber : family;
  StoreLabelSettings(record);
}

void StoreLabelSettings(DimensionRecord& record) {
  if (const DimToolState* state = State()) {
    record.fontNumber = state->labelStyle.fontNumber;
    record.fontStyle = state->labelStyle.fontStyle;
    record.fontSize = state->labelStyle.fontSize;
  }
  record.format = Format();
  record.standard = Standard();
  UnscaleStandardLengths(record.standard);
  std::fill(std::begin(record.fontName), std::end(record.fontName), uint8_t(0));
  Host().GetFontName(record.fontNumber, record.fontName);
}

void ExpandLinearGeometry(const DimensionRecord& record, const FixedRect& rect, DimGeometry& out) {
  for (int i = 0; i < kGeometryPoints; ++i) out.p[i] = PointOfFrame(rect, record.points[i]);
  const int16_t tool = int16_t(record.points[kWordsSlot].h);
  LoadRecordSettings(record);
  SetUpDimTextMetrics(&record);
  const int16_t family = LinearFamily(tool);
  if (DimToolState* state = State()) {
    state->toolNumber = tool;
    state->labelStyle.textAttribute = int16_t(record.points[kWordsSlot].v);
    SetLinearAngles(out, family);
    state->measuredLength = LinearDistance(out.p[kP1], out.p[kP2], family);
  }
  if (record.format.centerText != 0) CentreLinearLabel(out, family);
  LayoutLinearGeometry(out, family);
}

void RebuildLinearDimension(DimensionRecord& record, ObjectRef object) {
  FixedRect rect{};
  Host().GetObjectBoundsRect(&rect, object);
  DimGeometry g{};
  ExpandLinearGeometry(record, rect, g);
  const int16_t family = LinearFamily(int16_t(record.points[kWordsSlot].h));
  SetLinearAngles(g, family);
  const Fixed value = LinearDistance(g.p[kP1], g.p[kP2], family);
  if (record.format.centerText != 0) CentreLinearLabel(g, family);
  LayoutLinearGeometry(g, family);
  PrepareTrackingTexts(value, family);
  const FixedRect bounds = LinearBounds(g, {0, 0});
  ResetTrackingText();
  StoreLinearRecord(record, g, bounds, family);
  Host().SetObjectData(object, &record, kDimensionRecordSize);
  Host().SetObjectBounds(&bounds, object);
}

namespace {

// Makes the label and draws the pieces and the label of `g`.
void DrawLinearGeometry(const DimGeometry& g, int16_t family) {
  const DimToolState* state = State();
  PrepareTrackingTexts(state != nullptr ? state->measuredLength : 0, family);
  const FixedRect first = LinearLabelBox(g, 0);
  HostContext& context = *ModuleHostGlobals->hostContext;
  const int32_t mode = context.drawState->penMode;
  DimBounds bounds;
  DrawLinearPieces(g, bounds, &first, mode);
  Tracking().box = first;
  // The label is painted opaque unless the port draws in a mode of its own.
  const bool plain = mode == 8 || mode == 0;
  if (plain) context.drawPort->SetPenMode(1);
  DrawTrackingTexts();
  if (plain) context.drawPort->SetPenMode(mode);
  ResetTrackingText();
}

}  // namespace

int32_t DrawLinearDimension(ObjectRef object, const FixedRect& area) {
  const DimensionRecord* stored = GetDimRecord(object);
  if (stored == nullptr) return -1;
  SaveDimensionState();
  const DimensionRecord record = *stored;
  DimGeometry g{};
  ExpandLinearGeometry(record, area, g);
  if (area.right - area.left > kNarrowest) DrawLinearGeometry(g, LinearFamily(int16_t(record.points[kWordsSlot].h)));
  RestoreDimensionState();
  return 0;
}

void DrawLinearPreview(const DimensionRecord& record, const FixedRect& area) {
  SaveDimensionState();
  DimGeometry g{};
  ExpandLinearGeometry(record, area, g);
  DrawLinearGeometry(g, LinearFamily(int16_t(record.points[kWordsSlot].h)));
  RestoreDimensionState();
}

void SaveDimensionState() {
  SaveWorkingSettings();
  DimToolState* state = State();
  if (state == nullptr) return;
  state->savedDimensionAngle = state->dimensionAngle;
  state->savedTextAngle = state->textAngle;
  state->savedValue = state->measuredLength;
  state->savedTextBlock = state->trackingBlock;
  state->savedLabelStyle = state->labelStyle;
  state->savedToolNumber = state->toolNumber;
  state->savedLabelHalfHeight = state->labelHalfHeight;
  state->savedLabelBox = state->labelBox;
  // The drawing makes its own turned label; the one being placed is kept aside.
  state->trackingBlock = DimTurnedLabel{};
}

void RestoreDimensionState() {
  RestoreWorkingSettings();
  DimToolState* state = State();
  if (state == nullptr) return;
  state->dimensionAngle = state->savedDimensionAngle;
  state->textAngle = state->savedTextAngle;
  state->measuredLength = state->savedValue;
  state->trackingBlock = state->savedTextBlock;
  state->labelStyle = state->savedLabelStyle;
  state->toolNumber = int16_t(state->savedToolNumber);
  state->labelHalfHeight = state->savedLabelHalfHeight;
  state->labelBox = state->savedLabelBox;
}

}  // namespace lm::calipers
