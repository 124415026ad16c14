// Chains a document file kept without the module's chain attachment (files
// written before chains carried one, or made by other writers) are given
// one when the document is read, so that their frames are repaired when
// one of them is deleted, as every chain the module made is.
#include "chain_open.h"

#include <set>

#include "chain_cut.h"
#include "flow_chain.h"
#include "flow_state.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_records.h"

namespace lm::flowwrap {
namespace {

bool HasStoredLinkFlag(ObjectRef object) {
  if (Host().GetObjectKind(object) != kTextObjectKind) return false;
  const auto* data = static_cast<const TextObjectData*>(Host().GetTextObjectData(object));
  return data != nullptr && (data->flags & kTextLinked) != 0;
}

void AttachChainsOnLayer(LayerRef layer, std::set<ObjectRef>& heads) {
  PageService& pages = *Services().page;
  const int32_t count = pages.GetObjectCount(layer);
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef object = pages.GetObjectByIndex(layer, i);
    // The stored flag word tells a frame of a chain without laying the text
    // out, as its information record would: only chains' frames go further.
    if (object <= 0 || !HasStoredLinkFlag(object) || StoredFrameLink(object) == nullptr) continue;
    const ObjectRef head = ChainHead(object);
    if (head <= 0 || !heads.insert(head).second) continue;
    if (FindTextAttachment(head, kChainAttachmentKey) == AttachmentRef(-1)) RebuildChainAttachment(head);
  }
}

}  // namespace

void AttachChainsOfDocument() {
  // Reading a file is no change of the user's: nothing of it is undone.
  ScopedValue<int16_t> unrecorded(ModuleHostGlobals->undoRecordingOff, 1);
  PageService& pages = *Services().page;
  std::set<ObjectRef> heads;
  const int32_t count = pages.GetPageCount();
  for (int32_t p = 1; p <= count; ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    const int32_t layers = pages.GetLayerCount(page);
    for (int32_t l = 1; l <= layers; ++l) AttachChainsOnLayer(pages.GetLayerByIndex(page, l), heads);
  }
}

int32_t DocumentOpenedListenerProc(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code != TM_NOTIFY_DOCUMENT_OPENED) return 0;
  AttachChainsOfDocument();
  return 0;
}

}  // namespace lm::flowwrap
