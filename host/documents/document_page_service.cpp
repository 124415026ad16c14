// PageService: pages, layers and the objects of each layer.
#include "document_layer_ops.h"
#include "document_ops.h"
#include "document_services.h"
#include "sdk/services/page_service.h"

namespace lm::host {
namespace {

Document* Current() { return Docs().current(); }

PageRef GetCurrentPage() {
  Document* document = Current();
  return document ? document->currentPage : kNoRef;
}

int32_t SetCurrentPage(PageRef ref) {
  Page* page = Docs().FindPage(ref);
  Document* document = Current();
  if (page == nullptr || document == nullptr || page->document != document->ref) return kResultRefused;
  document->currentPage = ref;
  document->currentLayer = page->layers.empty() ? kNoRef : page->layers.back();
  return kResultOk;
}

int32_t GetPageCount() {
  Document* document = Current();
  return document ? int32_t(document->pages.size()) : 0;
}

PageRef GetPageByIndex(int32_t index) {
  Document* document = Current();
  if (document == nullptr || index < 1 || size_t(index) > document->pages.size()) return kNoRef;
  return document->pages[size_t(index - 1)];
}

int32_t GetPageIndex(PageRef page) { return Docs().PageIndex(page); }

int32_t GetPageName(PageRef ref, char* name, int32_t size) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || name == nullptr || size <= 0) return kResultRefused;
  CopyBounded(page->name, name, std::min(size, kPageNameSize));
  return kResultOk;
}

int32_t SetPageName(PageRef ref, const char* name) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return kResultRefused;
  page->name = BoundedText(name, kPageNameSize);
  return kResultOk;
}

int32_t GetPageRect(PageRef ref, FixedRect* rect) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || rect == nullptr) return kResultRefused;
  *rect = page->rect;
  return kResultOk;
}

#define LM_PAGE_WORD(Get, Set, member)          \
  int32_t Get(PageRef ref) {                    \
    Page* page = Docs().FindPage(ref);          \
    return page ? page->member : 0;             \
  }                                             \
  int32_t Set(PageRef ref, int32_t value) {     \
    Page* page = Docs().FindPage(ref);          \
    if (page == nullptr) return kResultRefused; \
    page->member = value;                       \
    return kResultOk;                           \
  }
LM_PAGE_WORD(GetPageFlag, SetPageFlag, master)
LM_PAGE_WORD(GetPageType, SetPageType, type)
LM_PAGE_WORD(GetPageValue, SetPageValue, value)
#undef LM_PAGE_WORD

int32_t InsertPages(int32_t index, int32_t after, int32_t count, int32_t /*copies*/, PageRef* first) {
  if (first) *first = kNoRef;
  Document* document = Current();
  if (document == nullptr || count < 1 || index < 0 || size_t(index) > document->pages.size()) return kResultRefused;
  // After page `index`, or before it when `after` is 0.
  size_t at = after ? size_t(index) : size_t(std::max(index - 1, 0));
  for (int32_t i = 0; i < count; ++i) {
    const PageRef made = Docs().InsertPage(*document, at + size_t(i));
    if (i == 0 && first) *first = made;
  }
  return kResultOk;
}

int32_t DeletePages(int32_t index, int32_t count) {
  Document* document = Current();
  if (document == nullptr || index < 1 || count < 1 || size_t(index - 1 + count) > document->pages.size() ||
      size_t(count) >= document->pages.size()) {
    return kResultRefused;
  }
  const std::vector<PageRef> doomed(document->pages.begin() + (index - 1),
                                    document->pages.begin() + (index - 1 + count));
  for (PageRef page : doomed) Docs().DeletePage(page);
  return kResultOk;
}

int32_t GetPageSide(PageRef ref) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return 0;
  Document* document = Docs().FindDocument(page->document);
  return document->setup.facingPages != 0 && Docs().PageIndex(ref) % 2 == 0 ? 1 : 0;
}

// --- layers

int32_t GetLayerCount(PageRef ref) {
  Page* page = Docs().FindPage(ref);
  return page ? int32_t(page->layers.size()) : 0;
}

LayerRef GetLayerByIndex(PageRef ref, int32_t index) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || index < 1 || size_t(index) > page->layers.size()) return kNoRef;
  return page->layers[size_t(index - 1)];
}

