// Undo of layout changes (layout_change.h). A snapshot keeps, for some pages,
// their layer lists and attributes and, for some layers, their instances and
// attributes; a step holds the snapshots taken before and after a change.
#include "layout_change.h"

#include <algorithm>
#include <cstring>

#include "host/host.h"
#include "host/messages.h"
#include "host/undo.h"

namespace lm::host {

namespace {

// Layers taken off their last page are kept for the steps that did it.
Layer* AnyLayer(Documents& documents, LayerRef ref) {
  Layer* layer = documents.FindLayer(ref);
  return layer ? layer : documents.FindRemovedLayer(ref);
}

bool SameInstances(const std::vector<LayerInstance>& a, const std::vector<LayerInstance>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const LayerInstance& x, const LayerInstance& y) {
    return x.page == y.page && x.flags == y.flags;
  });
}

bool SamePage(const Page& a, const Page& b) {
  return a.ref == b.ref && a.layers == b.layers && a.name == b.name && a.master == b.master &&
         a.masterLink == b.masterLink && a.frameDuration == b.frameDuration &&
         std::memcmp(&a.transition, &b.transition, sizeof a.transition) == 0;
}

bool SameLayer(const Layer& a, const Layer& b) {
  return a.ref == b.ref && SameInstances(a.instances, b.instances) && a.name == b.name &&
         a.passwordHash == b.passwordHash && a.flags == b.flags &&
         std::memcmp(&a.color, &b.color, sizeof a.color) == 0 && a.removed == b.removed;
}

}  // namespace

// Copies of pages and of layers without their objects.
class LayoutSnapshot {
 public:
  LayoutSnapshot(Documents& documents, const std::vector<PageRef>& pages, const std::vector<LayerRef>& layers) {
    for (PageRef ref : pages) {
      if (const Page* page = documents.FindPage(ref); page && !Holds(pages_, ref)) pages_.push_back(*page);
    }
    for (LayerRef ref : layers) {
      const Layer* layer = AnyLayer(documents, ref);
      if (layer == nullptr || Holds(layers_, ref)) continue;
      Layer kept;
      kept.ref = layer->ref;
      kept.document = layer->document;
      kept.instances = layer->instances;
      kept.name = layer->name;
      kept.passwordHash = layer->passwordHash;
      kept.flags = layer->flags;
      kept.color = layer->color;
      kept.removed = layer->removed;
      layers_.push_back(std::move(kept));
    }
  }

  bool operator==(const LayoutSnapshot& other) const {
    return std::equal(pages_.begin(), pages_.end(), other.pages_.begin(), other.pages_.end(), SamePage) &&
           std::equal(layers_.begin(), layers_.end(), other.layers_.begin(), other.layers_.end(), SameLayer);
  }

  // Puts the kept states in place; pages and layers that are gone are passed over.
  void Apply(Documents& documents) const {
    for (const Page& kept : pages_) {
      Page* page = documents.FindPage(kept.ref);
      if (page == nullptr) continue;
      page->layers = kept.layers;
      page->name = kept.name;
      page->master = kept.master;
      page->masterLink = kept.masterLink;
      page->transition = kept.transition;
      page->frameDuration = kept.frameDuration;
    }
    for (const Layer& kept : layers_) {
      Layer* layer = AnyLayer(documents, kept.ref);
      if (layer == nullptr) continue;
      if (kept.removed && !layer->removed) documents.DeselectObjectsOf(*layer);
      layer->instances = kept.instances;
      layer->name = kept.name;
      layer->passwordHash = kept.passwordHash;
      layer->flags = kept.flags;
      layer->color = kept.color;
      layer->removed = kept.removed;
    }
    // The current layer must be one the current page holds.
    if (Document* document = documents.current()) {
      const Layer* current = documents.FindLayer(document->currentLayer);
      if (current == nullptr || current->InstanceOn(document->currentPage) == nullptr) {
        const Page* page = documents.FindPage(document->currentPage);
        document->currentLayer = page && !page->layers.empty() ? page->layers.back() : kNoRef;
      }
    }
  }

