// ObjectAttributeService ("QZX LM ObjectAttribute Suite"): the per-object
// switches a user toggles from the palettes — locked, not printed, hidden —
// named by small codes rather than by the header's flag bits, so a palette
// need not know where the host keeps them.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm {

enum ObjectAttributeFlag : int32_t {
  kAttributeLocked = 1,
  kAttributeNotPrinted = 4,
  kAttributeHidden = 8,
};

// The kind of attribute object that makes its object transparent: a
// rectangle over the object's bounds whose fill's grey levels are the
// object's opacity (white opaque, black clear).
inline constexpr int32_t kAttributeTransparency = 3;

struct ObjectAttributeService {
  // 1 when the switch is on for the object, 0 when it is off, the object
  // does not exist or the code names no switch.
  int32_t (*GetObjectFlag)(ObjectRef object, int32_t flag);
  // Turns the switch on (value nonzero) or off, as one undoable change.
  // 0 when done, -1 for no object or a code that names no switch.
  int32_t (*SetObjectFlag)(ObjectRef object, int32_t flag, int32_t value);

  // The attribute level and option a tool gives an object (a slice's level
  // is 64), kept with the object, its copies and its undo steps, and in the
  // document file. An object carries none until one of them is set; then
  // the other reads 0. The host's drawing does not use them.
  // 1 when the object carries them, else 0 (also for no object).
  int32_t (*HasAttributeLevel)(ObjectRef object);
  // The value, 0 when the object carries none.
  int32_t (*GetAttributeLevel)(ObjectRef object);
  int32_t (*GetAttributeOption)(ObjectRef object);
  // As one undoable change of a placed object; 0 when done, -1 for no object
  // or one the caller may not change.
  int32_t (*SetAttributeLevel)(ObjectRef object, int32_t level);
  int32_t (*SetAttributeOption)(ObjectRef object, int32_t option);
  // 0 when a new object may be made from the object's contents: it exists
  // and is neither locked nor hidden; else nonzero.
  int32_t (*TestObject)(ObjectRef object);

  // A further attribute value a tool gives an object, kept like the level.
  // 1 when the object carries one, else 0.
  int32_t (*HasAttributeExtra)(ObjectRef object);
  // The value, 0 when the object carries none.
  int32_t (*GetAttributeExtra)(ObjectRef object);
  // As one undoable change; 0 when done, -1 for no object.
  int32_t (*SetAttributeExtra)(ObjectRef object, int32_t extra);
  // `to` takes `from`'s level, option and extra (and carries none of those
  // `from` does not carry), as one undoable change; 0 when done, -1 when
  // either object is missing.
  int32_t (*CopyObjectAttributes)(ObjectRef from, ObjectRef to);

  // The transparency object an object carries (kAttributeTransparency),
  // kept with the object, its copies, its undo steps and the document file.
  // 1 and *kind when the object carries one, else 0 (kind untouched).
  int32_t (*HasObjectAttribute)(ObjectRef object, int32_t* kind);
  // 1 and *attribute its transparency object, 0 when it carries none. The
  // three words are reserved (0).
  int32_t (*GetAttributeObject)(ObjectRef object, ObjectRef* attribute, int32_t, int32_t, int32_t);
  // `attribute` (an object of the same document, on no layer and in no
  // group, not the object itself) becomes the
  // object's transparency object as one undoable change; a previous one is
  // given in *previous (when given) and stays unplaced. 0 when done, -1 for
  // no object, a placed or foreign attribute object, or one the caller may
  // not change.
  int32_t (*SetAttributeObject)(ObjectRef object, ObjectRef attribute, ObjectRef* previous, int32_t, int32_t, int32_t);
  // The object no longer carries an attribute object of `kind`, as one
  // undoable change; 0 when done (also when it carried none), -1 for no
  // object.
  int32_t (*RemoveObjectAttribute)(ObjectRef object, int32_t kind);
};

}  // namespace lm
