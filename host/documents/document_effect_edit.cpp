// The edit of an effect object goes to the module that owns its effect, as
// the edit of a plug-in object goes to the object's owner.
#include <algorithm>

#include "host/effects.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/byte_order.h"
#include "sdk/procs/documents_types.h"

namespace lm::host {

int32_t SendEditToEffectOwner(Host& host, const DrawingObject& object) {
  if (!IsEffectDrawn(object)) return -1;
  const auto record =
      std::ranges::find_if(object.extras().tagged, [](const TaggedBlock& b) { return b.tag == FourCC("Efct"); });
  if (record == object.extras().tagged.end() || record->bytes.size() < 4) return -1;
  const int16_t owner = host.tools().Find(LoadLE32(record->bytes.data()));
  if (owner < 0) return -1;
  EditObjectRecord edit{};
  edit.object = object.ref;
  return host.tools().Send(owner, TM_EDIT_OBJECT, &edit);
}

}  // namespace lm::host
