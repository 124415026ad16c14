#include "curve_text_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "char_scale.h"
#include "composition.h"
#include "curve_text_layout.h"
#include "curve_text_make.h"
#include "edit_session.h"
#include "overflow_mark.h"
#include "sdk/draw_port.h"
#include "sdk/path_records.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "shell/scope_exit.h"
#include "tool_state.h"
#include "turned_point.h"

namespace lm::pathglyph {
namespace {

constexpr uint8_t kCarriageReturn = 13;

HostContext& Context() { return *ModuleHostGlobals->hostContext; }
DrawPortProcs& Port() { return *Context().drawPort; }

bool RedrawInterrupted() {
  DocumentService* documents = Services().document;
  return documents != nullptr && documents->IsRedrawInterrupted() != 0;
}

// The ink of a style, or the object's own fill when the style names none
// (a record read back from a document keeps its inks in the object).
InkRef FillInkOf(const CurveTextStyleElement& element, ObjectRef object) {
  if (element.style.ink != 0) return InkRef(element.style.ink);
  return object != -1 ? Host().GetObjectFillInk(object) : kNoInk;
}

// Fill, outline colour and outline stroke of one style; answers the paint
// flags of the glyphs.
int32_t SetCharPaint(const CurveTextStyleElement& element, ObjectRef object, int32_t mode) {
  DrawPortProcs& port = Port();
  int32_t paint = 0;
  // An outline stroke without an outline ink draws in black, an outline
  // ink without a stroke with the port's default pen.
  static constexpr ColorRecord kBlack{0, {}, 65535, {0, 0, 0, 0}, FourCC("rgb ")};
  const InkRef fill = FillInkOf(element, object);
  if (fill != kNoInk) {
    port.SetPortFill(Host().GetInkType(fill), Host().GetInkData(fill), nullptr);
    paint |= kPathFill;
  } else if ((mode & kDrawDefaultPaint) != 0 && element.style.frameInk == 0 && element.style.frameStroke == 0) {
    port.SetPortFill(kInkSolid, &kBlack, nullptr);
    paint |= kPathFill;
  }
  const InkRef frame = InkRef(element.style.frameInk);
  const StrokeRef stroke = StrokeRef(element.style.frameStroke);
  if (frame != kNoInk) {
    port.SetPortPen(Host().GetInkType(frame), Host().GetInkData(frame), nullptr);
    paint |= kPathStroke;
  } else if (stroke != 0) {
    port.SetPortPen(kInkSolid, &kBlack, nullptr);
    paint |= kPathStroke;
  }
  const auto* pen = stroke != 0 && Host().GetStrokeType(stroke) == kStrokePlain &&
                            Host().GetStrokeDataSize(stroke) == sizeof(StrokeRecord)
                        ? static_cast<const StrokeRecord*>(Host().GetStrokeData(stroke))
                        : nullptr;
  // A style without a stroke of its own takes the port's default pen back.
  port.SetPenSize(pen != nullptr ? pen->width : kFixedOne, pen != nullptr ? pen->height : kFixedOne);
  port.SetPenJoin(pen != nullptr ? pen->join : int32_t(kJoinBevel));
  port.SetPenCap(pen != nullptr ? pen->cap : int32_t(kCapSquare));
  return paint;
}

int32_t gPaint = kPathFill;

}  // namespace

void DrawSpellMark(FixedPoint from, Fixed length) {
  static constexpr ColorRecord kMarkRed{0, {}, 65535, {65535, 0, 0, 0}, FourCC("rgb ")};
  DrawPortProcs& port = Port();
  port.SetPortFill(kInkSolid, &kMarkRed, nullptr);
  const FixedRect bar{from.v, from.h, from.v + kFixedOne, from.h + length};
  port.DrawRect(kVerbFill, &bar);
}

void DrawCurveTextChar(CurveTextRecord* record, CurveTextChar& entry, bool styleChanged, ObjectRef object,
                       int32_t index, int32_t mode) {
  const bool working =
      object == -1 || (ToolState() != nullptr && ToolState()->edited == object && WorkingRecord() == record);
  if (index >= record->numOfCharacters || (working && index == record->numOfCharacters - 1)) return;
  // While the input method composes, drawCode marks the composed characters.
  const bool composing = working && EditSession() != nullptr && EditSession()->composing != 0;
  if (!composing) NormaliseCountAndCode(entry);
  const CurveTextStyleElement& element = *CurveTextStyleAt(record, entry.styleIndex);
  DrawPortProcs& port = Port();
  if (styleChanged) {
    gPaint = SetCharPaint(element, object, mode);
    if (mode & kDrawNewStylesBlue) {
      ColorRecord blue{};
      blue.tint = 65535;
      blue.components[2] = 65535;
      blue.model = FourCC("rgb ");
      port.SetPortFill(kInkSolid, &blue, nullptr);
      gPaint |= kPathFill;
    }
  }
  if (entry.txt[0] == '\t') entry.txt[0] = ' ';
  if (entry.count == 1 && entry.txt[0] == kCarriageReturn) return;
  bool small = false;
  const uint8_t shown = CasedChar(record, index, element, &small);
  const Fixed size = StyleSize(element);
  ApplyStyleToPort(element, small ? IntToFixed(std::max(1, element.style.size * 3 / 4)) : size);
  const FixedPoint origin = {entry.theLoc.v + record->refOrigin.v + element.style.shift,
                             entry.theLoc.h + record->refOrigin.h};
  const FixedPoint centre = {entry.center.v + record->refOrigin.v, entry.center.h + record->refOrigin.h};
  const char bytes[2] = {char(shown), char(entry.txt[1])};
  const bool turned = (record->flags & kFlagVertical) == 0 && entry.angle != 0;
  if (turned) {
    const Matrix turn = TurnMatrixAbout(centre, entry.angle);
    port.PushPortMatrix(&turn);
  }
  // A rescaled style's characters are drawn stretched about their origin.
  const CharScale scale = CharScaleOf(element);
  if (!scale.IsOne()) {
    const Matrix stretch = ScaleMatrixAbout(origin, scale);
    port.PushPortMatrix(&stretch);
  }
  port.SetPenLocation(origin.h, origin.v);
  port.DrawTextRun(Context().drawState, 0, 0, bytes, entry.count == 2 ? 2 : 1, 0, 0, gPaint);
  if (!scale.IsOne()) port.PopPortMatrix();
  // A misspelled character is underlined in red on screen, never in output.
  if ((element.style.flags & kRunMisspelled) != 0 && (mode & kDrawNoSpellMark) == 0 && !DrawingForOutput()) {
    DrawSpellMark(FixedPoint{origin.v + entry.realDescent / 2, origin.h}, entry.charLen);
    gPaint = SetCharPaint(element, object, mode);  // the red was the mark's only
  }
  if (composing) DrawCompositionMark(origin, entry.charLen, entry.drawCode);
  if (turned) port.PopPortMatrix();
  if (small) ApplyStyleToPort(element, size);
}

void DrawCurveTextChars(CurveTextRecord* record, ObjectRef object, int32_t first, int32_t penMode, bool saveState,
                        int32_t mode) {
  if (record == nullptr) return;
  if (record->versionNumber == kVersionNoFlags) {
    record->flags = 0;
    record->versionNumber = kVersionWithFlags;
  }
  if (saveState) Host().SaveDrawingState();
  DrawPortProcs& port = Port();
  port.ResetPen();
  port.SetPenMode(penMode);
  int32_t previousStyle = -1;
  for (int32_t i = std::max(first, 0); i < record->numOfCharacters; ++i) {
    if (RedrawInterrupted()) break;
    CurveTextChar& entry = CharTable(record)[i];
    if (entry.angle == kNotPlaced) continue;
    DrawCurveTextChar(record, entry, entry.styleIndex != previousStyle, object, i, mode);
    previousStyle = entry.styleIndex;
  }
  if (saveState) Host().RestoreDrawingState(0);
}

namespace {

// The stretch of a moved path between the first character's left edge and
// the last character's right edge.
std::vector<FixedPoint> CutToChars(const FixedPoint* points, int32_t count, const FixedPoint& from,
                                   const FixedPoint& to) {
  Fixed start = 0, end = 0;
  FixedPoint near1{}, near2{};
  const int32_t a = Host().FindPathSegmentAt(points, count, &from, &near1, &start, nullptr);
  const int32_t b = Host().FindPathSegmentAt(points, count, &to, &near2, &end, nullptr);
  std::vector<FixedPoint> out;
  if (a < 0 || b < 0) return out;
  if (start > end) {
    std::vector<FixedPoint> reversed = CutToChars(points, count, to, from);
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
  }
  out.push_back(near1);
  for (int32_t i = a + 1; i <= b && i < count; ++i) out.push_back(points[i]);
  out.push_back(near2);
  return out;
}

void DrawLineBand(CurveTextRecord* record, const FixedPoint* points, int32_t count, int32_t first, int32_t last) {
  Fixed d = 0, h = 0;
  for (int32_t i = first; i <= last; ++i) {
    d = std::max(d, CharTable(record)[i].realDescent);
    h = std::max(h, CharTable(record)[i].height);
  }
  Fixed e = h - d;
  if (record->reverseDirection != 0) d = -d, e = -e;
  const CurveTextChar& a = CharTable(record)[first];
  const CurveTextChar& b = CharTable(record)[last];
  const FixedPoint origin = record->refOrigin;
  auto edge = [&](Fixed across) {
    std::vector<FixedPoint> cut;
    const MemBlock moved = MovedPath(points, count, across);
    if (moved == nullptr) return cut;
    const FixedPoint left = {a.center.v + origin.v, a.theLoc.h + origin.h};
    const FixedPoint right = {b.center.v + origin.v, b.theLoc.h + b.charLen + origin.h};
    const FixedPoint from = a.angle == 0 ? left : FixedPoint{a.center.v + origin.v, a.center.h + origin.h};
    const FixedPoint to = b.angle == 0 ? right : FixedPoint{b.center.v + origin.v, b.center.h + origin.h};
    cut = CutToChars(PointBlockPoints(moved), PointBlockCount(moved), from, to);
    Host().FreeMemBlock(moved);
    return cut;
  };
  std::vector<FixedPoint> lower = edge(d), upper = edge(-e);
  if (lower.empty() || upper.empty()) return;
  lower.insert(lower.end(), upper.rbegin(), upper.rend());
  lower.push_back(lower.front());
  Port().DrawPolygon(kVerbFillFrame, lower.data(), int32_t(lower.size()));
}

}  // namespace

void DrawTextBand(ObjectRef object, CurveTextRecord* record) {
  if (record == nullptr || record->versionNumber != kCurrentVersion || (record->flags & kFlagBand) == 0 ||
      (record->flags & kFlagVertical) != 0) {
    return;
  }
  // A record being laid out has its path in the tool state's copy.
  const ObjectRef path = object != -1 ? PathOfCurveText(object) : -1;
  MemBlock points = path != -1 ? PathPointsOf(path) : PathCopy();
  if (points == nullptr) return;
  ScopeExit freePoints([points, path] {
    if (path != -1) Host().FreeMemBlock(points);
  });
  MemBlock line = record->pathOffset != 0
                      ? MovedPath(PointBlockPoints(points), PointBlockCount(points), record->pathOffset)
                      : nullptr;
  const bool working = ToolState() != nullptr && WorkingRecord() == record;
  const int32_t end = record->numOfCharacters - (working ? 1 : 0);
  Fixed across = record->pathOffset;
  int32_t first = 0;
  for (int32_t i = 0; i <= end; ++i) {
    const bool lineEnds =
        i == end || (CharTable(record)[i].count == 1 && CharTable(record)[i].txt[0] == kCarriageReturn);
    if (!lineEnds) continue;
    if (i > first) {
      const MemBlock use = line != nullptr ? line : points;
      DrawLineBand(record, PointBlockPoints(use), PointBlockCount(use), first, i - 1);
      Fixed height = 0;
      for (int32_t k = first; k < i; ++k) height = std::max(height, CharTable(record)[k].height);
      across += height;
      if (line != nullptr) Host().FreeMemBlock(line);
      line = MovedPath(PointBlockPoints(points), PointBlockCount(points), across);
    }
    first = i + 1;
  }
  if (line != nullptr) Host().FreeMemBlock(line);
}

}  // namespace lm::pathglyph
