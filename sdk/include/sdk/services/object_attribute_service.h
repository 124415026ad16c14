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
  // 0 when a new object may be made from the object's contents: it exists
  // and is neither locked nor hidden; else nonzero.
  int32_t (*TestObject)(ObjectRef object);
};

}  // namespace lm
