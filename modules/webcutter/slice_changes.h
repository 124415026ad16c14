// Undo brackets of slice changes and the slicer's undo records.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "slice_record.h"

namespace lm::webcutter {

enum SliceUndoKind : uint32_t {
  kUndoSliceCreated = 1,
  kUndoSliceRecordChanged = 2,
};

// The 216-byte data of a slicer undo record.
inline constexpr uint32_t kSliceUndoDataSize = 216;
struct SliceUndoData {
  uint32_t kind = 0;
  ObjectRef slice = 0;
  FixedRect rect{};  // of a created slice
  SliceRecord record{};
};
void StoreSliceUndoData(const SliceUndoData& data, uint8_t* block);
SliceUndoData LoadSliceUndoData(const uint8_t* block);

// True when an undo group was opened.
bool BeginSliceChange();
// Names the step "Undo: "/"Redo: " + the text of `textId` when the change
// succeeded; true when the host closed the group without error.
bool EndSliceChange(int32_t status, uint32_t textId);
void PostSliceUndo(uint32_t kind, ObjectRef slice, const SliceRecord& record, const FixedRect* rect);

}  // namespace lm::webcutter
