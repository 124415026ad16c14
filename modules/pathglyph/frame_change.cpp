#include "frame_change.h"

#include "char_scale.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_undo.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

// Marks a curve text that was moved (or copied) as a whole.
constexpr int16_t kMovedAsAWhole = 11494;

struct FrameBefore {
  ObjectRef object = -1;
  FixedRect frame{};
};
FrameBefore gBefore;
bool gRescaling = false;

bool SameSize(const FixedRect& a, const FixedRect& b) {
  return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

bool Empty(const FixedRect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

int32_t CurveTextFrameWillChange(ObjectRefRecord& record) {
  gBefore = {};
  const CurveTextRecord* curve = record.object == -1 || gRescaling ? nullptr : CurveTextRecordOf(record.object);
  // The host's frame of a curve text is the record's rectangle.
  if (curve != nullptr) gBefore = {record.object, curve->objRect};
  return 0;
}

int32_t CurveTextFrameChanged(ObjectNewFrameRecord& changed) {
  const FrameBefore before = gBefore;
  gBefore = {};
  if (gRescaling || ModuleHostGlobals->propagationSuspended != 0 || changed.frame == nullptr ||
      before.object != changed.object) {
    return 0;
  }
  const CurveTextRecord* record = CurveTextRecordOf(changed.object);
  // The module sets the frame its record already holds after a layout; a
  // frame that keeps its size was only moved, and the move brings the
  // characters along by itself; an empty frame (a copy not yet placed) has
  // no size to scale to.
  if (record == nullptr || record->objectMoved != kMovedAsAWhole || *changed.frame == record->objRect ||
      SameSize(*changed.frame, before.frame) || Empty(*changed.frame)) {
    return 0;
  }
  const FixedRect to = *changed.frame;
  gRescaling = true;
  PostObjectDataUndo(changed.object);
  RescaleCurveText(changed.object, before.frame, to);
  gRescaling = false;
  if (const CurveTextRecord* scaled = CurveTextRecordOf(changed.object)) *changed.frame = scaled->objRect;
  return 1;
}

}  // namespace lm::pathglyph
