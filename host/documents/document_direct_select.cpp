// Whether the current selection was made inside a group: a member selected
// by itself, which operations on whole objects must not take apart.
#include "host/documents.h"
#include "host/host.h"
#include "sdk/host_procs.h"

namespace lm::host {
namespace {

int32_t IsDirectSelectActive() {
  const Document* document = Docs().current();
  if (document == nullptr) return 0;
  for (const ObjectRef ref : document->selection) {
    const DrawingObject* object = Docs().FindObject(ref);
    if (object != nullptr && object->parent != kNoObject) return 1;
  }
  return 0;
}

}  // namespace

void InstallDirectSelectProcs(HostProcs& procs) { procs.IsDirectSelectActive = &IsDirectSelectActive; }

}  // namespace lm::host
