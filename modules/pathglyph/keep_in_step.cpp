#include "keep_in_step.h"

#include "curve_text_make.h"
#include "curve_text_record.h"
#include "curve_text_undo.h"
#include "muted_changes.h"
#include "read_paths.h"
#include "sdk/path_records.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

// The path is being moved with the text, by the module itself.
constexpr int16_t kObjectMovedWithText = 9215;
// A move of the pair is running.
constexpr int16_t kObjectMovedPair = 1;

// The bounds the last move began from and reached (kept for the drags that
// ask for them while they run).
FixedRect gMoveFrom{};
FixedRect gMoveReached{};

// Nonzero while the module lays a text out again after a change of its
// path: the frame it gives the text is no change to answer.
int gRelayingOut = 0;

struct Pair {
  ObjectRef text = -1;
  ObjectRef path = -1;
  CurveTextRecord* record = nullptr;
};

Pair PairOf(AttachmentRef attachment) {
  Pair pair{AttachmentCurveText(attachment), AttachmentPath(attachment), nullptr};
  if (pair.text != -1) pair.record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(pair.text));
  return pair;
}

bool Suspended() { return ModuleHostGlobals != nullptr && ModuleHostGlobals->propagationSuspended != 0; }

// The member is what moved, or inside it: the host moves it itself.
bool MovedWith(ObjectRef member, ObjectRef moved) {
  if (moved == kSelectionObject) {
    for (ObjectRef at = member; at != -1 && at != kNoObject && at != 0; at = Host().GetEnclosingGroup(at)) {
      if (Services().selection->IsObjectSelected(at) != 0) return true;
    }
    return false;
  }
  for (ObjectRef at = member; at != -1 && at != kNoObject && at != 0; at = Host().GetEnclosingGroup(at)) {
    if (at == moved) return true;
  }
  return false;
}

void MoveMember(ObjectRef member, ObjectRef moved, Fixed dh, Fixed dv) {
  if (MovedWith(member, moved)) return;
  Host().InvalidateObject(member, 0);
  Host().OffsetObject(member, dh, dv);
  Host().InvalidateObject(member, 0);
}

void RelayoutAlongPath(const Pair& pair) {
  // A receiver holds what flowed into it as it was placed there.
  if (gRelayingOut != 0 || pair.record == nullptr || pair.path == -1 || (pair.record->flags & kFlagReceiver) != 0) {
    return;
  }
  ++gRelayingOut;
  MutedObjectChanges muted;
  RelayoutObject(pair.text);
  Host().InvalidateObject(pair.text, 0);
  --gRelayingOut;
}

// The path's length now, from its points moved by the record's offset.
Fixed PathLengthOf(ObjectRef path) {
  MemBlock points = PathPointsOf(path);
  if (points == nullptr) return 0;
  const int32_t count = PointBlockCount(points);
  Fixed along = 0, length = 0;
  if (count > 1)
    Host().FindPathSegmentAt(PointBlockPoints(points), count, PointBlockPoints(points), nullptr, &along, &length);
  Host().FreeMemBlock(points);
  return length;
}

}  // namespace

int32_t CurveTextMoveBegins(const AttachmentEvent& event) {
  const Pair pair = PairOf(event.attachment);
  if (event.rect == nullptr) return 0;
  gMoveFrom = gMoveReached = *event.rect;
  if (pair.record == nullptr) return 0;
  pair.record->lastFrame = *event.rect;
  // A move the host refused after its end never settled: it is over too.
  if (pair.record->objectMoved == kObjectMovedRelayout || pair.record->objectMoved == kObjectMovedPair) {
    pair.record->objectMoved = 0;
  }
  return 0;
}

int32_t CurveTextMoveSteps(const AttachmentEvent& event) {
  if (event.rect != nullptr) gMoveReached = *event.rect;
  return 0;
}

// The moved member's partner goes the same way; a member that is part of
// what moved (both selected, or both in a moved group) the host moves.
int32_t CurveTextMoveEnds(const AttachmentEvent& event) {
  const Pair pair = PairOf(event.attachment);
  if (pair.record == nullptr || pair.path == -1 || event.rect == nullptr) return 0;
  if (pair.record->objectMoved != 0) return 0;
  const Fixed dv = event.rect->top - pair.record->lastFrame.top;
  const Fixed dh = event.rect->left - pair.record->lastFrame.left;
  pair.record->objectMoved = kObjectMovedPair;
  if (dv == 0 && dh == 0) return 0;
  MoveMember(pair.text, event.object, dh, dv);
  // The text's record may have moved with the text.
  auto* record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(pair.text));
  if (record == nullptr) return 0;
  record->objectMoved = kObjectMovedWithText;
  MoveMember(pair.path, event.object, dh, dv);
  record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(pair.text));
  if (record == nullptr) return 0;
  record->objectMoved = kObjectMovedPair;
  record->bindStart.v += dv, record->bindStart.h += dh;
  record->bindEnd.v += dv, record->bindEnd.h += dh;
  return 0;
}

