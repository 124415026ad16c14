// PageService: layers that a tool makes for its own objects (the image
// slicer's slice layer is one): master layers, disposal and protection; and
// the placing of several objects at one position.
#include "document_services.h"
#include "layout_change.h"
#include "page_service_parts.h"

namespace lm::host {
namespace {

// The document's master page: the current page when it is one, else the first.
PageRef MasterPage(const Document& document) {
  if (const Page* current = Docs().FindPage(document.currentPage); current && current->master != 0) {
    return current->ref;
  }
  for (PageRef ref : document.pages) {
    if (Docs().FindPage(ref)->master != 0) return ref;
  }
  return kNoRef;
}

int32_t AddMasterLayer(LayerRef layer, int32_t position) {
  Document* document = Docs().current();
  const PageRef master = document ? MasterPage(*document) : kNoRef;
  if (master == kNoRef) return kResultRefused;
  LayoutChange change(CurrentHost(), {master}, {layer});
  const int32_t status = Docs().AddLayerToPage(master, layer, position);
  if (status == kResultOk) change.Commit();
  return status;
}

// Takes it off every page that holds it; the last takes it and its objects
// away. This is no undo step, so steps that may reach its objects go too.
int32_t DisposeLayer(LayerRef ref) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || !Docs().MayEditLayer(*layer)) return kResultRefused;
  if (!layer->objects.empty()) CurrentHost().undo().Clear();
  if (layer->instances.empty()) {
    Docs().FreeLayer(ref);
    return kResultOk;
  }
  std::vector<PageRef> pages;
  for (const LayerInstance& instance : layer->instances) pages.push_back(instance.page);
  for (PageRef page : pages) Docs().RemoveLayer(page, ref);
  return kResultOk;
}

int32_t SetLayerProtected(LayerRef ref, int32_t on) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || !Docs().MayEditLayer(*layer)) return kResultRefused;
  if (on != 0) {
    layer->flags |= kLayerProtected;
    layer->protector = CurrentHost().tools().callerCode();
  } else {
    layer->flags &= ~kLayerProtected;
    layer->protector = 0;
  }
  return kResultOk;
}

int32_t InsertObjectsAt(const ObjectPosition* position, const ObjectRef* objects, int32_t count) {
  if (position == nullptr || count < 0 || (count > 0 && objects == nullptr) ||
      !ModuleBlockHolds(objects, uint64_t(count) * sizeof(ObjectRef))) {
    return kResultRefused;
  }
  const std::vector<ObjectRef> list(objects, objects + count);
  Layer* layer = Docs().FindLayer(position->layer);
  if (layer == nullptr) return kResultRefused;
  for (ObjectRef ref : list) {
    const DrawingObject* object = Docs().FindObject(ref);
    if (object == nullptr || object->placed()) return kResultRefused;
  }
  ObjectChange step(CurrentHost(), list);
  int32_t index = position->index <= 0 ? int32_t(layer->objects.size()) + 1 : position->index;
  for (ObjectRef ref : list) {
    const int32_t status = Docs().Place(ref, layer->ref, index++);
    if (status != kResultOk) {
      // None placed: the ones that were go back off the layer.
      for (ObjectRef placed : list) {
        if (DrawingObject* object = Docs().FindObject(placed); object && object->layer == layer->ref) {
          Docs().Unplace(*object);
        }
      }
      return status;
    }
    Docs().RecalcBounds(*Docs().FindObject(ref));
  }
  step.Commit();
  return kResultOk;
}

}  // namespace

void FillToolLayerOperations(PageService& table) {
  table.AddMasterLayer = &AddMasterLayer;
  table.DisposeLayer = &DisposeLayer;
  table.SetLayerProtected = &SetLayerProtected;
  table.InsertObjectsAt = &InsertObjectsAt;
}

}  // namespace lm::host
