// The text utilities keep the chains of linked text frames. Copies of
// frames (duplicates, copies dropped on layers, a copied layer) still name
// the frames they were copied from, so the host asks the owner of the chains
// to check them and give the copies chains of their own. A document read
// from a file may hold a frame that names a neighbour which does not name it
// back (a file written by hand or by another program): the owner is asked to
// repair the chains of each such frame once the document is open.
#include "host/object_commands.h"

#include "document_services.h"
#include "host/host.h"
#include "host/text_layout.h"
#include "sdk/text_tool_messages.h"

namespace lm::host {

void AskForChainCheck(uint32_t code, int32_t firstLayer) {
  Tools& tools = CurrentHost().tools();
  const int16_t owner = tools.Find(kTextFlowTool);
  if (owner >= 0) tools.Send(owner, code, reinterpret_cast<void*>(uintptr_t(firstLayer)));
}

namespace {

// The neighbour `side` of a linked frame names it back, or there is none.
bool NamedBack(ObjectRef frame, ObjectRef neighbour, bool next) {
  if (neighbour <= 0) return true;
  const DrawingObject* object = Docs().FindObject(neighbour);
  const std::optional<TextLinkData> link =
      object != nullptr && object->kind() == kObjectText ? StoredLinkOf(object->extras().text) : std::nullopt;
  return link && (next ? link->previous : link->next) == frame;
}

bool LinkedOneSided(ObjectRef ref) {
  const DrawingObject* object = Docs().FindObject(ref);
  if (object == nullptr || object->kind() != kObjectText) return false;
  const std::optional<TextLinkData> link = StoredLinkOf(object->extras().text);
  return link && (!NamedBack(ref, link->next, true) || !NamedBack(ref, link->previous, false));
}

void CollectFrames(ObjectRef ref, std::vector<ObjectRef>& frames) {
  const DrawingObject* object = Docs().FindObject(ref);
  if (object == nullptr) return;
  if (object->kind() == kObjectText) frames.push_back(ref);
  for (ObjectRef member : object->members) CollectFrames(member, frames);
}

}  // namespace

void AskForOneSidedLinkRepairs(const Document& document) {
  Tools& tools = CurrentHost().tools();
  const int16_t owner = tools.Find(kTextFlowTool);
  if (owner < 0) return;
  std::vector<ObjectRef> frames;
  Docs().ForEachLayerObject(document, [&](ObjectRef ref) { CollectFrames(ref, frames); });
  // A repair may set right the other frames of the same chain: each is
  // looked at again when its turn comes.
  for (ObjectRef frame : frames) {
    if (LinkedOneSided(frame))
      tools.Send(owner, TM_OBJECT_NOTIFY, reinterpret_cast<void*>(intptr_t(kObjectNotifyRepairChains)),
                 uintptr_t(frame));
  }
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
