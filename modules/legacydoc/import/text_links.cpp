// Linking the text frames of an import: every text object that starts a
// link gets a text-flow attachment ('TexU') holding the frames its chain
// reaches, backwards first and then forwards, and the first frame names the
// last one. A chain that comes back to a frame it passed is followed once.
#include "import/text_links.h"

#include <set>
#include <vector>

#include "import/import_state.h"
#include "sdk/host_services.h"
#include "sdk/services/page_service.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_tool_messages.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kTextFlowEvents = 0x6000100;

// The frame before (`forward` false) or after the text object in its story; 0 for none.
ObjectRef LinkedFrame(ObjectRef object, bool forward) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.shapeBlock == nullptr) return 0;
  const TextLinkData* link = Host().GetTextLinkData(const_cast<void*>(info.shapeBlock));
  if (link == nullptr) return 0;
  return forward ? link->next : link->previous;
}

bool LinkChain(ObjectRef first, LayerRef layer) {
  PageService& pages = *Services().page;
  pages.SetCurrentLayer(layer);
  const AttachmentRef attachment = Host().NewAttachment(1, &first, kTextFlowTool, kTextFlowEvents, nullptr, 1);
  if (attachment == -1) return false;
  Host().SetObjectField(first, int32_t(kTextFlowTool), kFieldOwner);
  std::set<ObjectRef> seen{first};
  ObjectRef last = first;
  for (const bool forward : {false, true}) {
    for (ObjectRef at = LinkedFrame(first, forward); at > 0 && seen.insert(at).second; at = LinkedFrame(at, forward)) {
      Host().AddAttachmentMembers(attachment, 1, &at);
      Host().SetObjectField(at, int32_t(kTextFlowTool), kFieldOwner);
      if (forward) last = at;
    }
  }
  if (last != first) {
    Host().SetLinkedObject(first, last, kFieldLink);
    Host().GetObjectStackPosition(last);
  }
  return true;
}

}  // namespace

bool LinkTextFrames() {
  PageService& pages = *Services().page;
  const LayerRef current = pages.GetCurrentLayer();
  bool ok = true;
  for (const auto& [object, layer] : Import().textLinks) {
    if (!LinkChain(object, layer)) {
      ok = false;
      break;
    }
  }
  pages.SetCurrentLayer(current);
  return ok;
}

}  // namespace lm::legacydoc
