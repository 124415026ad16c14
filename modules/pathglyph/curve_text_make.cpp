#include "curve_text_make.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "curve_text_flow.h"
#include "curve_text_layout.h"
#include "curve_text_undo.h"
#include "edit_session.h"
#include "muted_changes.h"
#include "replace_undo.h"
#include "sdk/draw_port.h"
#include "sdk/path_records.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/text_tool_messages.h"
#include "shell/module_globals.h"
#include "shell/scope_exit.h"
#include "speller_stamp.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

// Flatness in points: the characters sit on the curve itself, not on a coarse
// polygon standing for it.
constexpr double kPathFlatness = 0.005;

MemBlock NewPoints(const std::vector<FixedPoint>& points) {
  auto* block = static_cast<PointBlockHeader*>(
      Host().AllocMemBlock(PointBlockBytes(uint32_t(points.size())), kMemFlagsZeroedTracked));
  if (block == nullptr) return nullptr;
  block->count = int32_t(points.size());
  std::copy(points.begin(), points.end(), PointBlockPoints(block));
  return block;
}

// A polygon of at most two points, or a line whose two points coincide.
bool IsDegenerate(ObjectRef object, const MemBlock points) {
  const int32_t kind = Host().GetObjectKind(object);
  const int32_t n = PointBlockCount(points);
  if (kind == kObjectPolygon) return n <= 2;
  if (kind == kObjectLine) return n <= 1 || (n == 2 && PointBlockPoints(points)[0] == PointBlockPoints(points)[1]);
  return false;
}

int32_t TextAlignOf(int16_t hostAlignment) {
  switch (hostAlignment) {
    case 1: return kAlignCentre;
    case -1: return kAlignRight;
    case 4: return kAlignJustified;
    default: return kAlignLeft;
  }
}

}  // namespace

bool IsCurveTextObject(ObjectRef object) {
  return object != -1 && Host().GetObjectKind(object) == kObjectPlugin &&
         uint32_t(Host().GetObjectField(object, kFieldOwner)) == kCurveTextOwner;
}

namespace {

ObjectRef MemberOf(AttachmentRef attachment, bool curveText) {
  if (attachment == -1 || Host().IsAttachmentRecord(attachment) == 0) return -1;
  const AttachmentRecord* record = Host().GetAttachmentRecord(attachment);
  if (record == nullptr) return -1;
  for (int32_t i = 0; i < record->memberCount; ++i) {
    const ObjectRef member = record->members[i];
    if (member != -1 && IsCurveTextObject(member) == curveText) return member;
  }
  return -1;
}

}  // namespace

ObjectRef AttachmentCurveText(AttachmentRef attachment) { return MemberOf(attachment, true); }
ObjectRef AttachmentPath(AttachmentRef attachment) { return MemberOf(attachment, false); }
ObjectRef PathOfCurveText(ObjectRef object) { return MemberOf(FindCurveTextAttachment(object), false); }
ObjectRef CurveTextOfPath(ObjectRef object) { return MemberOf(FindCurveTextAttachment(object), true); }

bool IsUsablePath(ObjectRef object) {
  if (object == -1) return false;
  switch (Host().GetObjectKind(object)) {
    case kObjectLine:
    case kObjectRect:
    case kObjectRoundRect:
    case kObjectOval:
    case kObjectArc:
    case kObjectPolygon:
    case kObjectBezier: return true;
    case kObjectPlugin: {
      const int16_t owner = Host().FindToolByCode(uint32_t(Host().GetObjectField(object, kFieldOwner)));
      if (owner < 0 || IsCurveTextObject(object)) return false;
      int32_t answer = 0;
      Host().SendToolMessage(owner, 0, TM_OBJECT_CAN_BE_PATH, &answer);
      return (answer & 0xFF) != 0;
    }
    default: return false;
  }
}

MemBlock PathPointsOf(ObjectRef object) {
  if (Host().GetObjectKind(object) == kObjectGroup) {
    const int32_t members = Host().CountMemberObjects(object);
    return members > 0 ? PathPointsOf(Host().GetMemberObject(object, members - 1)) : nullptr;
  }
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kObjectPolygon || kind == kObjectLine) {
    if (MemBlock own = Host().GetObjectPoints(object, 1)) {
      if (PointBlockCount(own) > 0 && IsDegenerate(object, own)) {
        // Too few points to run along: eight on a line to the right, 56 points long.
        std::vector<FixedPoint> line{PointBlockPoints(own)[0]};
        for (int32_t gap = 2; gap <= 14; gap += 2) line.push_back({line.back().v, line.back().h + IntToFixed(gap)});
        Host().FreeMemBlock(own);
        return NewPoints(line);
      }
      Host().FreeMemBlock(own);
    }
  }
  MemBlock points = Host().FlattenObjectToPoints(object, 0, kPathFlatness);
  if (points != nullptr && PointBlockCount(points) == 0) {
    Host().FreeMemBlock(points);
    return nullptr;
  }
  return points;
}

