// DocumentService, ObjectService, GroupService, SelectionService and
// TransformService, and the filling of HostServices.
#include "document_services.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document_events.h"
#include "document_geometry.h"
#include "document_ops.h"
#include "host/document_file.h"
#include "host/document_units.h"
#include "host/host.h"
#include "host/picture_format.h"
#include "host/undo.h"
#include "sdk/host_services.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/group_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"

namespace lm::host {

int32_t DeleteObjectUndoably(ObjectRef object) {
  const std::vector<ObjectRef> targets = Docs().Targets(object);
  if (targets.empty()) return kResultRefused;
  for (ObjectRef ref : targets) {
    if (!Docs().MayEdit(*Docs().FindObject(ref))) return kResultRefused;
  }
  AttachmentStep events(CurrentHost(), targets);
  // The owners hear it while the objects are still there to look at.
  const std::vector<ObjectRef> kept = SendDeleted(targets);
  ObjectChange step(CurrentHost(), targets);
  for (ObjectRef ref : targets) {
    if (!KeptByOwner(kept, ref)) Docs().Dispose(ref);
  }
  step.Commit();
  events.Succeeded();
  return kResultOk;
}

namespace {

Document* ServicesCurrent() { return Docs().current(); }

// --- DocumentService

int32_t GetCurrentDocument(DocumentRef* document) {
  if (document == nullptr) return kResultRefused;
  *document = Docs().currentRef();
  return *document == kNoRef ? kResultRefused : kResultOk;
}
int32_t SetCurrentDocument(DocumentRef document) { return Docs().SetCurrent(document) ? kResultOk : kResultRefused; }
int32_t CountDocuments() { return int32_t(Docs().documentOrder().size()); }
DocumentRef GetNthDocument(int32_t index) {
  const auto& order = Docs().documentOrder();
  return index >= 1 && size_t(index) <= order.size() ? order[size_t(index - 1)] : kNoRef;
}
int32_t GetLayoutType() {
  Document* document = ServicesCurrent();
  return document ? document->setup.layoutType : 0;
}
int32_t IsAnimationDocument() {
  Document* document = ServicesCurrent();
  return document && document->setup.animation ? 1 : 0;
}
int32_t GetOnionSkinRange(int32_t* mode, int16_t* before, int16_t* after) {
  Document* document = ServicesCurrent();
  if (document == nullptr) return kResultRefused;
  if (mode != nullptr) *mode = document->onionSkin.mode;
  if (before != nullptr) *before = document->onionSkin.before;
  if (after != nullptr) *after = document->onionSkin.after;
  return kResultOk;
}
int32_t SetOnionSkinRange(int32_t mode, int16_t before, int16_t after) {
  Document* document = ServicesCurrent();
  // Shown or not, and how many frames each way.
  if (document == nullptr || mode < 0 || mode > 1 || before < 0 || after < 0) return kResultRefused;
  document->onionSkin = {mode, before, after};
  return kResultOk;
}
int32_t GetZeroPoint(FixedPoint* point) {
  Document* document = ServicesCurrent();
  if (document == nullptr || point == nullptr) return kResultRefused;
  *point = document->zeroPoint;
  return kResultOk;
}
int32_t SetZeroPoint(const FixedPoint* point) {
  Document* document = ServicesCurrent();
  if (document == nullptr || point == nullptr) return kResultRefused;
  document->zeroPoint = *point;
  return kResultOk;
}
int32_t GetDocumentPathText(char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return kResultRefused;
  buffer[0] = '\0';
  const Document* document = ServicesCurrent();
  if (document == nullptr || document->path.empty()) return kResultRefused;
  if (document->path.size() >= size_t(size)) return kFileBadName;
  std::memcpy(buffer, document->path.c_str(), document->path.size() + 1);
  return kResultOk;
}
int32_t GetFacingPages() {
  Document* document = ServicesCurrent();
  return document ? document->setup.facingPages : 0;
}
// What Document Setup changes, kept for undo: the setup record, the page
// layout and the pages' rectangles.
struct SetupSnapshot {
  DocumentSetup setup{};
  int32_t pageLayout = 0;
  std::vector<std::pair<PageRef, FixedRect>> rects;
};

SetupSnapshot TakeSetup(const Document& document) {
  SetupSnapshot snapshot{document.setup, document.pageLayout, {}};
  for (PageRef ref : document.pages) snapshot.rects.emplace_back(ref, Docs().FindPage(ref)->rect);
  return snapshot;
}

class SetupStep : public UndoState {
 public:
  SetupStep(DocumentRef document, SetupSnapshot before, SetupSnapshot after)
      : document_(document), before_(std::move(before)), after_(std::move(after)) {}
  void Undo() override { Put(before_); }
  void Redo() override { Put(after_); }
  void Discard(bool) override {}

