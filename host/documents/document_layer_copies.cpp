// PageService: copies of layers. A copy is a new layer with copies of the
// layer's objects and its states, on no page until it is placed; finishing
// a copy frees it when it was never placed, so that no layer is left
// belonging to no page.
#include "document_services.h"
#include "host/object_commands.h"
#include "page_service_parts.h"
#include "sdk/services/page_service.h"
#include "sdk/text_tool_messages.h"

namespace lm::host {
namespace {

int32_t CopyLayer(LayerRef ref, LayerRef* copy) {
  if (copy == nullptr) return kResultRefused;
  *copy = kNoRef;
  const Layer* layer = Docs().FindLayer(ref);
  Document* document = layer ? Docs().FindDocument(layer->document) : nullptr;
  if (document == nullptr) return kResultRefused;
  const LayerRef made = Docs().NewLayer(*document, layer->name);
  Layer* target = Docs().FindLayer(made);
  // A copy shares nothing and belongs to no tool.
  target->flags = layer->flags & ~(kLayerShared | kLayerProtected);
  target->color = layer->color;
  target->passwordHash = layer->passwordHash;
  // The copies go onto the new layer directly: placing asks for a layer
  // on a page, and this one is on none until its caller places it.
  const std::vector<ObjectRef> objects = layer->objects;
  for (ObjectRef object : objects) {
    const ObjectRef duplicate = CurrentHost().procs().DuplicateObject(object);
    DrawingObject* placed = duplicate != kNoObject ? Docs().FindObject(duplicate) : nullptr;
    if (placed == nullptr) {
      Docs().FreeLayer(made);
      return kResultRefused;
    }
    target = Docs().FindLayer(made);
    target->objects.push_back(duplicate);
    placed->layer = made;
  }
  *copy = made;
  return kResultOk;
}

// The place of `layer` among all layers of the current document, counted
// from 1 over its pages in order; 0 when it is on none of them.
int32_t DocumentLayerIndex(LayerRef layer) {
  const PageService& pages = *CurrentHost().services().page;
  int32_t index = 0;
  for (int32_t p = 1, count = pages.GetPageCount(); p <= count; ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    for (int32_t l = 1, layers = pages.GetLayerCount(page); l <= layers; ++l) {
      ++index;
      if (pages.GetLayerByIndex(page, l) == layer) return index;
    }
  }
  return 0;
}

// A copy that reached a page holds copies of text frames that still name
// the source layer's chains: the chains are checked from the copy on.
int32_t FinishLayerCopy(LayerRef ref) {
  const Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr) return kResultRefused;
  if (layer->instances.empty()) {
    Docs().FreeLayer(ref);
  } else if (const int32_t index = DocumentLayerIndex(ref); index > 0 && HoldsText(layer->objects)) {
    AskForChainCheck(TM_CHECK_TEXT_CHAINS_FROM, index);
  }
  return kResultOk;
}

}  // namespace

void FillLayerCopyOperations(PageService& table) {
  table.CopyLayer = &CopyLayer;
  table.FinishLayerCopy = &FinishLayerCopy;
}

}  // namespace lm::host