LayerRef GetCurrentLayer() {
  Layer* layer = Docs().TargetLayer();
  return layer ? layer->ref : kNoRef;
}

int32_t SetCurrentLayer(LayerRef ref) {
  Layer* layer = Docs().FindLayer(ref);
  Document* document = Current();
  if (layer == nullptr || document == nullptr || layer->document != document->ref || layer->page == kNoRef) {
    return kResultRefused;
  }
  document->currentLayer = ref;
  document->currentPage = layer->page;
  return kResultOk;
}

LayerRef NewLayer(const char* name) {
  Document* document = Current();
  return document ? Docs().NewLayer(*document, BoundedText(name, kLayerNameSize)) : kNoRef;
}

int32_t AddLayerToPage(PageRef page, LayerRef layer, int32_t position) {
  return Docs().AddLayerToPage(page, layer, position);
}

LayerRef InsertLayer(const char* name, int32_t position) {
  Document* document = Current();
  if (document == nullptr) return kNoRef;
  const LayerRef layer = Docs().NewLayer(*document, BoundedText(name, kLayerNameSize));
  Docs().AddLayerToPage(document->currentPage, layer, position);
  return layer;
}

int32_t RemoveLayer(PageRef page, LayerRef layer) { return Docs().RemoveLayer(page, layer); }
int32_t MoveLayer(PageRef page, LayerRef layer, PageRef target, int32_t index) {
  return Docs().MoveLayer(page, layer, target, index);
}

int32_t GetLayerName(LayerRef ref, char* name, int32_t size) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || name == nullptr || size <= 0) return kResultRefused;
  CopyBounded(layer->name, name, std::min(size, kLayerNameSize));
  return kResultOk;
}

int32_t SetLayerName(LayerRef ref, const char* name) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr) return kResultRefused;
  layer->name = BoundedText(name, kLayerNameSize);
  return kResultOk;
}

uint32_t GetLayerFlags(LayerRef ref) {
  Layer* layer = Docs().FindLayer(ref);
  return layer ? layer->flags : 0;
}

int32_t HasFlag(LayerRef ref, uint32_t flag) { return (GetLayerFlags(ref) & flag) ? 1 : 0; }
int32_t SetFlag(LayerRef ref, uint32_t flag, bool on) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr) return kResultRefused;
  layer->flags = on ? (layer->flags | flag) : (layer->flags & ~flag);
  return kResultOk;
}

int32_t GetLayerVisible(PageRef, LayerRef layer) { return HasFlag(layer, kLayerVisible); }
int32_t SetLayerVisible(LayerRef layer, int32_t on) { return SetFlag(layer, kLayerVisible, on != 0); }
int32_t GetLayerPrintable(PageRef, LayerRef layer) { return HasFlag(layer, kLayerPrintable); }
int32_t SetLayerPrintable(LayerRef layer, int32_t on) { return SetFlag(layer, kLayerPrintable, on != 0); }
int32_t GetLayerLocked(LayerRef layer) { return HasFlag(layer, kLayerLocked); }
int32_t SetLayerLocked(LayerRef layer, int32_t on) { return SetFlag(layer, kLayerLocked, on != 0); }
int32_t GetLayerGrayed(PageRef, LayerRef layer) { return HasFlag(layer, kLayerGrayed); }
int32_t SetLayerGrayed(LayerRef layer, int32_t on) { return SetFlag(layer, kLayerGrayed, on != 0); }
int32_t IsLayerEditable(LayerRef layer) {
  return Docs().FindLayer(layer) && !HasFlag(layer, kLayerNotEditable) && !HasFlag(layer, kLayerLocked) ? 1 : 0;
}
int32_t SetLayerEditable(LayerRef layer, int32_t on) { return SetFlag(layer, kLayerNotEditable, on == 0); }
int32_t IsLayerExportable(LayerRef layer) {
  return Docs().FindLayer(layer) && !HasFlag(layer, kLayerNotExportable) ? 1 : 0;
}
int32_t SetLayerExportable(LayerRef layer, int32_t on) { return SetFlag(layer, kLayerNotExportable, on == 0); }
int32_t IsLayerShared(LayerRef layer) { return HasFlag(layer, kLayerShared); }
int32_t IsLayerRestricted(LayerRef layer) { return HasFlag(layer, kLayerRestricted); }
int32_t IsLayerProtected(LayerRef layer) { return HasFlag(layer, kLayerProtected); }
int32_t IsLayerSpecial(LayerRef layer) { return HasFlag(layer, kLayerSpecial); }

