#include "proc_handles.h"

#include "flowwrap_ids.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {

ToolRecord* OwnToolRecord() {
  const int16_t tool = Host().FindToolByCode(kTextUtilitiesCode);
  return tool >= 0 ? Host().GetToolRecord(tool) : nullptr;
}

ProcHandleTable* HandleTable() {
  ToolRecord* record = OwnToolRecord();
  return record != nullptr ? reinterpret_cast<ProcHandleTable*>(record->toolData) : nullptr;
}

void StoreSlotProc(ProcHandle handle, int32_t slot) {
  if (slot < 0 || slot >= kProcSlotCount) return;
  ToolRecord* record = OwnToolRecord();
  if (record == nullptr) return;
  if (record->toolData == 0) {
    // Zero-filled: a slot that is 0 was not needed yet.
    void* block = Host().AllocMemBlock(sizeof(ProcHandleTable), kMemFlagsZeroedTracked);
    if (block == nullptr) return;
    record->toolData = reinterpret_cast<uintptr_t>(block);
  }
  reinterpret_cast<ProcHandleTable*>(record->toolData)->slots[slot] = handle;
}

ProcHandle GetSlotProc(int32_t slot, HostProc handler) {
  if (slot < 0 || slot >= kProcSlotCount) return nullptr;
  if (ProcHandleTable* table = HandleTable(); table != nullptr && table->slots[slot] != nullptr) {
    return table->slots[slot];
  }
  ProcHandle handle = Host().NewProcHandle(handler);
  if (handle == nullptr) return nullptr;
  StoreSlotProc(handle, slot);
  return handle;
}

void FreeHandleTable() {
  ToolRecord* record = OwnToolRecord();
  if (record == nullptr || record->toolData == 0) return;
  Host().FreeMemBlock(reinterpret_cast<void*>(record->toolData));
  // The word would name freed memory: the tool keeps no data from now on.
  record->toolData = 0;
}

}  // namespace lm::flowwrap