MemBlock BindingPathPoints(CurveTextToolState* state, ObjectRef* path) {
  if (state->duplicatePath != 0) {
    const ObjectRef copy = Host().DuplicateObject(*path);
    if (copy == -1) {
      FreeWorkingRecord();
      return nullptr;
    }
    Services().page->PlaceObjectAt(nullptr, copy);
    Host().SaveUndoStateForObject(kUndoStateObjectMade, copy);
    state->path = *path = copy;
  }
  MemBlock points = PathPointsOf(*path);
  if (points == nullptr) FreeWorkingRecord();
  return points;
}

Fixed PathStrokeWidth(ObjectRef object) {
  const StrokeRef stroke = Host().GetObjectStroke(object);
  if (stroke == 0) return 0;
  const int32_t type = Host().GetStrokeType(stroke);
  const void* data = Host().GetStrokeData(stroke);
  const uint32_t size = Host().GetStrokeDataSize(stroke);
  if (type == kStrokePlain) {
    if (data == nullptr || size < sizeof(StrokeRecord)) return 0;
    // A plain stroke's data is a StrokeRecord; its size was checked above.
    const auto* pen = static_cast<const StrokeRecord*>(data);
    return std::max(pen->width, pen->height);
  }
  // An effect's stroke has no pen width of its own: its owner knows it.
  const int16_t owner = Host().FindToolByCode(uint32_t(type));
  if (owner < 0) return 0;
  EffectRecordQuery query{};
  query.strokeData = Host().AllocMemBlock(std::max<uint32_t>(size, 1), kMemFlagsZeroedTracked);
  if (query.strokeData == nullptr) return 0;
  if (data != nullptr && size > 0) Host().MoveBytes(data, query.strokeData, size);
  Host().SendToolMessage(owner, 0, TM_EFFECT_RECORD_QUERY, &query);
  Host().FreeMemBlock(query.strokeData);
  return std::max(query.widths[0], query.widths[1]);
}

CurveTextRecord* CurveTextFromText(ObjectRef text) {
  HostContext& context = *ModuleHostGlobals->hostContext;
  if (Host().SetEditObject(text) != 0 || context.activeText == nullptr) return nullptr;
  ScopeExit endEdit([] { Host().EndTextEdit(); });
  CurveTextRecord* record = NewCurveTextRecord();
  if (record == nullptr) return nullptr;
  ParagraphFormat format{};
  Host().GetParagraphFormatAt(&context.activeText, 0, &format);
  record->textAlign = TextAlignOf(format.alignment);
  const TextRecord& source = *context.activeText;
  const std::string chars(source.chars != nullptr ? source.chars : "", size_t(std::max(source.length, 0)));
  int32_t style = -1;
  for (int32_t i = 0; i < int32_t(chars.size()); ++i) {
    CurveTextStyleElement element{};
    Host().GetCharStyle(i + 1, &element.style);
    const int32_t interned = InternCurveTextStyle(&record, element);
    if (interned < 0) break;
    style = interned;
    CurveTextChar entry{};
    entry.styleIndex = int16_t(interned);
    entry.txt[0] = uint8_t(chars[size_t(i)]);
    entry.count = 1;
    if (Host().GetCharByteType(chars.data(), i) == kLeadByte && i + 1 < int32_t(chars.size())) {
      entry.txt[1] = uint8_t(chars[size_t(++i)]);
      entry.count = 2;
    }
    if (!AppendCurveTextChar(&record, entry)) break;
  }
  if (style >= 0) {
    CurveTextChar blank{};
    blank.styleIndex = int16_t(style);
    blank.txt[0] = ' ';
    blank.count = 1;
    AppendCurveTextChar(&record, blank);
  }
  return record;
}

void PrepareBindingRecord(CurveTextRecord* record, Fixed strokeWidth) {
  if (const CurveTextToolState* state = ToolState()) {
    std::memcpy(reinterpret_cast<std::byte*>(record) + 4, state->settings, sizeof state->settings);
  }
  record->pathVisible = 1;
  if (strokeWidth > kFixedOne) {
    record->pathOffset = -strokeWidth / 2;
    if (record->charArrayOffset > 0) StyleTable(record)[0].charOffsetFromPath = -strokeWidth / 2;
  }
}