int32_t GetLayerColor(LayerRef ref, int32_t* present, ColorRecord* color) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr) return kResultRefused;
  const bool has = (layer->flags & kLayerHasColor) != 0;
  if (present) *present = has ? 1 : 0;
  if (color && has) *color = layer->color;
  return kResultOk;
}

int32_t SetLayerColor(LayerRef ref, const ColorRecord* color) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr) return kResultRefused;
  if (color == nullptr) {
    layer->flags &= ~kLayerHasColor;
  } else {
    layer->color = *color;
    layer->flags |= kLayerHasColor;
  }
  return kResultOk;
}

int32_t GetLayerPassword(LayerRef ref, char* text, int32_t size) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || text == nullptr || size <= 0) return kResultRefused;
  CopyBounded(layer->password, text, size);
  return kResultOk;
}

// --- objects of a layer

int32_t GetObjectCount(LayerRef ref) {
  Layer* layer = Docs().FindLayer(ref);
  return layer ? int32_t(layer->objects.size()) : 0;
}

ObjectRef GetObjectByIndex(LayerRef ref, int32_t index) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || index < 1 || size_t(index) > layer->objects.size()) return 0;
  return layer->objects[size_t(index - 1)];
}

int32_t FindObjectIndex(LayerRef ref, ObjectRef object, int32_t* index) {
  Layer* layer = Docs().FindLayer(ref);
  if (index) *index = 0;
  if (layer == nullptr) return 0;
  auto it = std::find(layer->objects.begin(), layer->objects.end(), object);
  if (it == layer->objects.end()) return 0;
  if (index) *index = int32_t(it - layer->objects.begin()) + 1;
  return 1;
}

int32_t FindObjectLayer(PageRef page, ObjectRef object, ObjectPosition* position) {
  if (position) *position = ObjectPosition{kNoRef, 0, 0};
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return 0;
  DrawingObject& top = Docs().Outermost(*found);
  Layer* layer = Docs().FindLayer(top.layer);
  if (layer == nullptr || (page != 0 && layer->page != page)) return 0;
  int32_t index = 0;
  FindObjectIndex(layer->ref, top.ref, &index);
  if (position) *position = ObjectPosition{layer->ref, index, 0};
  return 1;
}

int32_t GetObjectPosition(ObjectRef object, ObjectPosition* position) {
  return FindObjectLayer(0, object, position) ? kResultOk : kResultRefused;
}

int32_t InsertObjectAt(const ObjectPosition* position, ObjectRef object) {
  if (position == nullptr) return kResultRefused;
  ObjectChange step(CurrentHost(), {object});
  const int32_t status = Docs().Place(object, position->layer, position->index);
  if (status != kResultOk) return status;
  if (DrawingObject* placed = Docs().FindObject(object)) Docs().RecalcBounds(*placed);
  step.Commit();
  return kResultOk;
}

int32_t PlaceObjectAt(const ObjectPosition* position, ObjectRef object) {
  ObjectPosition where = position ? *position : ObjectPosition{0, 0, 0};
  if (where.layer == 0) {
    Layer* layer = Docs().TargetLayer();
    if (layer == nullptr) return kResultRefused;
    where.layer = layer->ref;
  }
  return InsertObjectAt(&where, object);
}

ObjectRef ObjectAt(const ObjectPosition* position) {
  if (position == nullptr) return kNoObject;
  const ObjectRef object = GetObjectByIndex(position->layer, position->index);
  return object == 0 ? kNoObject : object;
}

int32_t RemoveObjectAt(const ObjectPosition* position) {
  const ObjectRef object = ObjectAt(position);
  DrawingObject* found = Docs().FindObject(object);
  if (found == nullptr) return kResultRefused;
  ObjectChange step(CurrentHost(), {object});
  Docs().Unplace(*found);
  if (Docs().IsSelected(object)) Docs().Deselect(object);
  step.Commit();
  return kResultOk;
}