 private:
  void Put(const SetupSnapshot& snapshot) {
    Document* document = Docs().FindDocument(document_);
    if (document == nullptr) return;
    document->setup = snapshot.setup;
    document->pageLayout = snapshot.pageLayout;
    for (const auto& [ref, rect] : snapshot.rects)
      if (Page* page = Docs().FindPage(ref)) page->rect = rect;
    Docs().Broadcast(TM_NOTIFY_DOCUMENT_SETUP, &document->ref);
  }
  DocumentRef document_;
  SetupSnapshot before_, after_;
};

// Runs `change` on the current document; inside an undo group a change that
// succeeded is an undoable step of the group.
template <class Change>
int32_t ChangeSetup(Change change) {
  Document* document = ServicesCurrent();
  if (document == nullptr) return kResultRefused;
  Host& host = CurrentHost();
  const bool record = host.undo().InGroup();
  SetupSnapshot before = record ? TakeSetup(*document) : SetupSnapshot{};
  const int32_t status = change(*document);
  if (record && status == kResultOk)
    host.undo().AddState(std::make_unique<SetupStep>(document->ref, std::move(before), TakeSetup(*document)));
  return status;
}

void ResizePages(Document& document, Fixed width, Fixed height) {
  document.setup.pageWidth = width;
  document.setup.pageHeight = height;
  for (PageRef ref : document.pages) Docs().FindPage(ref)->rect = FixedRect{0, 0, height, width};
}

int32_t SetFacingPages(int32_t facing) {
  if (facing != 0 && facing != 2) return kResultRefused;
  return ChangeSetup([&](Document& document) {
    document.setup.facingPages = facing;
    return kResultOk;
  });
}
int32_t GetDocumentSetup(DocumentSetup* setup) {
  Document* document = ServicesCurrent();
  if (document == nullptr || setup == nullptr) return kResultRefused;
  *setup = document->setup;
  return kResultOk;
}
int32_t SetDocumentSetup(const DocumentSetup* setup) {
  if (setup == nullptr || setup->pageWidth <= 0 || setup->pageHeight <= 0 || setup->layoutType < kLayoutSheets ||
      setup->layoutType > kLayoutSlides || (setup->facingPages != 0 && setup->facingPages != 2)) {
    return kResultRefused;
  }
  return ChangeSetup([&](Document& document) {
    // A unit record kept from before would name other units than the setup's.
    if (setup->units != document.setup.units) document.unitRecord.reset();
    document.setup = *setup;
    ResizePages(document, setup->pageWidth, setup->pageHeight);
    Docs().Broadcast(TM_NOTIFY_DOCUMENT_SETUP, &document.ref);
    return kResultOk;
  });
}
int32_t SetPageSize(Fixed width, Fixed height) {
  if (width <= 0 || height <= 0) return kResultRefused;
  return ChangeSetup([&](Document& document) {
    ResizePages(document, width, height);
    return kResultOk;
  });
}
int32_t GetMargins(FixedRect* margins) {
  Document* document = ServicesCurrent();
  if (document == nullptr || margins == nullptr) return kResultRefused;
  *margins = document->setup.margins;
  return kResultOk;
}
int32_t SetMargins(const FixedRect* margins) {
  if (margins == nullptr) return kResultRefused;
  return ChangeSetup([&](Document& document) {
    const FixedRect old = document.setup.margins;
    document.setup.margins = *margins;
    if (old != *margins) {
      MarginsChangedRecord changed{old.top,      old.bottom,      old.left,      old.right,
                                   margins->top, margins->bottom, margins->left, margins->right};
      Docs().Broadcast(TM_NOTIFY_MARGINS_CHANGED, &changed);
    }
    return kResultOk;
  });
}
int32_t GetPageLayout() {
  Document* document = ServicesCurrent();
  return document ? document->pageLayout : 0;
}
int32_t SetPageLayout(int32_t layout) {
  if (layout < 0 || layout > 3) return kResultRefused;
  return ChangeSetup([&](Document& document) {
    document.pageLayout = layout;
    return kResultOk;
  });
}
int32_t GetDocumentExtent(FixedRect* extent) {
  Document* document = ServicesCurrent();
  if (document == nullptr || extent == nullptr) return kResultRefused;
  if (document->extent.bottom > document->extent.top) {
    *extent = document->extent;
    return kResultOk;
  }
  *extent = Docs().FindPage(document->pages.front())->rect;
  for (PageRef ref : document->pages) *extent = UnionRect(*extent, Docs().FindPage(ref)->rect);
  return kResultOk;
}
int32_t SetDocumentExtent(const FixedRect* extent) {
  Document* document = ServicesCurrent();
  if (document == nullptr || extent == nullptr) return kResultRefused;
  document->extent = *extent;
  return kResultOk;
}
int32_t HasDocumentTransform() {
  Document* document = ServicesCurrent();
  return document && document->transform ? 1 : 0;
}
int32_t GetDocumentTransform(Matrix* matrix) {
  Document* document = ServicesCurrent();
  if (document == nullptr || !document->transform) return 0;
  if (matrix) *matrix = *document->transform;
  return 1;
}
int32_t SetRedrawEnabled(int32_t enabled) {
  Document* document = ServicesCurrent();
  if (document == nullptr) return 0;
  const int32_t old = document->redrawEnabled;
  document->redrawEnabled = enabled ? 1 : 0;
  return old;
}
int32_t IsRedrawInterrupted() { return 0; }
int32_t gPortAccessDepth = 0;
int32_t BeginPortAccess() { return ++gPortAccessDepth; }
void EndPortAccess() {
  if (gPortAccessDepth > 0) --gPortAccessDepth;
}
// Drawing belongs to the view theme; until it exists these only mark the
// document changed.
void MarkDocumentChanged() {
  if (Document* document = ServicesCurrent()) document->changed = true;
}
void RedrawDocument() {}
void RefreshAllViews() {}
void UpdateObject(ObjectRef object, int32_t /*redraw*/) {
  for (ObjectRef ref : Docs().Targets(object)) Docs().RecalcBounds(*Docs().FindObject(ref));
  MarkDocumentChanged();
}
void RefreshObject(ObjectRef /*object*/) {}
void InvalidateDocumentRect(const FixedRect* rect) {
  if (rect != nullptr) Docs().invalidatedRects().push_back(*rect);
}

// --- ObjectService

int32_t CreateObject(ObjectRef* object, int32_t kind) {
  if (object == nullptr) return kResultRefused;
  *object = Docs().NewObject();
  DrawingObject* made = Docs().FindObject(*object);
  if (made == nullptr) return kResultRefused;
  if (Docs().MakeKind(*made, kind) != kResultOk) {
    Docs().Dispose(*object);
    *object = kNoObject;
    return kResultRefused;
  }
  return kResultOk;
}

int32_t NewPluginObject(ObjectRef* object, int32_t kind, const FixedRect* frame, uint32_t owner, const void* data,
                        uint32_t size) {
  if (object == nullptr) return kResultRefused;
  *object = kNoObject;
  if (!ModuleBlockHolds(data, data ? size : 0)) return kResultRefused;
  ObjectRef made = kNoObject;
  if (CreateObject(&made, kind) != kResultOk) return kResultRefused;
  DrawingObject& o = *Docs().FindObject(made);
  o.owner = owner;
  if (frame) o.header.frame = o.header.bounds = *frame;
  o.record.assign(size, std::byte{0});
  if (data && size) std::memcpy(o.record.data(), data, size);
  Docs().RecalcBounds(o);
  *object = made;
  return kResultOk;
}

int32_t DeleteObject(ObjectRef object) { return DeleteObjectUndoably(object); }

void DisposeObjectOp(ObjectRef object) { CurrentHost().procs().DisposeObject(object); }

int32_t CopyObject(ObjectRef object, ObjectRef* copy) {
  if (copy == nullptr) return kResultRefused;
  *copy = CurrentHost().procs().DuplicateObject(object);
  return *copy == kNoObject ? kResultRefused : kResultOk;
}

int32_t GetObjectFrameRect(ObjectRef object, FixedRect* frame) {
  return CurrentHost().procs().GetObjectFrame(object, frame);
}
int32_t GetObjectRect(ObjectRef object, FixedRect* bounds) {
  return CurrentHost().procs().GetObjectBounds(object, bounds);
}
int32_t SetObjectRect(ObjectRef object, const FixedRect* bounds) {
  return CurrentHost().procs().SetObjectFrame(object, bounds);
}
int32_t MoveObject(ObjectRef object, Fixed h, Fixed v) { return CurrentHost().procs().OffsetObject(object, h, v); }
int32_t TransformObject(ObjectRef object, const Matrix* matrix) {
  if (matrix == nullptr) return kResultRefused;
  const Matrix m = *matrix;
  return TransformWithEvents(object, kTransformMatrix, [&] {
    return ChangeObjects(object, [&m](DrawingObject& o) {
      o.editExtras().transform = o.extras().transform ? Concat(*o.extras().transform, m) : m;
      return kResultOk;
    });
  });
}
uint32_t GetObjectDataSize(ObjectRef object) { return CurrentHost().procs().GetPluginObjectDataSize(object); }
void* GetObjectDataPtr(ObjectRef object) { return CurrentHost().procs().GetObjectRecord(object); }
int32_t ReplaceObjectData(ObjectRef object, const void* data, uint32_t size) {
  return CurrentHost().procs().SetObjectData(object, data, size);
}
int32_t RecordObjectState(ObjectRef object) {
  const std::vector<ObjectRef> targets = Docs().Targets(object);
  if (targets.empty()) return kResultRefused;
  return CurrentHost().undo().AddState(MakeObjectUndoState(CurrentHost(), targets));
}
int32_t BeginObjectEdit(ObjectRef object) {
  const int32_t status = CurrentHost().undo().BeginGroup();
  if (status != kResultOk) return status;
  if (RecordObjectState(object) != kResultOk) {
    CurrentHost().undo().EndGroup(kResultOk);
    return kResultRefused;
  }
  Docs().attachments().Send(TM_ATTACHMENT_EDIT_BEGIN, {object}, EventAbout(object));
  return kResultOk;
}
int32_t EndObjectEdit(ObjectRef object, int32_t status) {
  if (status == kResultOk) {
    for (ObjectRef ref : Docs().Targets(object)) Docs().RecalcBounds(*Docs().FindObject(ref));
    Docs().attachments().Send(TM_ATTACHMENT_EDIT_END, {object}, EventAbout(object));
  }
  const int32_t ended = CurrentHost().undo().EndGroup(status);
  if (status == kResultOk) {
    ObjectRef edited = object;
    Docs().Broadcast(TM_OBJECT_EDITED, &edited);
  }
  return ended;
}
int32_t FlattenObject(void** out, ObjectRef object, int32_t /*withPaint*/) {
  if (out == nullptr) return kResultRefused;
  *out = nullptr;
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return kResultRefused;
  const auto picture = PictureOfObject(CurrentHost(), found->ref);
  if (!picture) return kResultRefused;
  auto* block = static_cast<std::byte*>(CurrentHost().procs().AllocMemBlock(uint32_t(picture->size()), kMemFlagPlain));
  if (block == nullptr) return -108;
  std::memcpy(block, picture->data(), picture->size());
  *out = block;
  return kResultOk;
}

int32_t ReadObjectData(ObjectRef object, void* buffer, uint32_t size) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr || (buffer == nullptr && size > 0) || !ModuleBlockHolds(buffer, size)) return kResultRefused;
  const size_t n = std::min<size_t>(size, found->record.size());
  if (n > 0) std::memcpy(buffer, found->record.data(), n);
  return kResultOk;
}
int32_t ExchangeObjects(ObjectRef a, ObjectRef b) {
  DrawingObject* first = Docs().FindObject(a);
  DrawingObject* second = Docs().FindObject(b);
  if (first == nullptr || second == nullptr || a == b) return kResultRefused;
  ObjectChange step(CurrentHost(), {a, b});
  std::vector<ObjectRef>* listA = Docs().Container(*first);
  std::vector<ObjectRef>* listB = Docs().Container(*second);
  if (listA) std::replace(listA->begin(), listA->end(), a, kNoObject);
  if (listB) std::replace(listB->begin(), listB->end(), b, a);
  if (listA) std::replace(listA->begin(), listA->end(), kNoObject, b);
  std::swap(first->layer, second->layer);
  std::swap(first->parent, second->parent);
  for (DrawingObject* o : {first, second}) {
    if (DrawingObject* group = Docs().FindObject(o->parent)) Docs().SyncGroupRecord(*group);
  }
  step.Commit();
  return kResultOk;
}
int32_t RecalcObject(ObjectRef object) {
  const std::vector<ObjectRef> targets = Docs().Targets(object);
  for (ObjectRef ref : targets) Docs().RecalcBounds(*Docs().FindObject(ref));
  return targets.empty() ? kResultRefused : kResultOk;
}

