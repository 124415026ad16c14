// Layers a tool makes for its own objects (the image slicer's slice layer is
// one): master layers, disposal, names, protection, undoable lock and print
// states; and the placing of several objects at one position.
#include "document_layer_ops.h"

#include "document_ops.h"
#include "document_services.h"

namespace lm::host {
namespace {

Document* Current() { return Docs().current(); }

// The state of one layer's flags, swapped on undo and redo.
class LayerFlagsState : public UndoState {
 public:
  LayerFlagsState(LayerRef layer, uint32_t flags) : layer_(layer), flags_(flags) {}
  void Undo() override { Swap(); }
  void Redo() override { Swap(); }
  void Discard(bool) override {}

 private:
  void Swap() {
    if (Layer* layer = Docs().FindLayer(layer_)) std::swap(layer->flags, flags_);
  }
  LayerRef layer_;
  uint32_t flags_;
};

int32_t ChangeFlag(Layer& layer, uint32_t flag, bool on) {
  if (!Docs().MayEditLayer(layer)) return kResultRefused;
  const uint32_t flags = on ? (layer.flags | flag) : (layer.flags & ~flag);
  if (flags == layer.flags) return kResultOk;
  CurrentHost().undo().AddState(std::make_unique<LayerFlagsState>(layer.ref, layer.flags));
  layer.flags = flags;
  return kResultOk;
}

}  // namespace

int32_t AddMasterLayer(LayerRef layer, int32_t position) {
  Document* document = Current();
  if (document == nullptr) return kResultRefused;
  PageRef master = kNoRef;
  if (const Page* current = Docs().FindPage(document->currentPage); current && current->master != 0) {
    master = current->ref;
  }
  for (size_t i = 0; master == kNoRef && i < document->pages.size(); ++i) {
    if (Docs().FindPage(document->pages[i])->master != 0) master = document->pages[i];
  }
  if (master == kNoRef) return kResultRefused;
  return Docs().AddLayerToPage(master, layer, position);
}

int32_t DisposeLayer(LayerRef ref) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || !Docs().MayEditLayer(*layer)) return kResultRefused;
  if (layer->page != kNoRef) return Docs().RemoveLayer(layer->page, ref);
  return Docs().DisposeUnplacedLayer(ref);
}

int32_t SetLayerInfo(LayerRef ref, const char* name) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || !Docs().MayEditLayer(*layer)) return kResultRefused;
  layer->name = BoundedText(name, kLayerNameSize);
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

int32_t ChangeLayerLocked(LayerRef ref, int32_t on) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr) return kResultRefused;
  const bool was = (layer->flags & kLayerLocked) != 0;
  const int32_t status = ChangeFlag(*layer, kLayerLocked, on != 0);
  if (status == kResultOk && was != (on != 0)) {
    LayerLockRecord record{0, ref, on != 0 ? 1 : 0};
    Docs().Broadcast(TM_NOTIFY_LAYER_LOCK_CHANGED, &record);
  }
  return status;
}

int32_t ChangeLayerPrintable(PageRef page, LayerRef ref, int32_t on) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || (page != 0 && page != kNoRef && layer->page != page)) return kResultRefused;
  return ChangeFlag(*layer, kLayerPrintable, on != 0);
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

}  // namespace lm::host
