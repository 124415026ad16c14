// URL carriers: hidden plug-in objects of this module hung at the end of a
// drawing object's link chain (link 128), holding the object's URL entry
// number. Many objects can share one URL text that way.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/undo_types.h"

namespace lm::linkmarks {

// The carrier of the object's chain (the object itself when it is one), or -1
// with `*last` the chain's last member.
ObjectRef FindUrlCarrier(ObjectRef object, ObjectRef* last);
// Gives the object a carrier holding `number`, making one when missing;
// 0, -1 or -108. Reference counts are the caller's.
int32_t AttachUrlCarrier(ObjectRef object, int32_t number);
// The carrier's number; 0 without a carrier or without the record's tag.
int32_t GetCarrierUrlIndex(ObjectRef object);
// Reverses the byte order of both words of the carrier's record.
void SwapCarrierData(ObjectRef object);

// Undo procedures of the URL changes; each record's data is the change's.
int32_t UndoAddUrlReference(UndoRecord* record, int32_t code, void* data);
int32_t UndoReleaseUrlReference(UndoRecord* record, int32_t code, void* data);
int32_t UndoNewUrlEntry(UndoRecord* record, int32_t code, void* data);
int32_t UndoSetUrlText(UndoRecord* record, int32_t code, void* data);
int32_t UndoSetObjectUrlIndex(UndoRecord* record, int32_t code, void* data);

struct UrlTextUndo {
  int32_t number;
  void* savedText;  // a memory block
};
struct ObjectUrlUndo {
  ObjectRef object;
  int32_t number;
};

}  // namespace lm::linkmarks