// --- GroupService (members from 1)

ObjectRef NewGroup() {
  ObjectRef group = kNoObject;
  return CreateObject(&group, kObjectGroup) == kResultOk ? group : kNoObject;
}
int32_t GetChildCount(ObjectRef group) { return CurrentHost().procs().CountMemberObjects(group); }
ObjectRef GetChild(ObjectRef group, int32_t index) { return CurrentHost().procs().GetMemberObject(group, index - 1); }
int32_t InsertChildAt(ObjectRef group, ObjectRef object, int32_t index) {
  return JoinGroup(group, object, index < 1 ? SIZE_MAX : size_t(index - 1));
}
int32_t InsertChild(ObjectRef group, ObjectRef object, int32_t index) { return InsertChildAt(group, object, index); }
int32_t ConvertGroup(ObjectRef group, ObjectRef* result) {
  const DrawingObject* found = Docs().FindObject(group);
  if (result == nullptr || found == nullptr || found->kind() != kObjectGroup || found->placed() ||
      found->members.empty()) {
    return kResultRefused;
  }
  std::vector<FixedPoint> points;
  bool closed = true;  // the joined curve is closed when all its parts were
  for (ObjectRef member : found->members) {
    const DrawingObject* curve = Docs().FindObject(member);
    if (curve == nullptr || curve->kind() != kObjectBezier) return kResultRefused;
    points.insert(points.end(), curve->points.begin(), curve->points.end());
    closed = closed && (curve->header.flags & kObjectClosed) != 0;
  }
  HostProcs& procs = CurrentHost().procs();
  ObjectRef made = kNoObject;
  if (CreateObject(&made, kObjectBezier) != kResultOk) return kResultRefused;
  const ObjectRef first = found->members.front();
  if (procs.SetObjectPoints(made, points.data(), int32_t(points.size())) != kResultOk) {
    Docs().Dispose(made);
    return kResultRefused;
  }
  procs.SetObjectFillInk(made, procs.GetObjectFillInk(first));
  procs.SetObjectPenInk(made, procs.GetObjectPenInk(first));
  procs.SetObjectStroke(made, procs.GetObjectStroke(first));
  if (closed) procs.SetObjectFlags(made, kObjectClosed, 1);
  Docs().Dispose(group);
  *result = made;
  return kResultOk;
}
int32_t RemoveChild(ObjectRef group, ObjectRef object) {
  return CurrentHost().procs().RemoveGroupMember(group, object);
}
int32_t DissolveGroup(ObjectRef group) { return DissolveGroupWithEvents(group); }

