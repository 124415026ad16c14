#include "envelope_mode_steps.h"

#include <cstring>

#include "envelope_alerts.h"
#include "envelope_edit.h"
#include "envelope_ids.h"
#include "sdk/byte_order.h"
#include "sdk/messages.h"
#include "sdk/services/undo_service.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

constexpr uint32_t kEnterEnvelopeKind = 0x01000066;
constexpr uint32_t kExitEnvelopeKind = 0x01000067;
constexpr int32_t kStrUndoExit = 21028;
constexpr int32_t kStrRedoExit = 21029;
constexpr int32_t kStrUndoEnter = 21030;
constexpr int32_t kStrRedoEnter = 21031;
// The kind, then the object.
constexpr uint32_t kStepSize = 8;

uint8_t ModeStepProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (code != TM_UNDO && code != TM_REDO) return code >= TM_UNDO_FREED_UNDONE && code <= TM_UNDO_CENSUS ? 1 : 0;
  uint8_t data[kStepSize] = {};
  Host().LockUndoRecord(record);
  const void* stored = Host().GetUndoRecordData(record);
  const bool whole = stored != nullptr && Host().GetUndoRecordDataSize(record) >= kStepSize;
  if (whole) std::memcpy(data, stored, kStepSize);
  Host().UnlockUndoRecord(record);
  const uint32_t kind = whole ? LoadLE32(data) : 0;
  if (kind != kEnterEnvelopeKind && kind != kExitEnvelopeKind) return 1;
  // Undo of an entry and redo of an exit leave the mode; the others enter it.
  if ((kind == kEnterEnvelopeKind) == (code == TM_UNDO)) {
    if (EditedEnvelope() != -1) ExitEnvelopeEdit();
  } else {
    EnterEnvelopeEdit(ObjectRef(LoadLE32(data + 4)));
  }
  return 1;
}

bool RecordModeStep(uint32_t kind, ObjectRef object, int32_t undoText, int32_t redoText) {
  if (object == -1 || ModuleHostGlobals->undoRecordingOff != 0) return false;
  uint8_t data[kStepSize];
  StoreLE32(data, kind);
  StoreLE32(data + 4, uint32_t(object));
  Host().BeginUndoStep();
  const UndoProcHandle proc{Guarded<&ModeStepProc>, nullptr};
  UndoRecord* record = Host().NewUndoRecord(&proc, kEnvelopeOwner);
  bool posted = false;
  if (record != nullptr && Host().SetUndoRecordDataSize(record, kStepSize)) {
    Host().LockUndoRecord(record);
    std::memcpy(Host().GetUndoRecordData(record), data, kStepSize);
    Services().undo->SetUndoText(ModuleString(undoText).c_str(), ModuleString(redoText).c_str());
    Host().UnlockUndoRecord(record);
    posted = Host().PostUndoRecord(record, kEnvelopeOwner) == 0;
  }
  if (record != nullptr && !posted) Host().DiscardUndoRecord(record, 0, 0);
  Host().EndUndoStep();
  return posted;
}

}  // namespace

bool RecordEnterStep(ObjectRef object) {
  return RecordModeStep(kEnterEnvelopeKind, object, kStrUndoEnter, kStrRedoEnter);
}

bool RecordExitStep(ObjectRef object) { return RecordModeStep(kExitEnvelopeKind, object, kStrUndoExit, kStrRedoExit); }

}  // namespace lm::envelope
