#include "slice_objects.h"

#include <cstring>

#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "slice_action.h"
#include "slice_changes.h"
#include "slice_edges.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slicer_ids.h"

namespace lm::webcutter {
namespace {

PageService& ObjectsPages() { return *Services().page; }

Fixed Span(Fixed a, Fixed b) { return a > b ? a - b : b - a; }

// Builds the slice object around an unplaced object; false when a host call
// failed.
bool MakeSliceObject(ObjectRef object, const FixedRect& rect, const SliceRecord& record) {
  if (Host().MakeObjectOfKind(kSliceObjectKind, object) != 0) return false;
  if (Host().SetObjectDataSize(object, kSliceRecordSize) != 0) return false;
  Host().SetObjectField(object, int32_t(kSlicerCode), kFieldOwner);
  Host().SetObjectFrame(object, &rect);
  StrokeRecord stroke{};
  stroke.width = 1;
  stroke.height = 1;
  Host().SetObjectStrokeSize(object, &stroke, 0, nullptr, 0, 0, 0);
  if (const InkRef pen = MakeSlicePenInk()) Host().SetObjectPenInk(object, pen);
  if (const InkRef fill = MakeSliceFillInk()) Host().SetObjectFillInk(object, fill);
  ObjectAttributeService& attributes = *Services().objectAttribute;
  attributes.SetAttributeLevel(object, kSliceAttributeLevel);
  attributes.SetAttributeOption(object, 0);
  void* data = Host().LockObject(object);
  if (data == nullptr) return false;
  Host().MoveBytes(record.bytes, Host().GetObjectRecord(object), kSliceRecordSize);
  Host().UnlockObject(object);
  Host().RecalcObjectBounds(object, 0);
  return true;
}

void DeselectSlice(ObjectRef slice) {
  if (SliceRecord* record = GetSliceRecord(slice, true)) record->bytes[kFieldSelected] = 0;
}

}  // namespace

ObjectRef CreateSlice(const FixedRect& rect, SliceRecord& record, bool postUndo) {
  if (Span(rect.right, rect.left) < kMinimumSliceSize || Span(rect.bottom, rect.top) < kMinimumSliceSize) return -1;
  LayerRef previous = 0;
  const LayerRef layer = ActivateSliceLayer(&previous);
  if (layer == 0) return -1;
  record.setSliceNumber(NextSliceNumber());
  const ObjectRef object = Host().NewObject();
  bool made = false;
  if (object != -1) {
    const int32_t redraw = Services().document->SetRedrawEnabled(0);
    made = MakeSliceObject(object, rect, record);
    Services().document->SetRedrawEnabled(redraw);
    const ObjectPosition top{layer, 0, 0};
    made = made && ObjectsPages().PlaceObjectAt(&top, object) == 0;
  }
  if (made) {
    RefreshOverlappedSlices(object, 1, nullptr, true);
    AddRectToEdgeLists(rect);
    if (postUndo) PostSliceUndo(kUndoSliceCreated, object, record, &rect);
    RecordSliceCreation(rect);
  } else if (object != -1) {
    Host().DisposeObject(object);
  }
  if (previous != layer && previous > 0) ObjectsPages().SetCurrentLayer(previous);
  return made ? object : -1;
}

bool CreateSliceFromRecord(const FixedRect& rect, const SliceRecord* record, bool postUndo) {
  SliceRecord copy = record != nullptr ? *record : DefaultSliceRecord();
  return CreateSlice(rect, copy, postUndo) > 0;
}

MemBlock CollectSelectedSlices() {
  MemBlock all = ListSlices(0, false, 0);
  uint32_t kept = 0;
  for (uint32_t i = 0; i < SliceCount(all); ++i) {
    const ObjectRef slice = SliceAt(all, i);
    const SliceRecord* record = GetSliceRecord(slice, true);
    if (record != nullptr && record->bytes[kFieldSelected] != 0) {
      std::memcpy(static_cast<uint8_t*>(all) + 4 + 4 * kept++, &slice, 4);
    }
  }
  if (all != nullptr && kept == 0) {
    Host().FreeMemBlock(all);
    return nullptr;
  }
  if (all != nullptr) std::memcpy(all, &kept, 4);
  return all;
}

int32_t DeleteSlice(MemBlock list, bool noUndo) {
  const PageRef page = ObjectsPages().GetCurrentPage();
  MemBlock own = list == nullptr ? CollectSelectedSlices() : nullptr;
  MemBlock slices = list != nullptr ? list : own;
  const uint32_t count = SliceCount(slices);
  int32_t result = 0;
  if (count > 0 && (noUndo || BeginSliceChange())) {
    int32_t status = 0;
    for (uint32_t i = 0; i < count && status == 0; ++i) {
      const ObjectRef slice = SliceAt(slices, i);
      DeselectSlice(slice);
      ObjectPosition where{};
      if (ObjectsPages().FindObjectLayer(page, slice, &where) == 0) {
        status = -1;
        break;
      }
      RefreshOverlappedSlices(slice, 1, nullptr, noUndo);
      if (noUndo) {
        status = ObjectsPages().RemoveObjectAt(&where);
        if (status == 0) Services().object->DisposeObject(slice);
      } else {
        // The host's deletion keeps the object for its undo.
        status = ObjectsPages().DeleteObjectAt(&where);
      }
    }
    const bool closed = noUndo || EndSliceChange(status, count == 1 ? kMsgDeleteSlice : kMsgDeleteSlices);
    result = status == 0 && closed ? 1 : -1;
  }
  if (own != nullptr) Host().FreeMemBlock(own);
  return result;
}

int32_t DeleteOneSlice(ObjectRef slice, bool noUndo) {
  uint8_t block[8];
  const uint32_t one = 1;
  std::memcpy(block, &one, 4);
  std::memcpy(block + 4, &slice, 4);
  MemBlock list = nullptr;
  if (Host().NewMemBlock(&list, sizeof block) != 0 || list == nullptr) return -1;
  std::memcpy(list, block, sizeof block);
  const int32_t result = DeleteSlice(list, noUndo);
  Host().FreeMemBlock(list);
  return result;
}

uint32_t NextSliceNumber() {
  MemBlock slices = ListSlices(0, false, 0);
  uint32_t largest = 0;
  for (uint32_t i = 0; i < SliceCount(slices); ++i) {
    if (const SliceRecord* record = GetSliceRecord(SliceAt(slices, i), true))
      largest = std::max(largest, record->sliceNumber());
  }
  if (slices != nullptr) Host().FreeMemBlock(slices);
  return largest + 1;
}

bool ExchangeSliceNumbers(uint32_t a, uint32_t b, MemBlock list) {
  if (a == b) return false;
  MemBlock own = list == nullptr ? ListSlices(0, false, 0) : nullptr;
  MemBlock slices = list != nullptr ? list : own;
  SliceRecord* first = nullptr;
  SliceRecord* second = nullptr;
  for (uint32_t i = 0; i < SliceCount(slices) && (first == nullptr || second == nullptr); ++i) {
    SliceRecord* record = GetSliceRecord(SliceAt(slices, i), true);
    if (record == nullptr) continue;
    if (first == nullptr && record->sliceNumber() == a) {
      first = record;
    } else if (second == nullptr && record->sliceNumber() == b) {
      second = record;
    }
  }
  if (first != nullptr) first->setSliceNumber(b);
  if (first != nullptr && second != nullptr) second->setSliceNumber(a);
  if (own != nullptr) Host().FreeMemBlock(own);
  return first != nullptr;
}

bool SetSliceRecord(ObjectRef slice, const SliceRecord& record, SliceRecord* old) {
  const SliceRecord* current = GetSliceRecord(slice, true);
  if (current == nullptr) return false;
  if (old != nullptr) *old = *current;
  const uint32_t number = current->sliceNumber();
  if (record.sliceNumber() != number) ExchangeSliceNumbers(number, record.sliceNumber(), nullptr);
  return StoreSliceRecord(slice, record) == 0;
}

}  // namespace lm::webcutter