// --- SelectionService

int32_t GetSelectionCount() { return int32_t(Docs().Targets(kSelectionObject).size()); }
ObjectRef GetSelectedObject(int32_t index) {
  const std::vector<ObjectRef> selected = Docs().Targets(kSelectionObject);
  return index >= 1 && size_t(index) <= selected.size() ? selected[size_t(index - 1)] : kNoObject;
}
// `where` is where the caller found the object: its 12-byte position, its
// layer (the reference as the pointer's value), or null. A place the object
// is not at is refused. The flag is kept for the one who asks.
int32_t SelectObject(ObjectRef object, const void* where, int32_t flag, int32_t /*reserved*/) {
  // An attachment stands for its members, wherever they are.
  if (Docs().attachments().Find(object) != nullptr) return Docs().Select(object);
  DrawingObject* found = Docs().FindObject(object);
  if (found == nullptr) return kResultRefused;
  if (where != nullptr) {
    const Layer* layer = Docs().LayerOf(*found);
    const auto asLayer = int32_t(reinterpret_cast<intptr_t>(where));
    if (reinterpret_cast<intptr_t>(where) == intptr_t(asLayer) && Docs().FindLayer(asLayer) != nullptr) {
      if (layer == nullptr || layer->ref != asLayer) return kResultRefused;
    } else {
      if (!ModuleBlockHolds(where, sizeof(ObjectPosition))) return kResultRefused;
      ObjectPosition position{};
      std::memcpy(&position, where, sizeof position);
      ObjectPosition actual{};
      if (!CurrentHost().services().page->FindObjectLayer(0, object, &actual) || actual.layer != position.layer ||
          (position.index != 0 && actual.index != position.index)) {
        return kResultRefused;
      }
    }
  }
  Docs().SetLastSelectFlag(flag);
  return Docs().Select(object);
}
int32_t DeselectObjectOp(ObjectRef object) { return Docs().Deselect(object); }
int32_t DeselectAll() { return Docs().ClearSelection(); }
int32_t IsObjectSelected(ObjectRef object) { return Docs().IsSelected(object) ? 1 : 0; }
int32_t SpansLayers() {
  LayerRef first = kNoRef;
  for (ObjectRef ref : Docs().Targets(kSelectionObject)) {
    Layer* layer = Docs().LayerOf(*Docs().FindObject(ref));
    const LayerRef here = layer ? layer->ref : kNoRef;
    if (first == kNoRef) first = here;
    if (here != first) return 1;
  }
  return 0;
}
void HideSelection() { Docs().SetSelectionHidden(true); }
void ShowSelection() { Docs().SetSelectionHidden(false); }
void UpdateSelection() {}
int32_t GetSelectionList(ObjectList** list) {
  if (list == nullptr) return kResultRefused;
  *list = Docs().NewList();
  (*list)->items = Docs().Targets(kSelectionObject);
  return kResultOk;
}
ObjectList* NewObjectList() { return Docs().NewList(); }
int32_t AddToSelectionList(ObjectList* list, ObjectRef object) {
  if (Docs().FindList(list) == nullptr || Docs().FindObject(object) == nullptr) return kResultRefused;
  list->items.push_back(object);
  return kResultOk;
}
int32_t EmptySelectionList(ObjectList* list) {
  if (Docs().FindList(list) == nullptr) return kResultRefused;
  list->items.clear();
  return kResultOk;
}
int32_t GetListCount(ObjectList* list) { return Docs().FindList(list) ? int32_t(list->items.size()) : 0; }
ObjectRef GetListItem(ObjectList* list, int32_t index) {
  if (Docs().FindList(list) == nullptr || index < 1 || size_t(index) > list->items.size()) return kNoObject;
  return list->items[size_t(index - 1)];
}
int32_t ApplySelectionList(ObjectList* list) {
  Document* document = ServicesCurrent();
  if (Docs().FindList(list) == nullptr || document == nullptr) return kResultRefused;
  // In list order, each object once; a set keeps a long list linear.
  std::vector<ObjectRef> chosen;
  std::unordered_set<ObjectRef> seen;
  for (ObjectRef ref : list->items) {
    DrawingObject* o = Docs().FindObject(ref);
    if (o && o->placed() && o->document == document->ref && seen.insert(ref).second) chosen.push_back(ref);
  }
  if (chosen == document->selection) return kResultOk;
  document->selection = chosen;
  Docs().NotifySelectionChanged();
  return kResultOk;
}
void DisposeObjectList(ObjectList* list) { Docs().DisposeList(list); }

