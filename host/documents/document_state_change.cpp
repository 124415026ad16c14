// A bracket around a change of objects' state: a nested undo group known by
// a token, so that a caller closes the group it opened and no other.
#include "host/documents.h"
#include "host/host.h"
#include "host/undo.h"

namespace lm::host {
namespace {

int32_t BeginStateChange(int32_t /*flags*/) {
  Undo& undo = CurrentHost().undo();
  if (undo.BeginGroup() != kResultOk) return 0;
  return int32_t(undo.GroupDepth());
}

int32_t EndStateChange(int32_t token, int32_t status, int32_t markChanged) {
  Undo& undo = CurrentHost().undo();
  if (token <= 0 || size_t(token) != undo.GroupDepth()) return kResultRefused;
  const int32_t result = undo.EndGroup(status);
  if (result == kResultOk && markChanged != 0) {
    if (Document* document = CurrentHost().documents().current()) document->changed = true;
  }
  return result;
}

}  // namespace

void InstallStateChangeProcs(HostProcs& procs) {
  procs.BeginStateChange = &BeginStateChange;
  procs.EndStateChange = &EndStateChange;
}

}  // namespace lm::host
