// The document registry: documents, pages, layers and the lookups every
// document operation starts from.
#include "host/documents.h"

#include "document_attachment_mask.h"
#include "document_events.h"

#include <algorithm>
#include <cstring>

#include "host/effects.h"
#include "host/host.h"
#include "host/keyed_blocks.h"
#include "host/messages.h"
#include "host/object_commands.h"
#include "host/repel.h"
#include "host/stroke_styles.h"
#include "host/tools.h"
#include "host/undo.h"

namespace lm::host {

namespace {

template <typename Map>
auto* Lookup(Map& map, int32_t ref) {
  auto it = map.find(ref);
  return it == map.end() ? nullptr : it->second.get();
}

DocumentSetup DefaultSetup(int32_t kind) {
  DocumentSetup setup{};
  // Paper is white unless the document says otherwise.
  setup.color = ColorRecord{0, {}, 65535, {65535, 65535, 65535, 0}, FourCC("rgb ")};
  setup.units = kUnitsPoints;
  setup.pageWidth = kDefaultPageWidth;
  setup.pageHeight = kDefaultPageHeight;
  setup.layoutType = kind == kDocumentPresentation ? kLayoutSlides : kLayoutSheets;
  return setup;
}

}  // namespace

Documents::Documents(Host& host) : host_(host), attachments_(std::make_unique<Attachments>(host)) {
  InstallDocumentProcs(host.procs());
  PublishDocumentPropertiesSuite(host);
  PublishLinkTableSuite(host);
  PublishAttachmentMaskSuite(host);
  PublishObjectStyleSuite(host);
  PublishEffectRecordSuite(host);
  PublishStrokeStyleSuite(host);
  InstallAttachmentProcs(host.procs());
  InstallHitProcs(host.procs());
  InstallRepelProcs(host.procs());
  InstallObjectProcs(host.procs());
  InstallStateChangeProcs(host.procs());
  InstallClippingPathProcs(host.procs());
  InstallDocumentFileTableProcs(host.procs());
  InstallInkProcs(host.procs());
  InstallMacroProcs(host.procs());
  InstallPictureObjectProcs(host.procs());
  InstallImportObjectProcs(host.procs());
  InstallObjectMarkProcs(host.procs());
  InstallDirectSelectProcs(host.procs());
  InstallDocumentServices(host.services());
  InstallScaleUnitServices(host.services());
  InstallDocumentSettings(host);
  InstallObjectStyleSection();
  // Last: it follows the ink setters the other tables put in.
  FollowInkSetters(host.procs());
  host.undo().SetStateSaver([this](int16_t /*kind*/, ObjectList* list) -> std::unique_ptr<UndoState> {
    std::vector<ObjectRef> refs;
    if (list == nullptr) {
      refs = Targets(kSelectionObject);
    } else if (FindList(list) != nullptr) {
      refs = list->items;
    }
    if (refs.empty()) return nullptr;
    return MakeObjectUndoState(host_, refs);
  });
}

Documents::~Documents() {
  // Modules change macro records in place; the set is stored once more.
  if (applicationMacros_) StoreApplicationMacros();
  host_.keyedBlocks().SetActiveDocument(nullptr);
  host_.undo().SetStateSaver(nullptr);
  alive_.reset();
}

int32_t Documents::NextRef() { return nextRef_++; }

bool Documents::MayEditLayer(const Layer& layer) {
  if (!(layer.flags & kLayerProtected) || layer.protector == 0) return true;
  const uint32_t caller = host_.tools().callerCode();
  return caller == 0 || caller == layer.protector;
}

bool Documents::MayEdit(const DrawingObject& object) {
  const Layer* layer = LayerOf(object);
  return layer == nullptr || MayEditLayer(*layer);
}

Document* Documents::FindDocument(DocumentRef ref) { return Lookup(documents_, ref); }
Page* Documents::FindPage(PageRef ref) { return Lookup(pages_, ref); }
Layer* Documents::FindLayer(LayerRef ref) {
  Layer* layer = Lookup(layers_, ref);
  return layer && !layer->removed ? layer : nullptr;
}
Layer* Documents::FindRemovedLayer(LayerRef ref) {
  Layer* layer = Lookup(layers_, ref);
  return layer && layer->removed ? layer : nullptr;
}
DrawingObject* Documents::FindObject(ObjectRef ref) { return Lookup(objects_, ref); }
Ink* Documents::FindInk(InkRef ref) { return Lookup(inks_, ref); }
Stroke* Documents::FindStroke(StrokeRef ref) { return Lookup(strokes_, ref); }

std::vector<const Stroke*> Documents::StrokesOf(const Document& document) const {
  std::vector<const Stroke*> out;
  for (const auto& [ref, stroke] : strokes_)
    if (stroke->document == document.ref) out.push_back(stroke.get());
  std::sort(out.begin(), out.end(), [](const Stroke* a, const Stroke* b) { return a->ref < b->ref; });
  return out;
}

ObjectList* Documents::FindList(ObjectList* list) {
  auto it = lists_.find(list);
  return it == lists_.end() ? nullptr : list;
}

std::vector<ObjectRef> Documents::Targets(ObjectRef object) {
  if (object == kSelectionObject) {
    Document* document = current();
    return document ? document->selection : std::vector<ObjectRef>{};
  }
  if (FindObject(object) == nullptr) return {};
  return {object};
}

DrawingObject* Documents::Single(ObjectRef object) {
  if (object != kSelectionObject) return FindObject(object);
  Document* document = current();
  if (document == nullptr || document->selection.size() != 1) return nullptr;
  return FindObject(document->selection.front());
}

// --- documents

DocumentRef Documents::NewDocument(int32_t kind, bool announce) {
  if (kind != kDocumentIllustration && kind != kDocumentPresentation) return kNoRef;
  auto document = std::make_unique<Document>();
  document->ref = NextRef();
  document->kind = kind;
  document->setup = DefaultSetup(kind);
  const DocumentRef ref = document->ref;
  documents_[ref] = std::move(document);
  order_.push_back(ref);
  Document& made = *documents_[ref];
  InsertPage(made, 0);
  made.currentPage = made.pages.front();
  made.currentLayer = FindPage(made.currentPage)->layers.front();
  SetCurrent(ref);
  if (announce) AnnounceOpened(ref);
  return ref;
}

void Documents::AnnounceOpened(DocumentRef ref) {
  Document* document = FindDocument(ref);
  if (document == nullptr) return;
  Broadcast(TM_NOTIFY_DOCUMENT_OPENED, &document->ref);
  AskForOneSidedLinkRepairs(*document);
}

int32_t Documents::CloseDocument(DocumentRef ref, bool keepHistory) {
  Document* document = FindDocument(ref);
  if (document == nullptr) return kResultRefused;
  Broadcast(TM_NOTIFY_DOCUMENT_CLOSING, &document->ref);
  // Steps of the history may refer to the document's objects.
  if (!keepHistory) host_.undo().Clear();
  std::vector<ObjectRef> owned;
  for (auto& [objectRef, object] : objects_) {
    if (object->document == ref) owned.push_back(objectRef);
  }
  if (closingHook_) closingHook_(owned);
  for (ObjectRef objectRef : owned) {
    if (DrawingObject* object = FindObject(objectRef)) {
      CountHeaderRefs(object->header, -1);
      objects_.erase(objectRef);
    }
  }
  for (PageRef page : document->pages) {
    for (LayerRef layer : FindPage(page)->layers) layers_.erase(layer);
    pages_.erase(page);
  }
  attachments_->CloseDocument(ref);
  std::erase_if(layers_, [ref](const auto& entry) { return entry.second->document == ref; });
  // Pages that undo steps kept out of the list go with them.
  std::erase_if(pages_, [ref](const auto& entry) { return entry.second->document == ref; });
  std::erase_if(inks_, [ref](const auto& entry) { return entry.second->document == ref; });
  std::erase_if(strokes_, [ref](const auto& entry) { return entry.second->document == ref; });
  documents_.erase(ref);
  std::erase(order_, ref);
  if (current_ == ref) {
    current_ = kNoRef;
    host_.keyedBlocks().SetActiveDocument(nullptr);
    if (!order_.empty()) SetCurrent(order_.back());
  }
  // Lists made from the documents' contents start again.
  Broadcast(TM_HOST_DOCUMENT_CLOSED, nullptr);
  return kResultOk;
}

bool Documents::SetCurrent(DocumentRef ref) {
  if (FindDocument(ref) == nullptr) return false;
  if (current_ == ref) return true;
  current_ = ref;
  host_.keyedBlocks().SetActiveDocument(&FindDocument(ref)->blocks);
  Broadcast(TM_NOTIFY_DOCUMENT_ACTIVATED, &current_);
  return true;
}

// --- pages

PageRef Documents::InsertPage(Document& document, size_t index) {
  auto page = std::make_unique<Page>();
  page->ref = NextRef();
  page->document = document.ref;
  page->rect = FixedRect{0, 0, document.setup.pageHeight, document.setup.pageWidth};
  const PageRef ref = page->ref;
  pages_[ref] = std::move(page);
  index = std::min(index, document.pages.size());
  document.pages.insert(document.pages.begin() + ptrdiff_t(index), ref);
  const LayerRef layer = NewLayer(document, "Layer 1");
  AddLayerToPage(ref, layer, 0);
  return ref;
}

int32_t Documents::PageIndex(PageRef ref) {
  Page* page = FindPage(ref);
  if (page == nullptr) return 0;
  const auto& pages = FindDocument(page->document)->pages;
  auto it = std::find(pages.begin(), pages.end(), ref);
  return it == pages.end() ? 0 : int32_t(it - pages.begin()) + 1;
}

// --- layers

LayerRef Documents::NewLayer(Document& document, std::string name) {
  auto layer = std::make_unique<Layer>();
  layer->ref = NextRef();
  layer->document = document.ref;
  layer->name = name.substr(0, kLayerNameSize - 1);
  const LayerRef ref = layer->ref;
  layers_[ref] = std::move(layer);
  return ref;
}

int32_t Documents::AddLayerToPage(PageRef pageRef, LayerRef layerRef, int32_t position) {
  Page* page = FindPage(pageRef);
  Layer* layer = FindLayer(layerRef);
  if (page == nullptr || layer == nullptr || layer->InstanceOn(pageRef) != nullptr ||
      layer->document != page->document) {
    return kResultRefused;
  }
  const size_t at = position <= 0 ? page->layers.size() : std::min(size_t(position - 1), page->layers.size());
  page->layers.insert(page->layers.begin() + ptrdiff_t(at), layerRef);
  // A further instance starts as the first one is; a first one as the layer says.
  const uint32_t state = layer->instances.empty() ? layer->flags : layer->FlagsOn(kNoRef);
  layer->instances.push_back(LayerInstance{pageRef, state & kInstanceFlags});
  if (page->master != 0) layer->flags |= kLayerShared;
  return kResultOk;
}

int32_t Documents::TakeLayerOff(PageRef pageRef, LayerRef layerRef) {
  Page* page = FindPage(pageRef);
  Layer* layer = FindLayer(layerRef);
  if (page == nullptr || layer == nullptr || layer->InstanceOn(pageRef) == nullptr) return kResultRefused;
  // The layer keeps the state of the instance it leaves for the next one.
  if (layer->instances.size() == 1) layer->flags = layer->FlagsOn(pageRef);
  std::erase_if(layer->instances, [pageRef](const LayerInstance& instance) { return instance.page == pageRef; });
  std::erase(page->layers, layerRef);
  Document* document = FindDocument(page->document);
  if (document->currentLayer == layerRef && document->currentPage == pageRef) {
    document->currentLayer = page->layers.empty() ? kNoRef : page->layers.back();
  }
  return kResultOk;
}

int32_t Documents::RemoveLayer(PageRef pageRef, LayerRef layerRef) {
  const int32_t status = TakeLayerOff(pageRef, layerRef);
  if (status != kResultOk) return status;
  Layer* layer = FindLayer(layerRef);
  if (layer->instances.empty()) FreeLayer(layerRef);
  return kResultOk;
}

void Documents::FreeLayer(LayerRef layerRef) {
  auto it = layers_.find(layerRef);
  if (it == layers_.end()) return;
  Layer& layer = *it->second;
  // Its objects leave it one by one, which needs it found.
  layer.removed = false;
  while (!layer.objects.empty()) Dispose(layer.objects.back());
  if (Document* document = FindDocument(layer.document); document && document->currentLayer == layerRef) {
    document->currentLayer = kNoRef;
  }
  layers_.erase(layerRef);
}

int32_t Documents::MoveLayer(PageRef pageRef, LayerRef layerRef, PageRef targetRef, int32_t index) {
  Page* page = FindPage(pageRef);
  Page* target = FindPage(targetRef == 0 ? pageRef : targetRef);
  Layer* layer = FindLayer(layerRef);
  if (page == nullptr || target == nullptr || layer == nullptr || layer->InstanceOn(pageRef) == nullptr ||
      target->document != page->document || (target != page && layer->InstanceOn(target->ref) != nullptr)) {
    return kResultRefused;
  }
  LayerInstance* instance = layer->InstanceOn(pageRef);
  instance->page = target->ref;
  std::erase(page->layers, layerRef);
  const size_t at = index <= 0 ? target->layers.size() : std::min(size_t(index - 1), target->layers.size());
  target->layers.insert(target->layers.begin() + ptrdiff_t(at), layerRef);
  if (target->master != 0) layer->flags |= kLayerShared;
  Document* document = FindDocument(page->document);
  if (document->currentLayer == layerRef && document->currentPage == pageRef && target != page) {
    document->currentLayer = page->layers.empty() ? kNoRef : page->layers.back();
  }
  return kResultOk;
}

Layer* Documents::TargetLayer() {
  Document* document = current();
  if (document == nullptr) return nullptr;
  if (Layer* layer = FindLayer(document->currentLayer)) return layer;
  Page* page = FindPage(document->currentPage);
  return page && !page->layers.empty() ? FindLayer(page->layers.back()) : nullptr;
}

void Documents::DeselectObjectsOf(const Layer& layer) {
  Document* document = FindDocument(layer.document);
  if (document == nullptr) return;
  const size_t before = document->selection.size();
  std::erase_if(document->selection, [&](ObjectRef ref) {
    const DrawingObject* object = FindObject(ref);
    return object == nullptr || LayerOf(*object) == &layer;
  });
  if (document->selection.size() != before && document == current()) NotifySelectionChanged();
}

// --- notifications and owner messages

void Documents::Broadcast(uint32_t code, void* record) {
  if (!quiet_) host_.messages().Broadcast(code, record);
}

void Documents::NotifySelectionChanged() {
  if (quiet_) return;
  ShowSelectionHandles();
  host_.tools().SendToAll(TM_SELECTION_CHANGED, nullptr);
  Broadcast(TM_NOTIFY_SELECTION_CHANGED, nullptr);
  Broadcast(TM_HOST_SELECTION_CHANGED, nullptr);
}

int32_t Documents::SendToOwner(const DrawingObject& object, uint32_t code, void* record) {
  if (object.kind() != kObjectPlugin || object.owner == 0) return kResultRefused;
  const int16_t tool = host_.tools().Find(object.owner);
  if (tool < 0) return kResultRefused;
  return host_.tools().Send(tool, code, record);
}

void Documents::InstallOwnerHook() {
  if (ownerHookInstalled_) return;
  // SendObjectMessage reaches the owner of a plug-in object. The message
  // theme is made after this one, so the hook goes in with the first object.
  host_.messages().SetObjectOwner([this](uint32_t ref) -> int16_t {
    DrawingObject* found = FindObject(int32_t(ref));
    if (found == nullptr || found->kind() != kObjectPlugin) return -1;
    return host_.tools().Find(found->owner);
  });
  ownerHookInstalled_ = true;
}

}  // namespace lm::host