// --- TransformService

int32_t GetMatrix(const std::optional<Matrix>& held, Matrix* matrix) {
  if (!held) return 0;
  if (matrix) *matrix = *held;
  return 1;
}
int32_t GetObjectTransform(ObjectRef object, Matrix* matrix) {
  DrawingObject* found = Docs().Single(object);
  return found ? GetMatrix(found->extras().transform, matrix) : 0;
}
int32_t SetObjectTransform(ObjectRef object, const Matrix* matrix) {
  std::optional<Matrix> value;
  if (matrix) value = *matrix;
  return TransformWithEvents(object, kTransformMatrix, [&] {
    return ChangeObjects(object, [&value](DrawingObject& o) {
      o.editExtras().transform = value;
      return kResultOk;
    });
  });
}
int32_t HasObjectTransform(ObjectRef object) { return GetObjectTransform(object, nullptr); }
int32_t GetEffectiveTransform(ObjectRef object, Matrix* matrix) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return 0;
  std::optional<Matrix> effective;
  for (DrawingObject* o = found; o != nullptr; o = Docs().FindObject(o->parent)) {
    if (o->extras().transform)
      effective = effective ? Concat(*effective, *o->extras().transform) : *o->extras().transform;
  }
  return GetMatrix(effective, matrix);
}
int32_t GetFillMatrix(ObjectRef object, Matrix* matrix) {
  DrawingObject* found = Docs().Single(object);
  return found ? GetMatrix(found->extras().fillMatrix, matrix) : 0;
}
int32_t SetFillMatrix(ObjectRef object, const Matrix* matrix) {
  std::optional<Matrix> value;
  if (matrix) value = *matrix;
  return ChangeObjects(object, [&value](DrawingObject& o) {
    o.editExtras().fillMatrix = value;
    return kResultOk;
  });
}
int32_t GetPenMatrix(ObjectRef object, Matrix* matrix) {
  DrawingObject* found = Docs().Single(object);
  return found ? GetMatrix(found->extras().penMatrix, matrix) : 0;
}
int32_t SetPenMatrix(ObjectRef object, const Matrix* matrix) {
  std::optional<Matrix> value;
  if (matrix) value = *matrix;
  return ChangeObjects(object, [&value](DrawingObject& o) {
    o.editExtras().penMatrix = value;
    return kResultOk;
  });
}
uint32_t GetObjectFlagBits(ObjectRef object) { return CurrentHost().procs().GetObjectFlags(object); }
int32_t SetObjectFlagBits(ObjectRef object, uint32_t mask, int32_t on) {
  if (Docs().Targets(object).empty()) return kResultRefused;
  CurrentHost().procs().SetObjectFlags(object, mask, on);
  return kResultOk;
}
// The plug-in objects among `object`'s targets whose lock bit `bits` turns.
std::vector<ObjectRef> PluginsLockTurned(ObjectRef object, uint32_t mask, uint32_t bits) {
  std::vector<ObjectRef> turned;
  if ((mask & kObjectLocked) == 0) return turned;
  for (ObjectRef ref : Docs().Targets(object)) {
    const DrawingObject* found = Docs().FindObject(ref);
    if (found->kind() == kObjectPlugin && ((found->header.flags ^ bits) & kObjectLocked) != 0) turned.push_back(ref);
  }
  return turned;
}

