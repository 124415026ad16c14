// GuideService: grid and guide layers made empty on a page, each one
// undoable step of the open group.
#include "document_services.h"
#include "guide_store_objects.h"
#include "host/host.h"
#include "layout_change.h"
#include "sdk/services/guide_service.h"

namespace lm::host {
namespace {

int32_t AddKindLayer(PageRef pageRef, int32_t position, uint32_t flags, const char* name, LayerRef* out) {
  if (out == nullptr) return kResultRefused;
  *out = kNoRef;
  const Page* page = Docs().FindPage(pageRef);
  Document* document = page != nullptr ? Docs().FindDocument(page->document) : nullptr;
  if (document == nullptr) return kResultRefused;
  const LayerRef ref = Docs().NewLayer(*document, name);
  Docs().FindLayer(ref)->flags = flags;
  LayoutChange change(CurrentHost(), {pageRef}, {ref});
  if (Docs().AddLayerToPage(pageRef, ref, position <= 0 ? 1 : position) != kResultOk) {
    Docs().FreeLayer(ref);
    return kResultRefused;
  }
  document->changed = true;
  change.Commit();
  *out = ref;
  return kResultOk;
}

int32_t AddGridLayer(PageRef page, int32_t position, LayerRef* layer) {
  return AddKindLayer(page, position, kLayerVisible | kLayerPrintable | kLayerRestricted, "Grid", layer);
}

int32_t AddGuideLayer(PageRef page, int32_t position, LayerRef* layer) {
  return AddKindLayer(page, position, kLayerVisible | kLayerSpecial, "Guides", layer);
}

}  // namespace

void FillKindLayerOperations(GuideService& table) {
  table.AddGridLayer = &AddGridLayer;
  table.AddGuideLayer = &AddGuideLayer;
}

}  // namespace lm::host