bool AnchorFromOffset(CurveTextRecord* record, ObjectRef path) {
  MemBlock points = path != -1 ? PathPointsOf(path) : nullptr;
  if (points == nullptr) return false;
  ScopeExit freePoints([points] { Host().FreeMemBlock(points); });
  return AnchorOnPoints(record, PointBlockPoints(points), PointBlockCount(points));
}

bool AnchorOnPoints(CurveTextRecord* record, const FixedPoint* unmoved, int32_t count) {
  CurveTextToolState* state = ToolState();
  if (state == nullptr) return false;
  MemBlock moved = MovedPath(unmoved, count, record->pathOffset);
  if (moved == nullptr) return false;
  if (state->pointIndex >= count) {
    state->pointIndex = 0;
    record->insertedPointIndex = 0;
    record->removePoint = 0;
  }
  Fixed along = 0, length = 0;
  if (state->pointIndex > 0) {
    Host().FindPathSegmentAt(unmoved, count, &unmoved[state->pointIndex - 1], nullptr, &along, &length);
    if (record->reverseDirection != 0) along = length - along;
  } else {
    // No point is named (a binding by a click, a new text): the text is
    // anchored `offsetAlongPath` on from the start of its run, which the
    // click measured.
    along = record->offsetAlongPath;
  }
  FixedPoint anchor{};
  PathDistanceCache cache{};
  if (record->reverseDirection != 0) {
    Host().PointAtPathDistanceFromEnd(unmoved, count, along, &cache, &anchor);
  } else {
    Host().PointAtPathDistance(unmoved, count, along, &cache, &anchor);
  }
  Fixed movedAlong = 0, movedLength = 0;
  Host().FindPathSegmentAt(PointBlockPoints(moved), PointBlockCount(moved), &anchor, nullptr, &movedAlong,
                           &movedLength);
  state->anchorDistance = record->reverseDirection != 0 ? movedLength - movedAlong : movedAlong;
  state->pathLength = movedLength;
  SetPathCopy(moved);
  return true;
}

ObjectRef MakeCurveTextObject(ObjectRef path) {
  CurveTextToolState* state = ToolState();
  CurveTextRecord*& working = WorkingRecord();
  if (state == nullptr || working == nullptr) return -1;
  state->path = path;
  if (!AnchorFromOffset(working, path)) return -1;
  TakePendingRelayout();
  LayoutRequest layout;
  layout.remeasure = true;
  layout.flow = true;
  CurveTextLayout(&working, layout);
  FreePathCopy();

  const ObjectRef object = Host().NewObject();
  if (object == -1) return -1;
  if (Host().MakeObjectOfKind(kObjectPlugin, object) != 0) {
    Host().DisposeObject(object);
    return -1;
  }
  Host().SetObjectField(object, int32_t(kCurveTextOwner), kFieldOwner);
  // The object's fill is the current fill; without one, the ink of the
  // text's first style, which characters whose style names no ink are
  // drawn with.
  InkRef fill = ModuleHostGlobals->hostContext->currentFillInk;
  if (fill == kNoInk && working->charArrayOffset > 0) fill = InkRef(StyleTable(working)[0].style.ink);
  Host().SetObjectFillInk(object, fill);
  working->versionNumber = kCurrentVersion;
  working->objectMoved = kObjectMovedRelayout;
  working->selfObject = object;
  working->spellStamp = CurrentSpellStamp();
  if (Host().SetObjectData(object, working, Host().GetBlockSize(working)) != 0) {
    Host().DisposeObject(object);
    return -1;
  }
  WalkStyleReferences(static_cast<CurveTextRecord*>(Host().GetObjectRecord(object)), kWalkTake);
  const AttachmentRef binding = FindCurveTextAttachment(path);
  const bool tied =
      binding != -1 ? Host().AddAttachmentMembers(binding, 1, &object) != 0 : NewBindingAttachment(object, path) != -1;
  if (!tied) {
    Host().DisposeObject(object);
    return -1;
  }
  ObjectPosition position{};
  const ObjectRef text = state->text;
  if (text != -1) {
    const InkRef fill = Host().GetObjectFillInk(text);
    if (fill != kNoInk) {
      Host().SetObjectFillInk(object, fill);
      Host().SetObjectPenInk(object, Host().GetObjectPenInk(text));
      Host().SetObjectStroke(object, Host().GetObjectStroke(text));
    }
    Services().page->GetObjectPosition(text, &position);
    state->text = -1;
  }
  FixedRect frame = working->objRect;
  Host().SetObjectFrame(object, &frame);
  // A text of a layer's own stays alive out of the drawing while the
  // history may bring it back in the curve text's place.
  if (text != -1 && ReplaceObject(text, object)) {
    PostReplaceObjectUndo(object, text, path);
  } else {
    if (text != -1) {
      Host().SaveUndoStateForObject(kUndoStateObjectRemoved, text);
      Host().DisposeObject(text);
    }
    PostBindAttachmentUndo(object, path);
    Services().page->PlaceObjectAt(&position, object);
    Host().SaveUndoStateForObject(kUndoStateObjectMade, object);
  }
  Host().SelectOnly(object);
  FreeWorkingRecord();
  if (TakePendingRelayout()) RelayoutObject(object);
  Host().RecalcObjectBounds(object, 1);
  return object;
}