// A plug-in object's owner hears that the object was locked or unlocked, so
// that what it keeps beside the object (a text's path) is locked with it, in
// the same undo step.
int32_t ChangeObjectFlagBits(ObjectRef object, uint32_t mask, uint32_t bits) {
  const std::vector<ObjectRef> turned = PluginsLockTurned(object, mask, bits);
  Undo& undo = CurrentHost().undo();
  if (!turned.empty()) undo.BeginGroup();
  const int32_t status = ChangeObjects(
      object,
      [mask, bits](DrawingObject& o) {
        o.header.flags = (o.header.flags & ~mask) | (bits & mask);
        return kResultOk;
      },
      false);
  if (turned.empty()) return status;
  const uint32_t code = (bits & kObjectLocked) != 0 ? TM_OBJECT_PATH_FLAG_ON : TM_OBJECT_PATH_FLAG_OFF;
  for (ObjectRef ref : turned) {
    const DrawingObject* found = status == kResultOk ? Docs().FindObject(ref) : nullptr;
    ObjectRef told = ref;
    if (found != nullptr) Docs().SendToOwner(*found, code, &told);
  }
  undo.EndGroup(status);
  return status;
}

}  // namespace

DocumentService* DocumentServiceTable() {
  static DocumentService table = {
      .GetCurrentDocument = &GetCurrentDocument,
      .SetCurrentDocument = &SetCurrentDocument,
      .CountDocuments = &CountDocuments,
      .GetNthDocument = &GetNthDocument,
      .GetLayoutType = &GetLayoutType,
      .IsAnimationDocument = &IsAnimationDocument,
      .GetFacingPages = &GetFacingPages,
      .SetFacingPages = &SetFacingPages,
      .GetDocumentSetup = &GetDocumentSetup,
      .SetDocumentSetup = &SetDocumentSetup,
      .SetPageSize = &SetPageSize,
      .GetMargins = &GetMargins,
      .SetMargins = &SetMargins,
      .GetDocumentExtent = &GetDocumentExtent,
      .SetDocumentExtent = &SetDocumentExtent,
      .HasDocumentTransform = &HasDocumentTransform,
      .GetDocumentTransform = &GetDocumentTransform,
      .SetRedrawEnabled = &SetRedrawEnabled,
      .IsRedrawInterrupted = &IsRedrawInterrupted,
      .RedrawDocument = &RedrawDocument,
      .RefreshAllViews = &RefreshAllViews,
      .UpdateObject = &UpdateObject,
      .RefreshObject = &RefreshObject,
      .InvalidateDocumentRect = &InvalidateDocumentRect,
      .MarkDocumentChanged = &MarkDocumentChanged,
      .BeginPortAccess = &BeginPortAccess,
      .EndPortAccess = &EndPortAccess,
      .GetOnionSkinRange = &GetOnionSkinRange,
      .SetOnionSkinRange = &SetOnionSkinRange,
      .GetZeroPoint = &GetZeroPoint,
      .SetZeroPoint = &SetZeroPoint,
      .GetDocumentSettings = &GetDocumentSettings,
      .SetDocumentSettings = &SetDocumentSettings,
      .GetDocumentPathText = &GetDocumentPathText,
      .GetDocumentUnitRecord = &GetDocumentUnitRecord,
      .SetDocumentUnitRecord = &SetDocumentUnitRecord,
      // The user interface puts in its own when it starts (ui_procs.cpp).
      .IsToolHookActive = nullptr,
      .RegisterScaleUnit = nullptr,  // document_scale_units.cpp
      .SelectScaleUnit = nullptr,
      .GetPageLayout = &GetPageLayout,
      .SetPageLayout = &SetPageLayout,
  };
  return &table;
}

