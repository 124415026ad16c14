#include "slice_changes.h"

#include <cstdio>
#include <cstring>

#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slice_objects.h"
#include "slicer_ids.h"
#include "slicer_messages.h"

namespace lm::webcutter {
namespace {

constexpr size_t kUndoTextSize = 64;

UndoService& Undo() { return *Services().undo; }

// Puts a created slice back after its creation was taken back: the same
// object when it still exists off its page, else a new one, whose identity
// the record then keeps.
int32_t RedoCreation(SliceUndoData& data) {
  ObjectPosition where{};
  if (IsSliceObject(data.slice)) {
    if (Services().page->FindObjectLayer(0, data.slice, &where) != 0) return 0;
    LayerRef previous = 0;
    const LayerRef layer = ActivateSliceLayer(&previous);
    if (layer == 0) return -1;
    const ObjectPosition top{layer, 0, 0};
    const int32_t status = Services().page->PlaceObjectAt(&top, data.slice);
    if (previous != layer && previous > 0) Services().page->SetCurrentLayer(previous);
    return status == 0 ? 0 : -1;
  }
  SliceRecord record = data.record;
  const ObjectRef made = CreateSlice(data.rect, record, false);
  if (made <= 0) return -1;
  data.slice = made;
  return 0;
}

// Takes a created slice off its page; one that is gone already (the host's
// own step took it) is left alone.
int32_t UndoCreation(const SliceUndoData& data) {
  ObjectPosition where{};
  if (!IsSliceObject(data.slice) || Services().page->FindObjectLayer(0, data.slice, &where) == 0) return 0;
  RefreshOverlappedSlices(data.slice, 1, nullptr, true);
  return Services().page->RemoveObjectAt(&where) == 0 ? 0 : -1;
}

int32_t RestoreSliceRecord(SliceUndoData& data) {
  SliceRecord old{};
  if (!SetSliceRecord(data.slice, data.record, &old)) return -1;
  data.record = old;
  return 0;
}

int32_t SliceUndoProc(UndoRecord*, int32_t action, void* block) {
  if (block == nullptr) return -1;
  auto* bytes = static_cast<uint8_t*>(block);
  SliceUndoData data = LoadSliceUndoData(bytes);
  if (action != kUndoCodeUndo && action != kUndoCodeRedo) return 0;
  int32_t status = -1;
  if (data.kind == kUndoSliceCreated) {
    status = action == kUndoCodeUndo ? UndoCreation(data) : RedoCreation(data);
  } else if (data.kind == kUndoSliceRecordChanged) {
    status = RestoreSliceRecord(data);
  }
  if (status == 0) StoreSliceUndoData(data, bytes);
  return status == 0 ? 0 : -1;
}

}  // namespace

void StoreSliceUndoData(const SliceUndoData& data, uint8_t* block) {
  std::memset(block, 0, kSliceUndoDataSize);
  StoreUnsigned<uint32_t>(block, data.kind, kNativeOrder);
  StoreUnsigned<uint32_t>(block + 4, uint32_t(data.slice), kNativeOrder);
  const Fixed rect[4] = {data.rect.top, data.rect.left, data.rect.bottom, data.rect.right};
  for (int i = 0; i < 4; ++i) StoreUnsigned<uint32_t>(block + 8 + 4 * i, uint32_t(rect[i]), kNativeOrder);
  std::memcpy(block + 24, data.record.bytes, kSliceRecordSize);
}

SliceUndoData LoadSliceUndoData(const uint8_t* block) {
  SliceUndoData data;
  data.kind = LoadUnsigned<uint32_t>(block, kNativeOrder);
  data.slice = ObjectRef(LoadUnsigned<uint32_t>(block + 4, kNativeOrder));
  Fixed rect[4];
  for (int i = 0; i < 4; ++i) rect[i] = Fixed(LoadUnsigned<uint32_t>(block + 8 + 4 * i, kNativeOrder));
  data.rect = FixedRect{rect[0], rect[1], rect[2], rect[3]};
  std::memcpy(data.record.bytes, block + 24, kSliceRecordSize);
  return data;
}

bool BeginSliceChange() {
  if (Undo().BeginUndoGroup() != 0) return false;
  ModuleHostGlobals->hostContext->changeMark = int16_t(ModuleHostGlobals->hostContext->changeMark + 2);
  return true;
}

bool EndSliceChange(int32_t status, uint32_t textId) {
  const char* text = textId != 0 ? SlicerText(textId) : "";
  if (status == 0 && text[0] != '\0') {
    char undo[kUndoTextSize], redo[kUndoTextSize];
    std::snprintf(undo, sizeof undo, "%s%s", SlicerText(kMsgUndoPrefix), text);
    std::snprintf(redo, sizeof redo, "%s%s", SlicerText(kMsgRedoPrefix), text);
    Undo().SetUndoText(undo, redo);
  }
  return Undo().EndUndoGroup(status) == 0;
}

void PostSliceUndo(uint32_t kind, ObjectRef slice, const SliceRecord& record, const FixedRect* rect) {
  uint32_t textId = 0;
  if (kind == kUndoSliceCreated) textId = kMsgCreateSlice;
  if (kind == kUndoSliceRecordChanged) textId = kMsgModifySlice;
  if (!BeginSliceChange()) return;
  UndoRecord* undo = nullptr;
  int32_t status = Undo().NewUndoRecord(&undo, Guarded<&SliceUndoProc>, kSliceUndoDataSize, 0);
  if (status == 0) {
    auto* block = static_cast<uint8_t*>(Undo().GetUndoRecordData(undo));
    if (block == nullptr) {
      status = -1;
    } else {
      SliceUndoData data;
      data.kind = kind;
      data.slice = slice;
      if (rect != nullptr) data.rect = *rect;
      data.record = record;
      StoreSliceUndoData(data, block);
    }
    status = Undo().PostUndoRecord(undo, status);
  }
  EndSliceChange(status, textId);
}

}  // namespace lm::webcutter