  std::vector<LayerRef> RemovedLayers() const {
    std::vector<LayerRef> out;
    for (const Layer& layer : layers_) {
      if (layer.removed) out.push_back(layer.ref);
    }
    return out;
  }

  DocumentRef document() const {
    if (!pages_.empty()) return pages_.front().document;
    return layers_.empty() ? kNoRef : layers_.front().document;
  }

 private:
  template <typename Record>
  static bool Holds(const std::vector<Record>& records, int32_t ref) {
    return std::any_of(records.begin(), records.end(), [ref](const Record& record) { return record.ref == ref; });
  }

  std::vector<Page> pages_;
  std::vector<Layer> layers_;
};

int32_t TakeLayerOffKept(Documents& documents, PageRef page, LayerRef ref) {
  Layer* layer = documents.FindLayer(ref);
  const int32_t status = documents.TakeLayerOff(page, ref);
  if (status == kResultOk && layer->instances.empty()) {
    documents.DeselectObjectsOf(*layer);
    layer->removed = true;
  }
  return status;
}

void AnnounceLayerStates(Host& host, const std::vector<LayerNotice>& notices) {
  Documents& documents = host.documents();
  for (const LayerNotice& notice : notices) {
    const Layer* layer = documents.FindLayer(notice.layer);
    if (layer == nullptr) continue;
    LayerStateNotice record{notice.page, notice.layer, (layer->FlagsOn(notice.page) & notice.bit) != 0 ? 1 : 0};
    host.messages().Broadcast(TM_NOTIFY_LAYER_STATE_CHANGED, &record);
  }
}

namespace {

class LayoutStep : public UndoState {
 public:
  LayoutStep(Documents& documents, std::unique_ptr<LayoutSnapshot> before, std::unique_ptr<LayoutSnapshot> after,
             std::vector<LayerNotice> notices)
      : alive_(documents.aliveToken()),
        before_(std::move(before)),
        after_(std::move(after)),
        notices_(std::move(notices)) {}
  ~LayoutStep() override {
    // A step the history never took: its change stays in effect.
    if (!discarded_) Discard(true);
  }

  void Undo() override { Put(*before_); }
  void Redo() override { Put(*after_); }

  void Discard(bool changeInEffect) override {
    discarded_ = true;
    if (alive_.expired() || !changeInEffect) return;
    // Every older step has left the history before this one, so nothing can
    // reach the objects of a layer this step took off its last page.
    Documents& documents = CurrentHost().documents();
    for (LayerRef ref : after_->RemovedLayers()) {
      if (documents.FindRemovedLayer(ref) != nullptr) documents.FreeLayer(ref);
    }
  }

 private:
  void Put(const LayoutSnapshot& state) {
    if (alive_.expired()) return;
    Host& host = CurrentHost();
    state.Apply(host.documents());
    AnnounceLayerStates(host, notices_);
    DocumentRef document = state.document();
    host.messages().Broadcast(TM_NOTIFY_DOCUMENT_CHANGED, &document);
  }

  std::weak_ptr<int> alive_;
  std::unique_ptr<LayoutSnapshot> before_, after_;
  std::vector<LayerNotice> notices_;
  bool discarded_ = false;
};

}  // namespace

LayoutChange::LayoutChange(Host& host, const std::vector<PageRef>& pages, const std::vector<LayerRef>& layers)
    : host_(host),
      pages_(pages),
      layers_(layers),
      before_(std::make_unique<LayoutSnapshot>(host.documents(), pages, layers)) {}

LayoutChange::~LayoutChange() = default;

void LayoutChange::Commit() {
  if (!before_) return;
  Documents& documents = host_.documents();
  auto after = std::make_unique<LayoutSnapshot>(documents, pages_, layers_);
  if (*after == *before_) {
    before_.reset();
    return;
  }
  host_.undo().AddState(std::make_unique<LayoutStep>(documents, std::move(before_), std::move(after), notices_));
  AnnounceLayerStates(host_, notices_);
}

}  // namespace lm::host
