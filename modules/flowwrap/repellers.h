// Repelling objects: the selected objects made to keep text clear of them,
// each step undoable, and the texts laid out around them again.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "wrap_records.h"

namespace lm::flowwrap {

// The object's related repel attachment, the object in the document's
// repel set; `saved` (when given) becomes its record. -1 when refused.
AttachmentRef MakeRepeller(ObjectRef object, const RepelRecord* saved);
class RefList;

// The object leaves the repel set and its repel record goes (or, with
// `detached`, its related attachment joins that list for the caller to
// dispose of); the texts around it are laid out again.
int32_t DropRepeller(ObjectRef object, RefList* detached = nullptr);
// The texts kept clear of the object, or wrapped around it, are laid out
// again.
void UpdateTextAround(ObjectRef object);
// Every object of `object` (1: the selection; a group: its members) made
// repelling, each an undo record; objects that repel already keep their
// stand-offs. Stops at the first failure, which it answers.
int32_t MakeRepellers(ObjectRef object);
// An undo record that takes the object's repelling back (state 1: it was
// made repelling) or gives it back with its stand-offs (state 0: it is
// about to stop).
int32_t RecordRepelUndo(ObjectRef object, int16_t state);

}  // namespace lm::flowwrap