ObjectRef FinishBinding(bool keepDirection) {
  CurveTextToolState* state = ToolState();
  if (state == nullptr || state->text == -1 || state->path == -1) return -1;
  CurveTextRecord* record = CurveTextFromText(state->text);
  if (record == nullptr) return -1;
  FreeWorkingRecord();
  WorkingRecord() = record;
  state->workingHeld = 1;
  PrepareBindingRecord(record, PathStrokeWidth(state->path));
  record->reverseDirection = 0;
  if (!keepDirection) {
    if (MemBlock points = PathPointsOf(state->path)) {
      const FixedPoint* p = PointBlockPoints(points);
      const int32_t n = PointBlockCount(points);
      if (n > 1 && !(p[0] == p[n - 1]) && p[n - 1].h < p[0].h) record->reverseDirection = 1;
      Host().FreeMemBlock(points);
    }
  }
  if (InteractiveSwitch(*state) != 0) {
    InteractiveSwitch(*state) = 0;
    return -1;
  }
  ObjectRef path = state->path;
  MemBlock points = BindingPathPoints(state, &path);
  if (points == nullptr) return -1;
  Host().FreeMemBlock(points);
  record->offsetAlongPath = 0;
  record->removePoint = 0;
  record->insertedPointIndex = 1;
  state->pointIndex = 1;
  Host().BeginObjectChanges();
  ScopeExit endChanges([] { Host().EndObjectChanges(); });
  const ObjectRef made = MakeCurveTextObject(path);
  if (made == -1) FreeWorkingRecord();
  return made;
}

namespace {

// `anchor`, when given, takes the place of the distance the record's own
// offset along the path gives.
void Relayout(ObjectRef object, bool remeasure, const Fixed* anchor) {
  CurveTextToolState* state = ToolState();
  if (state == nullptr || !IsCurveTextObject(object)) return;
  // The object edited in place is shown from its working copy.
  if (object == EditedObject() && WorkingRecord() != nullptr) {
    RelayWorkingCopy(0);
    return;
  }
  const ObjectRef path = PathOfCurveText(object);
  auto* record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(object));
  if (path == -1 || record == nullptr) return;
  // The changes are the module's own: the host opens no change records and
  // reselects nothing for them.
  MutedObjectChanges muted;
  const CurveTextToolState saved = *state;
  ScopeExit restore([state, saved] {
    state->path = saved.path;
    state->anchorDistance = saved.anchorDistance;
    state->pathLength = saved.pathLength;
  });
  state->path = path;
  if (!AnchorFromOffset(record, path)) return;
  if (anchor != nullptr) state->anchorDistance = *anchor;
  LayoutRequest layout;
  layout.object = object;
  layout.flow = true;
  layout.remeasure = remeasure;
  CurveTextLayout(&record, layout);
  FreePathCopy();
  FixedRect frame = record->objRect;
  Host().SetObjectFrame(object, &frame);
  Host().RecalcObjectBounds(object, 1);
}

}  // namespace

void RelayoutObject(ObjectRef object, bool remeasure) { Relayout(object, remeasure, nullptr); }

void RelayoutObjectAt(ObjectRef object, Fixed anchorDistance) { Relayout(object, false, &anchorDistance); }

FixedPoint PerpendicularFoot(FixedPoint p, FixedPoint q, Fixed v, Fixed h) {
  if (p.h == q.h) return FixedPoint{v, p.h};
  if (p.v == q.v) return FixedPoint{p.v, h};
  const Fixed g = Host().FixedDiv(p.v - q.v, p.h - q.h);
  const Fixed k = Host().FixedDiv(kFixedOne, g);
  const Fixed footH = Host().FixedDiv(v + Host().FixedMul(k, h) + Host().FixedMul(g, p.h) - p.v, g + k);
  return FixedPoint{Host().FixedMul(g, footH) + p.v - Host().FixedMul(g, p.h), footH};
}

}  // namespace lm::pathglyph