ObjectService* ObjectServiceTable() {
  static ObjectService table = {
      .CreateObject = &CreateObject,
      .NewPluginObject = &NewPluginObject,
      .DeleteObject = &DeleteObject,
      .DisposeObject = &DisposeObjectOp,
      .CopyObject = &CopyObject,
      .GetObjectFrameRect = &GetObjectFrameRect,
      .GetObjectRect = &GetObjectRect,
      .SetObjectRect = &SetObjectRect,
      .SetObjectBoundsRect = &SetObjectRect,
      .MoveObject = &MoveObject,
      .TransformObject = &TransformObject,
      .GetObjectDataSize = &GetObjectDataSize,
      .GetObjectDataPtr = &GetObjectDataPtr,
      .ReplaceObjectData = &ReplaceObjectData,
      .RecordObjectState = &RecordObjectState,
      .BeginObjectEdit = &BeginObjectEdit,
      .EndObjectEdit = &EndObjectEdit,
      .ExchangeObjects = &ExchangeObjects,
      .RecalcObject = &RecalcObject,
      .ReadObjectData = &ReadObjectData,
      .FlattenObject = &FlattenObject,
      .GetStrokedBounds = &GetStrokedBounds,
      .GetTextAlignBounds = &GetTextAlignBounds,
  };
  return &table;
}

