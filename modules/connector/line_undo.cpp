#include "line_undo.h"

#include <cstring>

#include "connection_sites.h"
#include "link_storage.h"
#include "sdk/procs/undo_types.h"
#include "sdk/sdk.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"

namespace lm::connector {
namespace {

struct LineUndoData {
  int32_t which;  // the end a relink moved: 1 start, 2 end; 0 for geometry
  FixedPoint start;
  FixedPoint end;
  int32_t kind;
  int32_t parameter;
  ObjectRef self;
  ObjectRef startObject;
  ObjectRef endObject;
  int16_t startSite;
  int16_t endSite;
  FixedRect frame;
};
static_assert(sizeof(LineUndoData) == 60);

LineUndoData StateOf(ObjectRef line, const SmartLineRecord& record, int32_t which) {
  LineUndoData data{};
  data.which = which;
  data.start = record.start, data.end = record.end;
  data.kind = record.kind, data.parameter = record.parameter;
  data.self = line;
  data.startObject = record.startObject, data.endObject = record.endObject;
  data.startSite = record.startSite, data.endSite = record.endSite;
  Host().GetTextObjectBounds(line, &data.frame);
  return data;
}

// Puts the saved state into the line (with its ties when `ties`) and
// answers the state it replaced.
LineUndoData SwapInto(SmartLineRecord& record, const LineUndoData& saved, bool ties) {
  const LineUndoData present = StateOf(saved.self, record, saved.which);
  record.start = saved.start, record.end = saved.end;
  record.kind = saved.kind, record.parameter = saved.parameter;
  if (ties) {
    record.startObject = saved.startObject, record.endObject = saved.endObject;
    record.startSite = saved.startSite, record.endSite = saved.endSite;
  }
  Host().InvalidateObject(saved.self, 1);
  UpdateLineBounds(saved.self);
  FixedRect frame = record.bounds;
  Host().SetObjectFrame(saved.self, &frame);
  Host().GetObjectFrame(saved.self, &frame);
  Host().InvalidateObject(saved.self, 1);
  return present;
}

bool TiesDiffer(const LineUndoData& a, const LineUndoData& b) {
  return a.startObject != b.startObject || a.endObject != b.endObject || a.startSite != b.startSite ||
         a.endSite != b.endSite;
}

uint8_t LineUndoProc(UndoRecord* undo, void*, uint32_t code, void*) {
  if (code != TM_UNDO && code != TM_REDO) return 0;
  auto* bytes = static_cast<LineUndoData*>(Host().GetUndoRecordData(undo));
  if (bytes == nullptr || Host().GetUndoRecordDataSize(undo) != sizeof(LineUndoData)) return 1;
  LineUndoData saved{};
  std::memcpy(&saved, bytes, sizeof saved);
  SmartLineRecord* record = LineRecord(saved.self);
  if (record == nullptr) return 1;
  const bool ties = saved.which != 0;
  const LineUndoData present = SwapInto(*record, saved, ties);
  if (ties && TiesDiffer(saved, present)) {
    RelinkFromRecord(saved.self, false);
    for (ObjectRef left : {present.startObject, present.endObject}) ReleaseIfUnlinked(left);
  } else if (!ties && IsRigidKind(saved.kind) != IsRigidKind(present.kind)) {
    RelinkFromRecord(saved.self, true);
  }
  Host().LockUndoRecord(undo);
  std::memcpy(Host().GetUndoRecordData(undo), &present, sizeof present);
  Host().UnlockUndoRecord(undo);
  return 1;
}

int32_t Post(ObjectRef line, int32_t which) {
  const SmartLineRecord* record = LineRecord(line);
  if (record == nullptr) return -1;
  const LineUndoData data = StateOf(line, *record, which);
  const UndoProcHandle proc{Guarded<&LineUndoProc>, nullptr};
  UndoRecord* undo = Host().NewUndoRecord(&proc, kSmartLineOwner);
  if (undo == nullptr) return -1;
  if (Host().SetUndoRecordDataSize(undo, sizeof data) == 0) {
    Host().DiscardUndoRecord(undo, 0, 0);
    return -1;
  }
  Host().LockUndoRecord(undo);
  std::memcpy(Host().GetUndoRecordData(undo), &data, sizeof data);
  Host().UnlockUndoRecord(undo);
  if (const int32_t status = Host().PostUndoRecord(undo, 0); status != 0) {
    Host().DiscardUndoRecord(undo, 0, 0);
    return status;
  }
  return 0;
}

}  // namespace

int32_t PostGeometryUndo(ObjectRef line) { return Post(line, 0); }
int32_t PostRelinkUndo(ObjectRef line, int32_t whichEnd) { return Post(line, whichEnd); }

int32_t RelinkFromRecord(ObjectRef line, bool nearestEnds) {
  const SmartLineRecord* record = LineRecord(line);
  if (record == nullptr) return -1;
  UnlinkAndPurge(line);
  const SmartLineRecord now = *record;
  const int16_t elastic = IsRigidKind(now.kind) ? 0 : 1;
  int32_t status = 0;
  if (now.startObject > 0) {
    const int16_t side = nearestEnds ? EndTouchingSite(now.startObject, now.startSite, line) : 0;
    if (!AddLineLink({now.startSite, side, elastic, 0, now.startObject, line})) status = -1;
  }
  if (now.endObject > 0) {
    const int16_t side = nearestEnds ? EndTouchingSite(now.endObject, now.endSite, line) : 8;
    if (!AddLineLink({side, now.endSite, elastic, 0, line, now.endObject})) status = -1;
  }
  return status;
}

}  // namespace lm::connector
