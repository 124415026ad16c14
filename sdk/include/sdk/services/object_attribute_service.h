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
};

}  // namespace lm
