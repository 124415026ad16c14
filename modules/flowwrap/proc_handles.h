// The module's tool data: a host memory block of procedure handles, one per
// handler that undo records, listeners, hooks and deferred tasks call. The
// block lives in the host's record of the tool ('TexU'), so every part of
// the module reaches it without a module global; a slot is filled the first
// time its handler is needed and reused from then on.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

enum ProcSlot : int32_t {
  kSlotSlantHook = 0,
  kSlotWrapUndo = 1,
  kSlotFlowMarkerHook = 2,
  kSlotRewrapTask = 3,
  kSlotFlowUndo = 4,
  kSlotFlowUndoSecond = 5,
  kSlotSlantUndo = 6,
  kSlotChainReflowTask = 7,
  kSlotReflowTask = 8,
  kSlotReserved = 9,
  kSlotLinkUndo = 10,
};

struct ProcHandleTable {
  ProcHandle slots[11];
};
inline constexpr int32_t kProcSlotCount = 11;

// The module's tool record (FindToolByCode 'TexU'), or null.
ToolRecord* OwnToolRecord();
// The table the tool record holds, or null while none was needed.
ProcHandleTable* HandleTable();
// Stores `handle` in `slot`, making the table first when there is none.
void StoreSlotProc(ProcHandle handle, int32_t slot);
// The slot's handle, made from `handler` the first time; null when the host
// cannot make one.
ProcHandle GetSlotProc(int32_t slot, HostProc handler);
// Frees the table (at the end of the module's life) and forgets it.
void FreeHandleTable();

}  // namespace lm::flowwrap
