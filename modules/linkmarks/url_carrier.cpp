#include "url_carrier.h"

#include <cstring>

#include "linkmarks_ids.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"
#include "url_table.h"

namespace lm::linkmarks {
namespace {

bool IsCarrier(ObjectRef object) {
  return Host().GetObjectKind(object) == kObjectPlugin &&
         uint32_t(Host().GetObjectField(object, kFieldOwner)) == kOwner;
}

// The carrier's record when it holds one of the right size.
bool ReadRecord(ObjectRef carrier, ObjectUrlRecord& record) {
  if (Host().GetPluginObjectDataSize(carrier) < sizeof record) return false;
  Host().LockObject(carrier);
  const void* data = Host().GetObjectRecord(carrier);
  if (data != nullptr) std::memcpy(&record, data, sizeof record);
  Host().UnlockObject(carrier);
  return data != nullptr;
}

int32_t MakeCarrier(ObjectRef last, ObjectRef* made) {
  const HostProcs& host = Host();
  const ObjectRef carrier = host.NewObject();
  if (carrier == kNoObject || carrier == 0) return kResultOutOfMemory;
  int32_t e = host.MakeObjectOfKind(kObjectPlugin, carrier);
  if (e == 0) e = host.SetObjectField(carrier, int32_t(kOwner), kFieldOwner);
  // A new object may come placed on the current layer; a carrier lives on
  // no layer, only in its object's chain.
  if (e == 0) {
    PageService& pages = *ModuleHostGlobals->hostServices->page;
    const LayerRef layer = pages.GetCurrentLayer();
    ObjectPosition position{};
    int32_t index = 0;
    if (layer != kNoRef && pages.FindObjectIndex(layer, carrier, &index) != 0) {
      position.layer = layer;
      position.index = index;
      e = pages.RemoveObjectAt(&position);
    }
  }
  // The host's own answer: an object it may not change (a protected layer's)
  // refuses the link, which is no shortage of memory.
  if (e == 0) e = host.SetLinkedObject(last, carrier, kFieldLink);
  if (e == 0) {
    const FixedRect frame{0, 0, 10 << 16, 10 << 16};
    e = host.SetObjectFrame(carrier, &frame);
  }
  if (e == 0) {
    host.RecalcObjectBounds(carrier, 1);
    host.SetObjectField(carrier, int32_t(kOwner), kFieldOwner);
    host.SetObjectKind(carrier, kObjectPlugin);
  }
  if (e != 0) {
    if (host.GetLinkedObject(last, kFieldLink) == carrier) host.SetLinkedObject(last, kNoObject, kFieldLink);
    host.DisposeObject(carrier);
    return e;
  }
  *made = carrier;
  return 0;
}

}  // namespace

ObjectRef FindUrlCarrier(ObjectRef object, ObjectRef* last) {
  ObjectRef at = object;
  // Chains are short; the bound keeps a looped chain from hanging the walk.
  for (int guard = 0; at != kNoObject && guard < 4096; ++guard) {
    if (last != nullptr) *last = at;
    if (IsCarrier(at)) return at;
    at = Host().GetLinkedObject(at, kFieldLink);
  }
  return kNoObject;
}

int32_t AttachUrlCarrier(ObjectRef object, int32_t number) {
  ObjectRef last = object;
  ObjectRef carrier = FindUrlCarrier(object, &last);
  if (carrier == kNoObject) {
    if (int32_t e = MakeCarrier(last, &carrier)) return e;
  }
  const ObjectUrlRecord record{kCarrierTag, number};
  return Host().SetObjectData(carrier, &record, sizeof record);
}

int32_t GetCarrierUrlIndex(ObjectRef object) {
  const ObjectRef carrier = FindUrlCarrier(object, nullptr);
  ObjectUrlRecord record{};
  if (carrier == kNoObject || !ReadRecord(carrier, record) || record.tag != kCarrierTag) return 0;
  return record.number;
}

void SwapCarrierData(ObjectRef object) {
  const ObjectRef carrier = FindUrlCarrier(object, nullptr);
  if (carrier == kNoObject || Host().GetPluginObjectDataSize(carrier) < sizeof(ObjectUrlRecord)) return;
  auto* words = static_cast<uint32_t*>(Host().LockObject(carrier));
  if (words == nullptr) words = static_cast<uint32_t*>(Host().GetObjectRecord(carrier));
  if (words != nullptr) {
    Host().SwapLong(&words[0]);
    Host().SwapLong(&words[1]);
  }
  Host().UnlockObject(carrier);
}

int32_t UndoAddUrlReference(UndoRecord*, int32_t code, void* data) {
  // An undo record's data is what this module posted with it: here the URL's number.
  const int32_t number = *static_cast<int32_t*>(data);
  if (code == kUndoCodeUndo) DropReference(number);
  if (code == kUndoCodeRedo) AddReference(number);
  return 0;
}

int32_t UndoReleaseUrlReference(UndoRecord*, int32_t code, void* data) {
  // An undo record's data is what this module posted with it: here the URL's number.
  const int32_t number = *static_cast<int32_t*>(data);
  if (code == kUndoCodeUndo) AddReference(number);
  if (code == kUndoCodeRedo) DropReference(number);
  if (code == kUndoCodeDiscardedDone) PurgeIfUnreferenced(number);
  return 0;
}

int32_t UndoNewUrlEntry(UndoRecord*, int32_t code, void* data) {
  // An undo record's data is what this module posted with it: here the URL's number.
  if (code == kUndoCodeDiscardedUndone) PurgeIfUnreferenced(*static_cast<int32_t*>(data));
  return 0;
}

int32_t UndoSetUrlText(UndoRecord*, int32_t code, void* data) {
  if (code != kUndoCodeUndo && code != kUndoCodeRedo) return 0;
  // An undo record's data is what this module posted with it.
  auto& change = *static_cast<UrlTextUndo*>(data);
  UrlEntry* entry = UsedEntry(CurrentUrlTable(), change.number);
  if (entry == nullptr || change.savedText == nullptr) return 0;
  std::swap(entry->text, change.savedText);
  return 0;
}

int32_t UndoSetObjectUrlIndex(UndoRecord*, int32_t code, void* data) {
  if (code != kUndoCodeUndo && code != kUndoCodeRedo) return 0;
  // An undo record's data is what this module posted with it.
  auto& change = *static_cast<ObjectUrlUndo*>(data);
  const int32_t current = GetCarrierUrlIndex(change.object);
  if (AttachUrlCarrier(change.object, change.number) == 0) change.number = current;
  return 0;
}

}  // namespace lm::linkmarks