// Once a move of the pair has settled the characters are placed along the
// path where it now lies; not while a module changes the pair itself. The
// host settles its other changes (a frame the text's own layout gives it
// among them) the same way: those are not the pair's moves.
int32_t CurveTextMoveSettled(const AttachmentEvent& event) {
  if (Suspended()) return 0;
  const Pair pair = PairOf(event.attachment);
  if (pair.record == nullptr || pair.record->objectMoved != kObjectMovedPair) return 0;
  pair.record->objectMoved = kObjectMovedRelayout;
  if (pair.path != -1) Host().InvalidateObject(pair.path, 0);
  RelayoutAlongPath(pair);
  return 0;
}

namespace {

// The path was reshaped: the text keeps its share of the path's length.
void FollowPath(const Pair& pair) {
  pair.record->removePoint = 0;
  const Fixed length = PathLengthOf(pair.path);
  if (pair.record->versionNumber == kCurrentVersion && pair.record->pathLength > 0 && length > 0) {
    pair.record->offsetAlongPath = DoubleToFixed(FixedToDouble(pair.record->offsetAlongPath) * FixedToDouble(length) /
                                                 FixedToDouble(pair.record->pathLength));
  }
  RelayoutAlongPath(pair);
}

}  // namespace

int32_t CurveTextPathChanged(const AttachmentEvent& event) {
  // A copy made again from a macro's picture comes without its binding.
  if (event.attachment == -1) {
    BindLooseCopy(event.object);
    return 0;
  }
  const Pair pair = PairOf(event.attachment);
  if (pair.record == nullptr || pair.path == -1 || event.object == pair.text || gRelayingOut != 0) return 0;
  FollowPath(pair);
  return 0;
}

// A transformed path takes its text along; the text's own changes of frame
// or points (its layout among them) are not the path's.
int32_t CurveTextMemberTransformed(const AttachmentEvent& event) {
  if (Suspended()) return 0;
  const Pair pair = PairOf(event.attachment);
  if (pair.record == nullptr || pair.path == -1 || gRelayingOut != 0) return 0;
  if (event.object != pair.path && !MovedWith(pair.path, event.object)) return 0;
  FollowPath(pair);
  return 0;
}

// A copy of a curve text made alone (its path not copied with it) keeps a
// path of its own: a hidden copy of the source's path, moved as the text's
// copy was.
int32_t CurveTextCopied(ObjectCopiedRecord& copied) {
  copied.result = 0;
  auto* record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(copied.copy));
  if (!IsCurveTextObject(copied.copy) || record == nullptr) return 0;
  // The copy's inks and strokes were counted when the host said its data
  // was duplicated (TM_OBJECT_DATA_DUPLICATED, sent just before): taking
  // them here as well would count them twice.
  record->removePoint = 0;
  const ObjectRef path = PathOfCurveText(copied.source);
  if (path == -1) return 0;
  const ObjectRef duplicate = Host().DuplicateObject(path);
  if (duplicate == -1 || duplicate == kNoObject) return 0;
  FixedRect bounds{};
  Host().GetObjectBounds(copied.copy, &bounds);
  record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(copied.copy));
  const Fixed dv = bounds.top - record->objRect.top, dh = bounds.left - record->objRect.left;
  if (dv != 0 || dh != 0) Host().OffsetObject(duplicate, dh, dv);
  record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(copied.copy));
  record->objRect = bounds;
  FixedRect pathBounds{};
  if (Host().GetObjectBounds(duplicate, &pathBounds) == 0)
    record->refOrigin = FixedPoint{pathBounds.top, pathBounds.left};
  if (NewBindingAttachment(copied.copy, duplicate) == -1) {
    Host().DisposeObject(duplicate);
    return 0;
  }
  record = static_cast<CurveTextRecord*>(Host().GetObjectRecord(copied.copy));
  record->pathVisible = 0;
  ObjectPosition place{};
  record->savedPathOrder =
      Services().page->GetObjectPosition(copied.copy, &place) == 0 && place.index > 1 ? place.index - 1 : 0;
  Host().SetObjectFlags(duplicate, kObjectBusy | kObjectHidden, 1);
  copied.result = 1;
  return 0;
}

}  // namespace lm::pathglyph