GroupService* GroupServiceTable() {
  static GroupService table = {
      .NewGroup = &NewGroup,
      .GetChildCount = &GetChildCount,
      .GetChild = &GetChild,
      .InsertChild = &InsertChild,
      .InsertChildAt = &InsertChildAt,
      .RemoveChild = &RemoveChild,
      .DissolveGroup = &DissolveGroup,
      .ConvertGroup = &ConvertGroup,
  };
  return &table;
}

SelectionService* SelectionServiceTable() {
  static SelectionService table = {
      .GetSelectionCount = &GetSelectionCount,
      .GetSelectedObject = &GetSelectedObject,
      .SelectObject = &SelectObject,
      .DeselectObject = &DeselectObjectOp,
      .DeselectAll = &DeselectAll,
      .ClearSelection = &DeselectAll,
      .IsObjectSelected = &IsObjectSelected,
      .SpansLayers = &SpansLayers,
      .HideSelection = &HideSelection,
      .ShowSelection = &ShowSelection,
      .UpdateSelection = &UpdateSelection,
      .GetSelectionList = &GetSelectionList,
      .NewObjectList = &NewObjectList,
      .AddToSelectionList = &AddToSelectionList,
      .EmptySelectionList = &EmptySelectionList,
      .GetListCount = &GetListCount,
      .GetListItem = &GetListItem,
      .ApplySelectionList = &ApplySelectionList,
      .DisposeObjectList = &DisposeObjectList,
  };
  return &table;
}

TransformService* TransformServiceTable() {
  static TransformService table = {
      .GetObjectTransform = &GetObjectTransform,
      .SetObjectTransform = &SetObjectTransform,
      .HasObjectTransform = &HasObjectTransform,
      .GetEffectiveTransform = &GetEffectiveTransform,
      .GetFillMatrix = &GetFillMatrix,
      .SetFillMatrix = &SetFillMatrix,
      .GetPenMatrix = &GetPenMatrix,
      .SetPenMatrix = &SetPenMatrix,
      .GetObjectFlagBits = &GetObjectFlagBits,
      .SetObjectFlagBits = &SetObjectFlagBits,
      .ChangeObjectFlagBits = &ChangeObjectFlagBits,
      .GetObjectMatrix = &GetObjectTransform,
      .SetObjectMatrix = &SetObjectTransform,
  };
  return &table;
}

void InstallDocumentServices(HostServices& services) {
  services.document = DocumentServiceTable();
  services.page = PageServiceTable();
  services.object = ObjectServiceTable();
  services.group = GroupServiceTable();
  services.selection = SelectionServiceTable();
  services.transform = TransformServiceTable();
  services.guide = GuideServiceTable();
  services.objectAttribute = ObjectAttributeServiceTable();
  services.properties = PropertyServiceTable();
}

}  // namespace lm::host
