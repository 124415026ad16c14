// Objects and handles at points of the document view (sdk/procs/hits.def),
// and the owners' handles of selected plug-in objects.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "document_ops.h"

namespace lm::host {

bool Documents::HitsObject(const DrawingObject& object, const FixedPoint& point, Fixed slop) {
  if (object.header.flags & (kObjectExcluded | kObjectHidden)) return false;
  if (object.kind() == kObjectGroup || object.kind() == kObjectComposite) {
    return std::any_of(object.members.begin(), object.members.end(), [&](ObjectRef member) {
      const DrawingObject* m = FindObject(member);
      return m != nullptr && HitsObject(*m, point, slop);
    });
  }
  // The owner is asked only about points its object's bounds hold.
  const FixedRect& b = object.header.bounds;
  if (point.v < b.top - slop || point.v > b.bottom + slop || point.h < b.left - slop || point.h > b.right + slop) {
    return false;
  }
  if (object.kind() == kObjectPlugin) {
    ObjectHitRecord record{point, object.ref, 0, 0};
    if (SendToOwner(object, TM_OBJECT_HIT_TEST, &record) != kResultRefused && record.answered != 0) {
      return record.hit != 0;
    }
  }
  return true;
}

void Documents::ShowSelectionHandles() {
  Document* document = current();
  std::vector<ObjectRef> shown;
  if (document != nullptr) {
    for (ObjectRef ref : document->selection) {
      const DrawingObject* object = FindObject(ref);
      if (object != nullptr && object->kind() == kObjectPlugin) shown.push_back(ref);
    }
  }
  const std::vector<ObjectRef> before = std::exchange(handlesShown_, shown);
  // The handles are drawn in mode 10: drawing them again takes them away.
  for (ObjectRef ref : before) {
    const DrawingObject* object = FindObject(ref);
    if (object == nullptr || std::find(shown.begin(), shown.end(), ref) != shown.end()) continue;
    ObjectHandlesRecord record{ref, ref, 0};
    SendToOwner(*object, TM_OBJECT_DRAW_HANDLES, &record);
  }
  for (ObjectRef ref : shown) {
    if (std::find(before.begin(), before.end(), ref) != before.end()) continue;
    ObjectHandlesRecord record{ref, ref, 1};
    SendToOwner(*FindObject(ref), TM_OBJECT_DRAW_HANDLES, &record);
  }
}

void Documents::DrawShownHandles() {
  for (ObjectRef ref : handlesShown_) {
    const DrawingObject* object = FindObject(ref);
    if (object == nullptr) continue;
    ObjectHandlesRecord record{ref, ref, 1};
    SendToOwner(*object, TM_OBJECT_DRAW_HANDLES, &record);
  }
}

MenuHandle Documents::ObjectMenu(ObjectRef ref) {
  const DrawingObject* object = FindObject(ref);
  if (object == nullptr) return nullptr;
  MenuHandle menu = host_.procs().NewMenu("Object", 0, 0);
  if (menu != nullptr && object->kind() == kObjectPlugin) {
    ObjectMenuRecord record{menu, ref};
    SendToOwner(*object, TM_OBJECT_MENU, &record);
  }
  return menu;
}

bool Documents::ChooseObjectMenuItem(ObjectRef ref, MenuHandle menu, int32_t index) {
  const DrawingObject* object = FindObject(ref);
  MenuHandle item = menu ? host_.procs().GetMenuItem(menu, index) : nullptr;
  if (object == nullptr || item == nullptr) return false;
  ObjectCommandRecord record{object->owner, host_.procs().GetMenuItemCommand(item), 0};
  Broadcast(TM_OBJECT_COMMAND, &record);
  return record.handled != 0;
}

namespace {

// Two window pixels around a point, in document units.
Fixed HitSlop() {
  const int32_t resolution = CurrentHost().globals().screenResolution;
  return DoubleToFixed(2.0 * 72.0 / (resolution > 0 ? resolution : 72));
}

FixedPoint ToDocument(WindowPoint window) {
  FixedPoint point{};
  CurrentHost().procs().WindowToDocPoint(&window, &point);
  return point;
}

// The innermost object under the point among `objects` (back to front).
ObjectRef Innermost(const std::vector<ObjectRef>& objects, const FixedPoint& point, Fixed slop) {
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    const DrawingObject* object = Docs().FindObject(*it);
    if (object == nullptr || !Docs().HitsObject(*object, point, slop)) continue;
    if (object->kind() == kObjectGroup || object->kind() == kObjectComposite) {
      const ObjectRef inner = Innermost(object->members, point, slop);
      if (inner != kNoObject) return inner;
    }
    return object->ref;
  }
  return kNoObject;
}

ObjectRef ObjectAtWindowPoint(WindowPoint window) {
  Document* document = Docs().current();
  const Page* page = document ? Docs().FindPage(document->currentPage) : nullptr;
  if (page == nullptr) return kNoObject;
  const FixedPoint point = ToDocument(window);
  const Fixed slop = HitSlop();
  for (auto it = page->layers.rbegin(); it != page->layers.rend(); ++it) {
    const Layer* layer = Docs().FindLayer(*it);
    if (layer == nullptr || !(layer->FlagsOn(page->ref) & kLayerVisible)) continue;
    const ObjectRef hit = Innermost(layer->objects, point, slop);
    if (hit != kNoObject) return hit;
  }
  return kNoObject;
}

int32_t IsObjectAtWindowPoint(WindowPoint window, ObjectRef object) {
  const DrawingObject* found = Docs().FindObject(object);
  return found != nullptr && Docs().HitsObject(*found, ToDocument(window), HitSlop()) ? 1 : 0;
}

int32_t IsPointOnHandle(WindowPoint window, WindowPoint handle) {
  return std::abs(window.v - handle.v) <= kHandleHalfSize && std::abs(window.h - handle.h) <= kHandleHalfSize ? 1 : 0;
}

void InvalidateHandleAt(const FixedPoint* point) {
  if (point != nullptr) Docs().invalidatedHandles().push_back(*point);
}

void HighlightHandleAt(const FixedPoint* point) {
  if (point != nullptr) Docs().highlightedHandles().push_back(*point);
}

FrameHandleBlock* NewFrameHandles(const FixedRect* frame) {
  if (frame == nullptr) return nullptr;
  auto* block = static_cast<FrameHandleBlock*>(CurrentHost().procs().AllocMemBlock(sizeof(FrameHandleBlock), 2));
  if (block == nullptr) return nullptr;
  const FixedPoint topLeft{frame->top, frame->left};
  *block = FrameHandleBlock{
      0,
      4,
      {topLeft, {frame->top, frame->right}, {frame->bottom, frame->right}, {frame->bottom, frame->left}, topLeft}};
  return block;
}

void DragOutline(const FixedPoint* from, const FixedPoint* to) {
  if (from != nullptr && to != nullptr) Docs().draggedEdges().emplace_back(*from, *to);
}

// Out of the selection quietly: the tool editing the frame gives it back
// with SelectOnly, which tells the listeners of the selection as it is then.
void DeselectForEdit(ObjectRef object) {
  if (Document* document = Docs().current()) std::erase(document->selection, object);
}

// The selected objects' areas are drawn again, their handles with them.
void RefreshSelectionDisplay() {
  Document* document = Docs().current();
  if (document == nullptr) return;
  for (ObjectRef ref : document->selection) {
    if (const DrawingObject* object = Docs().FindObject(ref))
      Docs().invalidatedRects().push_back(object->header.bounds);
  }
}

int16_t FrameHandleAt(ObjectRef object, WindowPoint window) {
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return -1;
  const FixedRect& r = found->header.bounds;
  const Fixed midV = r.top + (r.bottom - r.top) / 2, midH = r.left + (r.right - r.left) / 2;
  struct Place {
    int16_t handle;
    FixedPoint point;
  };
  // Corners before sides: on a frame too small to tell them apart, the
  // corner is what the user means to drag.
  const Place places[] = {{0, {r.top, r.left}},    {1, {r.top, r.right}}, {2, {r.bottom, r.right}},
                          {3, {r.bottom, r.left}}, {10, {r.top, midH}},   {11, {midV, r.right}},
                          {12, {r.bottom, midH}},  {13, {midV, r.left}}};
  for (const Place& place : places) {
    WindowPoint at{};
    CurrentHost().procs().DocToWindowPoint(&place.point, &at);
    if (IsPointOnHandle(window, at) != 0) return place.handle;
  }
  return -1;
}

ObjectRef GetEnclosingGroup(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  return found ? found->parent : kNoObject;
}

LayerRef GetObjectLayer(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  const Layer* layer = found ? Docs().LayerOf(*found) : nullptr;
  return layer ? layer->ref : kNoRef;
}

}  // namespace

void InstallHitProcs(HostProcs& procs) {
#define LM_PROC(name, offset, result, args) procs.name = name;
#define LM_PROC_ALIAS(name, alias, offset, result, args) procs.name = name;
#include "sdk/procs/hits.def"
#undef LM_PROC
#undef LM_PROC_ALIAS
  procs.NewFrameHandles = &NewFrameHandles;
  procs.DragOutline = &DragOutline;
  procs.DeselectForEdit = &DeselectForEdit;
  procs.RefreshSelectionDisplay = &RefreshSelectionDisplay;
}

}  // namespace lm::host
