// The text utilities keep the chains of linked text frames. Copies of
// frames put on other layers (copies dropped on layers, a copied layer)
// still name the frames they were copied from, so the host asks the owner
// of the chains to check them and give the copies chains of their own. A
// duplicate beside its original keeps naming the chain until it is edited.
#include "host/object_commands.h"

#include "document_services.h"
#include "host/host.h"
#include "sdk/text_tool_messages.h"

namespace lm::host {

void AskForChainCheck(uint32_t code, int32_t firstLayer) {
  Tools& tools = CurrentHost().tools();
  const int16_t owner = tools.Find(kTextFlowTool);
  if (owner >= 0) tools.Send(owner, code, reinterpret_cast<void*>(uintptr_t(firstLayer)));
}

bool HoldsText(const std::vector<ObjectRef>& objects) {
  for (ObjectRef ref : objects) {
    const DrawingObject* object = Docs().FindObject(ref);
    if (object == nullptr) continue;
    if (object->kind() == kObjectText || HoldsText(object->members)) return true;
  }
  return false;
}

}  // namespace lm::host