int32_t DeleteObjectAt(const ObjectPosition* position) {
  const ObjectRef object = ObjectAt(position);
  if (Docs().FindObject(object) == nullptr) return kResultRefused;
  return DeleteObjectUndoably(object);
}

DocumentRef GetDocumentId(int32_t reference) {
  if (Page* page = Docs().FindPage(reference)) return page->document;
  if (Layer* layer = Docs().FindLayer(reference)) return layer->document;
  if (DrawingObject* object = Docs().FindObject(reference)) return object->document;
  if (Docs().FindDocument(reference)) return reference;
  return kNoRef;
}

}  // namespace

PageService* PageServiceTable() {
  static PageService table = {
      .GetCurrentPage = &GetCurrentPage,
      .SetCurrentPage = &SetCurrentPage,
      .GoToPage = &SetCurrentPage,
      .GetPageCount = &GetPageCount,
      .GetPageByIndex = &GetPageByIndex,
      .GetPageIndex = &GetPageIndex,
      .GetPageName = &GetPageName,
      .SetPageName = &SetPageName,
      .GetPageRect = &GetPageRect,
      .GetPageFlag = &GetPageFlag,
      .SetPageFlag = &SetPageFlag,
      .GetPageType = &GetPageType,
      .SetPageType = &SetPageType,
      .GetPageValue = &GetPageValue,
      .SetPageValue = &SetPageValue,
      .InsertPages = &InsertPages,
      .DeletePages = &DeletePages,
      .GetPageSide = &GetPageSide,
      .GetLayerCount = &GetLayerCount,
      .GetLayerByIndex = &GetLayerByIndex,
      .GetCurrentLayer = &GetCurrentLayer,
      .SetCurrentLayer = &SetCurrentLayer,
      .NewLayer = &NewLayer,
      .AddLayerToPage = &AddLayerToPage,
      .InsertLayer = &InsertLayer,
      .RemoveLayer = &RemoveLayer,
      .MoveLayer = &MoveLayer,
      .GetLayerName = &GetLayerName,
      .SetLayerName = &SetLayerName,
      .GetLayerFlags = &GetLayerFlags,
      .GetLayerVisible = &GetLayerVisible,
      .SetLayerVisible = &SetLayerVisible,
      .GetLayerPrintable = &GetLayerPrintable,
      .SetLayerPrintable = &SetLayerPrintable,
      .GetLayerLocked = &GetLayerLocked,
      .SetLayerLocked = &SetLayerLocked,
      .GetLayerGrayed = &GetLayerGrayed,
      .SetLayerGrayed = &SetLayerGrayed,
      .IsLayerEditable = &IsLayerEditable,
      .SetLayerEditable = &SetLayerEditable,
      .IsLayerExportable = &IsLayerExportable,
      .SetLayerExportable = &SetLayerExportable,
      .IsLayerShared = &IsLayerShared,
      .IsLayerRestricted = &IsLayerRestricted,
      .IsLayerProtected = &IsLayerProtected,
      .IsLayerSpecial = &IsLayerSpecial,
      .GetLayerColor = &GetLayerColor,
      .SetLayerColor = &SetLayerColor,
      .GetLayerPassword = &GetLayerPassword,
      .GetObjectCount = &GetObjectCount,
      .GetObjectByIndex = &GetObjectByIndex,
      .FindObjectIndex = &FindObjectIndex,
      .FindObjectLayer = &FindObjectLayer,
      .GetObjectPosition = &GetObjectPosition,
      .InsertObjectAt = &InsertObjectAt,
      .PlaceObjectAt = &PlaceObjectAt,
      .RemoveObjectAt = &RemoveObjectAt,
      .DeleteObjectAt = &DeleteObjectAt,
      .GetDocumentId = &GetDocumentId,
      // document_layer_ops.cpp
      .AddMasterLayer = &AddMasterLayer,
      .DisposeLayer = &DisposeLayer,
      .SetLayerInfo = &SetLayerInfo,
      .SetLayerProtected = &SetLayerProtected,
      .ChangeLayerLocked = &ChangeLayerLocked,
      .ChangeLayerPrintable = &ChangeLayerPrintable,
      .InsertObjectsAt = &InsertObjectsAt,
  };
  return &table;
}

}  // namespace lm::host
