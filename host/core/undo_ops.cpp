// The undo operations modules call: the plain HostProcs entries and the
// UndoService table. Both families end in the one history of host/undo.h.
#include "host/host.h"
#include "host/undo.h"
#include "undo_record.h"

namespace lm::host {
namespace {

Undo& History() { return CurrentHost().undo(); }

// --- shared by both families

void* GetUndoRecordData(UndoRecord* record) { return History().Data(record); }
void LockUndoRecord(UndoRecord* record) { History().Lock(record); }
void UnlockUndoRecord(UndoRecord* record) { History().Unlock(record); }

// --- plain operations

UndoRecord* NewPlainUndoRecord(const UndoProcHandle* proc, uint32_t owner) {
  if (proc == nullptr || proc->proc == nullptr) return nullptr;
  return History().NewPlainRecord(*proc, owner);
}

uint8_t SetUndoRecordDataSize(UndoRecord* record, uint32_t size) { return History().Resize(record, size) ? 1 : 0; }
uint32_t GetUndoRecordDataSize(UndoRecord* record) { return History().DataSize(record); }
void SetUndoRecordPointer(UndoRecord* record, MemBlock data) { History().HandOver(record, data); }
// The owner word of the post is the one given when the record was made.
int32_t PostPlainUndoRecord(UndoRecord* record, uint32_t /*owner*/) { return History().Post(record); }
// The two words are 0 in every known call.
void DiscardUndoRecord(UndoRecord* record, int32_t /*reserved1*/, int32_t /*reserved2*/) { History().Discard(record); }
void BeginUndoStep() { History().BeginGroup(); }
void EndUndoStep() { History().EndGroup(kResultOk); }
uint32_t GetCurrentUndoStepId() { return History().CurrentStepId(); }
int32_t ReopenUndoStep(uint32_t step) { return History().ReopenStep(step) ? kResultOk : -1; }
void BeginObjectChanges() { History().BeginObjectChanges(); }
void EndObjectChanges() { History().EndObjectChanges(); }
int32_t SaveUndoState(int16_t kind, ObjectList* list) { return History().SaveState(kind, list); }

// --- UndoService

int32_t BeginUndoGroup() { return History().BeginGroup(); }
int32_t EndUndoGroup(int32_t status) { return History().EndGroup(status); }
int32_t SetUndoText(const char* undoText, const char* redoText) { return History().SetTexts(undoText, redoText); }

int32_t NewServiceUndoRecord(UndoRecord** record, UndoServiceProc proc, uint32_t size, uint32_t owner) {
  if (record == nullptr) return kResultRefused;
  *record = nullptr;
  if (proc == nullptr) return kResultRefused;
  *record = History().NewServiceRecord(proc, size, owner);
  return *record != nullptr ? kResultOk : kResultOutOfMemory;
}

int32_t PostServiceUndoRecord(UndoRecord* record, int32_t status) { return History().PostWithStatus(record, status); }

int32_t ResizeUndoRecord(UndoRecord* record, uint32_t size) {
  if (!History().IsLive(record)) return kResultRefused;
  return History().Resize(record, size) ? kResultOk : kResultOutOfMemory;
}

int32_t UndoLast() { return History().UndoStep(); }
void DiscardRedo() { History().DiscardRedo(); }

}  // namespace

void FillUndoOperations(Host& host) {
  HostProcs& procs = host.procs();
  procs.NewUndoRecord = &NewPlainUndoRecord;
  procs.SetUndoRecordDataSize = &SetUndoRecordDataSize;
  procs.GetUndoRecordDataSize = &GetUndoRecordDataSize;
  procs.GetUndoRecordData = &GetUndoRecordData;
  procs.LockUndoRecord = &LockUndoRecord;
  procs.UnlockUndoRecord = &UnlockUndoRecord;
  procs.SetUndoRecordPointer = &SetUndoRecordPointer;
  procs.PostUndoRecord = &PostPlainUndoRecord;
  procs.DiscardUndoRecord = &DiscardUndoRecord;
  procs.BeginUndoStep = &BeginUndoStep;
  procs.EndUndoStep = &EndUndoStep;
  procs.GetCurrentUndoStepId = &GetCurrentUndoStepId;
  procs.ReopenUndoStep = &ReopenUndoStep;
  procs.BeginObjectChanges = &BeginObjectChanges;
  procs.EndObjectChanges = &EndObjectChanges;
  procs.SaveUndoState = &SaveUndoState;

  static UndoService service = [] {
    UndoService table{};
    table.BeginUndoGroup = &BeginUndoGroup;
    table.EndUndoGroup = &EndUndoGroup;
    table.SetUndoText = &SetUndoText;
    table.NewUndoRecord = &NewServiceUndoRecord;
    table.GetUndoRecordData = &GetUndoRecordData;
    table.PostUndoRecord = &PostServiceUndoRecord;
    table.LockUndoRecord = &LockUndoRecord;
    table.UnlockUndoRecord = &UnlockUndoRecord;
    table.ResizeUndoRecord = &ResizeUndoRecord;
    table.UndoLast = &UndoLast;
    table.DiscardRedo = &DiscardRedo;
    return table;
  }();
  host.services().undo = &service;
}

}  // namespace lm::host
