// What a palette tells the host around its removals of pages, layers and
// objects: before a page or a layer goes, the objects on it leave the
// selection, so that no later command acts on what is no longer shown;
// after objects went, the document is changed and its listeners hear of it.
#include "document_ops.h"
#include "page_service_parts.h"

namespace lm::host {
namespace {

void PrepareLayerRemoval(LayerRef ref, int32_t) {
  if (const Layer* layer = Docs().FindLayer(ref)) Docs().DeselectObjectsOf(*layer);
}

void PreparePageRemoval(PageRef ref, int32_t flags) {
  const Page* page = Docs().FindPage(ref);
  if (page == nullptr) return;
  for (LayerRef layer : std::vector<LayerRef>(page->layers)) PrepareLayerRemoval(layer, flags);
}

void NoteObjectsDeleted(int32_t) {
  Document* document = Docs().current();
  if (document == nullptr) return;
  document->changed = true;
  DocumentRef ref = document->ref;
  Docs().Broadcast(TM_NOTIFY_DOCUMENT_CHANGED, &ref);
}

}  // namespace

void InstallRemovalProcs(HostProcs& procs) {
  procs.PreparePageRemoval = &PreparePageRemoval;
  procs.PrepareLayerRemoval = &PrepareLayerRemoval;
  procs.NoteObjectsDeleted = &NoteObjectsDeleted;
}

}  // namespace lm::host
