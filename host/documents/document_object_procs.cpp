// The plain object operations of HostProcs: kinds, header, fields, records
// and tagged blocks, geometry, groups.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "document_events.h"
#include "document_geometry.h"
#include "document_ops.h"
#include "host/object_transforms.h"
#include "host/text.h"
#include "host/tools.h"
#include "page_service_parts.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/services/page_service.h"

namespace lm::host {
namespace {

// --- kinds and header

ObjectRef NewObject() { return Docs().NewObject(); }

int32_t MakeObjectOfKind(int32_t kind, ObjectRef object) {
  DrawingObject* found = Docs().FindObject(object);
  if (found == nullptr) return kResultRefused;
  const int32_t status = Docs().MakeKind(*found, kind);
  // A new text box takes the document's frame for new text boxes.
  const Document* document = Docs().FindDocument(found->document);
  if (status == kResultOk && kind == kObjectText && document != nullptr) {
    const DocumentText& defaults = document->text;
    if (defaults.textBoxFrame != 0 && Docs().FindStroke(StrokeRef(defaults.textBoxFrame)) != nullptr) {
      Docs().SetStroke(*found, StrokeRef(defaults.textBoxFrame));
    }
    if (defaults.textBoxFrameInk != 0 && Docs().FindInk(InkRef(defaults.textBoxFrameInk)) != nullptr) {
      Docs().SetPenInk(*found, InkRef(defaults.textBoxFrameInk));
    }
  }
  return status;
}

void SetObjectKind(ObjectRef object, int32_t kind) {
  if (DrawingObject* found = Docs().FindObject(object); found && kind >= 0 && kind <= 127) {
    found->header.kind = int8_t(kind);
    Docs().SyncGroupRecord(*found);
  }
}

int32_t GetObjectKind(ObjectRef object) {
  if (object == kSelectionObject) {
    const std::vector<ObjectRef> selected = Docs().Targets(object);
    if (selected.size() > 1) return kObjectGroup;
  }
  DrawingObject* found = Docs().Single(object);
  return found ? found->kind() : -1;
}

void DisposeObject(ObjectRef object) {
  const std::vector<ObjectRef> targets = Docs().Targets(object);
  for (ObjectRef ref : targets) {
    DrawingObject* found = Docs().FindObject(ref);
    if (found && !Docs().MayEdit(*found)) return;
  }
  const std::vector<ObjectRef> kept = SendDeleted(targets);
  for (ObjectRef ref : targets) {
    if (!KeptByOwner(kept, ref)) Docs().Dispose(ref);
  }
}

ObjectRef DuplicateObject(ObjectRef object) {
  DrawingObject* found = Docs().Single(object);
  return found ? Docs().Duplicate(found->ref) : kNoObject;
}

ObjectHeader* GetObjectHeader(ObjectRef object) {
  DrawingObject* found = Docs().Single(object);
  return found ? &found->header : nullptr;
}

uint32_t GetObjectFlags(ObjectRef object) {
  DrawingObject* found = Docs().Single(object);
  return found ? found->header.flags : 0;
}

int32_t IsObjectProtected(ObjectRef object) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return 0;
  if (found->header.flags & kObjectLocked) return 1;
  PageService& pages = *CurrentHost().services().page;
  ObjectPosition position{};
  if (pages.GetObjectPosition(found->ref, &position) != kResultOk || position.layer == kNoRef) return 0;
  return pages.GetLayerLocked(position.layer) != 0 || pages.IsLayerProtected(position.layer) != 0 ? 1 : 0;
}

uint8_t IsObjectLocked(ObjectRef object) {
  if (IsObjectProtected(object) == 0) return 0;
  CurrentHost().procs().ShowAlert("The layer is locked. Unlock it to make this change.", "OK", "", "");
  return 1;
}

// The view is asked for the object's bounds, grown by its stroke's reach
// and the handles' half size when asked.
void InvalidateObject(ObjectRef object, int32_t grow) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return;
  FixedRect area = found->header.bounds;
  if (grow != 0) {
    const Fixed margin = DoubleToFixed(4.0);
    area = FixedRect{area.top - margin, area.left - margin, area.bottom + margin, area.right + margin};
  }
  Docs().invalidatedRects().push_back(area);
}

void SetObjectFlags(ObjectRef object, uint32_t mask, int32_t on) {
  ChangeObjects(
      object,
      [mask, on](DrawingObject& o) {
        o.header.flags = on ? (o.header.flags | mask) : (o.header.flags & ~mask);
        return kResultOk;
      },
      false);
}

int32_t GetObjectField(ObjectRef object, uint32_t selector) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return 0;
  switch (selector) {
    case kFieldDataSize: return int32_t(found->record.size());
    case kFieldTagAlt:
    case kFieldOwner: return int32_t(found->owner);
    case kFieldLink: return found->linked;
    case kFieldGroup: return found->parent;
    default: {
      auto it = found->extras().fields.find(selector);
      return it == found->extras().fields.end() ? 0 : it->second;
    }
  }
}

int32_t SetObjectField(ObjectRef object, int32_t value, uint32_t selector) {
  if (selector == kFieldDataSize || selector == kFieldGroup) return kResultRefused;  // follow the record and the group
  return ChangeObjects(object, [value, selector](DrawingObject& o) {
    switch (selector) {
      case kFieldTagAlt:
      case kFieldOwner: o.owner = uint32_t(value); break;
      case kFieldLink:
        if (value != kNoObject && Docs().FindObject(value) == nullptr) return kResultRefused;
        o.linked = value;
        break;
      default: o.editExtras().fields[selector] = value;
    }
    return kResultOk;
  });
}

ObjectRef GetLinkedObject(ObjectRef object, uint32_t selector) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return kNoObject;
  if (selector & kFieldGroup) return found->parent;
  if (selector & kFieldLink) return found->linked;
  return kNoObject;
}

int32_t SetLinkedObject(ObjectRef object, ObjectRef linked, uint32_t selector) {
  if (selector & kFieldGroup) {
    // Moving into a group: the object leaves its place for the group's end.
    DrawingObject* found = Docs().FindObject(object);
    if (found == nullptr || !Docs().MayEdit(*found)) return kResultRefused;
    AttachmentStep events(CurrentHost(), {object});
    const bool wasInGroup = found->parent != kNoObject;
    ObjectChange step(CurrentHost(), {object});
    if (found->placed()) Docs().Unplace(*found);
    if (wasInGroup) SendLeftGroup({object});
    if (linked == kNoObject) {
      step.Commit();
      events.Succeeded();
      return kResultOk;
    }
    const int32_t status = Docs().InsertMember(linked, object, SIZE_MAX);
    if (status != kResultOk) return status;
    step.Commit();
    SendJoinedGroup(linked, {object});
    events.Succeeded();
    return status;
  }
  return SetObjectField(object, linked, kFieldLink);
}

// Object types are plug-in owners: the index (from 1) of a running tool
// that has the code, 0 when none.
int32_t FindObjectTypeByCode(uint32_t ownerCode) {
  const int16_t tool = CurrentHost().tools().Find(ownerCode);
  return tool < 0 ? 0 : tool + 1;
}

// --- the record and tagged blocks

// An attachment's record, as its owner reads it, is the data it keeps in it.
void* GetObjectRecord(ObjectRef object) {
  if (Attachment* attachment = Docs().attachments().Find(object)) {
    return attachment->data.empty() ? nullptr : attachment->data.data();
  }
  DrawingObject* found = Docs().Single(object);
  return found && !found->record.empty() ? found->record.data() : nullptr;
}

int32_t SetObjectData(ObjectRef object, const void* data, uint32_t size) {
  if (!ModuleBlockHolds(data, data ? size : 0)) return kResultRefused;
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return kResultRefused;
  // `data` may point into the object's own record.
  std::vector<std::byte> bytes(size);
  if (data != nullptr && size > 0) std::memcpy(bytes.data(), data, size);
  return ChangeObjects(found->ref, [&bytes](DrawingObject& o) {
    o.record = bytes;
    return kResultOk;
  });
}

int32_t SetObjectRecordSize(ObjectRef object, uint32_t size) {
  if (Attachment* attachment = Docs().attachments().Find(object)) {
    attachment->data.resize(size);
    return kResultOk;
  }
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr || !Docs().MayEdit(*found)) return kResultRefused;
  if (found->locks > 0 && size > found->record.capacity()) return kResultRefused;  // a locked record stays put
  found->record.resize(size);
  return kResultOk;
}

uint32_t GetPluginObjectDataSize(ObjectRef object) {
  if (Attachment* attachment = Docs().attachments().Find(object)) return uint32_t(attachment->data.size());
  DrawingObject* found = Docs().Single(object);
  return found ? uint32_t(found->record.size()) : 0;
}

void* LockObject(ObjectRef object) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return nullptr;
  ++found->locks;
  return found->record.empty() ? nullptr : found->record.data();
}

void UnlockObject(ObjectRef object) {
  if (DrawingObject* found = Docs().Single(object); found && found->locks > 0) --found->locks;
}

TaggedBlock* FindTagged(DrawingObject& object, uint32_t tag, int32_t kind) {
  DrawingObject::Extras* extras = object.rare.Find();
  if (extras == nullptr) return nullptr;
  for (TaggedBlock& block : extras->tagged) {
    if (block.tag == tag && block.kind == kind) return &block;
  }
  return nullptr;
}

int32_t FindObjectData(ObjectRef object, uint32_t tag, int32_t kind, uint32_t* size, void** data) {
  if (data) *data = nullptr;
  if (size) *size = 0;
  DrawingObject* found = Docs().Single(object);
  TaggedBlock* block = found ? FindTagged(*found, tag, kind) : nullptr;
  if (block == nullptr) return kResultRefused;
  if (size) *size = uint32_t(block->bytes.size());
  if (data) *data = block->bytes.data();
  return kResultOk;
}

// Makes the block (zero-filled) or resizes an existing one, keeping its bytes.
int32_t NewObjectData(ObjectRef object, uint32_t tag, int32_t kind, uint32_t size, void** data) {
  if (data) *data = nullptr;
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return kResultRefused;
  TaggedBlock* block = FindTagged(*found, tag, kind);
  if (block == nullptr) {
    std::vector<TaggedBlock>& tagged = found->editExtras().tagged;
    tagged.push_back(TaggedBlock{tag, kind, {}});
    block = &tagged.back();
  }
  // Keep at least one byte so the block has an address.
  block->bytes.resize(size);
  block->bytes.reserve(1);
  if (data) *data = block->bytes.data();
  return kResultOk;
}

int32_t DeleteObjectData(ObjectRef object, uint32_t tag, int32_t kind) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr || FindTagged(*found, tag, kind) == nullptr) return kResultRefused;
  std::erase_if(found->editExtras().tagged, [&](const TaggedBlock& b) { return b.tag == tag && b.kind == kind; });
  return kResultOk;
}

// --- geometry

FixedRect UnionOfTargets(ObjectRef object, bool frame, bool* any) {
  FixedRect out{};
  *any = false;
  for (ObjectRef ref : Docs().Targets(object)) {
    const DrawingObject* o = Docs().FindObject(ref);
    const FixedRect& r = frame ? o->header.frame : o->header.bounds;
    out = *any ? UnionRect(out, r) : r;
    *any = true;
  }
  return out;
}

int32_t GetObjectBounds(ObjectRef object, FixedRect* bounds) {
  if (bounds == nullptr) return kResultRefused;
  bool any = false;
  *bounds = UnionOfTargets(object, false, &any);
  return any ? kResultOk : kResultRefused;
}

void GetObjectBoundsRect(FixedRect* bounds, ObjectRef object) { GetObjectBounds(object, bounds); }

// A group, then its members; a layer on several pages is walked once.
int32_t VisitObject(ObjectRef ref, ForEachObjectProc proc, void* data) {
  const DrawingObject* object = Docs().FindObject(ref);
  if (object == nullptr) return 0;
  const std::vector<ObjectRef> members = object->members;
  if (const int32_t stop = proc(ref, data)) return stop;
  for (ObjectRef member : members) {
    if (const int32_t stop = VisitObject(member, proc, data)) return stop;
  }
  return 0;
}

int32_t ForEachDocumentObject(ForEachObjectProc proc, void* data) {
  Document* document = Docs().current();
  if (proc == nullptr || document == nullptr) return 0;
  std::vector<LayerRef> walked;
  for (PageRef page : std::vector<PageRef>(document->pages)) {
    const Page* pageRecord = Docs().FindPage(page);
    if (pageRecord == nullptr) continue;
    for (LayerRef layer : std::vector<LayerRef>(pageRecord->layers)) {
      if (std::find(walked.begin(), walked.end(), layer) != walked.end()) continue;
      walked.push_back(layer);
      const Layer* layerRecord = Docs().FindLayer(layer);
      if (layerRecord == nullptr) continue;
      for (ObjectRef object : std::vector<ObjectRef>(layerRecord->objects)) {
        if (const int32_t stop = VisitObject(object, proc, data)) return stop;
      }
    }
  }
  return 0;
}

int32_t GetObjectFrame(ObjectRef object, FixedRect* frame) {
  if (frame == nullptr) return kResultRefused;
  bool any = false;
  *frame = UnionOfTargets(object, true, &any);
  return any ? kResultOk : kResultRefused;
}

// Maps the object's shape through `m`: points and the frame move; members
// follow; a plug-in object's owner is told the new frame.
void MapShape(DrawingObject& o, const Matrix& m) {
  if (o.kind() == kObjectPlugin) {
    ObjectRefRecord before{o.ref};
    Docs().SendToOwner(o, TM_OBJECT_FRAME_WILL_CHANGE, &before);
  }
  for (FixedPoint& p : o.points) p = Apply(m, p);
  o.header.frame = o.points.empty() ? ApplyToRect(m, o.header.frame) : PointsBox(o.points);
  if (o.extras().baseBounds) o.editExtras().baseBounds = ApplyToRect(m, *o.extras().baseBounds);
  if (o.extras().transform) {
    // Keep what is drawn consistent: the old transformation, conjugated.
    Matrix inverse = kIdentityMatrix;
    if (InvertAffineMatrix(m, inverse)) o.editExtras().transform = Concat(Concat(inverse, *o.extras().transform), m);
  }
  for (ObjectRef member : o.members) {
    if (DrawingObject* child = Docs().FindObject(member)) {
      MapShape(*child, m);
      Docs().RecalcBounds(*child);
    }
  }
  if (o.kind() == kObjectPlugin) {
    FixedRect frame = o.header.frame;
    ObjectNewFrameRecord record{o.ref, &frame};
    if (Docs().SendToOwner(o, TM_OBJECT_SET_FRAME, &record) > 0) o.header.frame = frame;
  }
}

// Box kinds keep their frame axis-aligned: a rotation becomes their
// transformation. Paths turn their points.
void TurnShape(DrawingObject& o, const Matrix& m) {
  const bool path = o.kind() == kObjectLine || o.kind() == kObjectPolygon || o.kind() == kObjectBezier;
  if (path) {
    MapShape(o, m);
    return;
  }
  if (o.kind() == kObjectGroup || o.kind() == kObjectComposite) {
    for (ObjectRef member : o.members) {
      if (DrawingObject* child = Docs().FindObject(member)) {
        TurnShape(*child, m);
        Docs().RecalcBounds(*child);
      }
    }
    return;
  }
  o.editExtras().transform = o.extras().transform ? Concat(*o.extras().transform, m) : m;
}

// The text frames among an object and its members whose shape block an
// owner keeps, with the frames they had before a change of size.
std::vector<std::pair<ObjectRef, FixedRect>> ShapedTextFrames(const DrawingObject& o) {
  std::vector<std::pair<ObjectRef, FixedRect>> found;
  if (o.kind() == kObjectText && !o.extras().text.shapeBlock.empty()) found.emplace_back(o.ref, o.header.frame);
  for (ObjectRef member : o.members) {
    if (const DrawingObject* child = Docs().FindObject(member)) {
      auto inner = ShapedTextFrames(*child);
      found.insert(found.end(), inner.begin(), inner.end());
    }
  }
  return found;
}

// Scales `o` with `scale`; the texts in it hear their frames were scaled.
template <typename Scale>
void ScaleTelling(DrawingObject& o, Scale scale) {
  const auto texts = ShapedTextFrames(o);
  scale(o);
  // The owner reads the width the frame has now from its bounds.
  if (!texts.empty()) Docs().RecalcBounds(o);
  for (const auto& [ref, before] : texts) CurrentHost().text().TellFrameScaled(ref, before);
}

int32_t SetObjectFrame(ObjectRef object, const FixedRect* frame) {
  if (frame == nullptr || frame->bottom < frame->top || frame->right < frame->left) return kResultRefused;
  const FixedRect target = *frame;
  return TransformWithEvents(object, kTransformFrame, [&] {
    return ChangeObjects(object, [target](DrawingObject& o) {
      const FixedRect& f = o.header.frame;
      // Spans in doubles: a frame may reach across the whole 16.16 range,
      // whose width does not fit in a 32-bit difference.
      const auto span = [](Fixed from, Fixed to) { return FixedToDouble(to) - FixedToDouble(from); };
      const double w = span(f.left, f.right), h = span(f.top, f.bottom);
      const double sx = w > 0 ? span(target.left, target.right) / w : 1;
      const double sy = h > 0 ? span(target.top, target.bottom) / h : 1;
      const Matrix m = Concat(ScalingAbout(sx, sy, FixedToDouble(f.left), FixedToDouble(f.top)),
                              Translation(span(f.left, target.left), span(f.top, target.top)));
      ScaleTelling(o, [&](DrawingObject& scaled) {
        MapShape(scaled, m);
        if (scaled.points.empty() && scaled.members.empty()) scaled.header.frame = target;
      });
      return kResultOk;
    });
  });
}

int32_t SetObjectBounds(const FixedRect* bounds, ObjectRef object) { return SetObjectFrame(object, bounds); }

int32_t OffsetObject(ObjectRef object, Fixed h, Fixed v) {
  return MoveWithEvents(object, h, v, [object](Fixed dh, Fixed dv) { return TranslateObjects(object, dh, dv); });
}

int32_t ScaleObject(ObjectRef object, Fixed sh, Fixed sv, const FixedPoint* origin) {
  if (sh <= 0 || sv <= 0) return kResultRefused;
  std::optional<FixedPoint> about;
  if (origin != nullptr) about = *origin;
  return TransformWithEvents(object, kTransformScale, [&] {
    return ChangeObjects(object, [&](DrawingObject& o) {
      const FixedPoint at = about.value_or(FixedPoint{o.header.frame.top, o.header.frame.left});
      ScaleTelling(o, [&](DrawingObject& scaled) {
        MapShape(scaled, ScalingAbout(FixedToDouble(sh), FixedToDouble(sv), FixedToDouble(at.h), FixedToDouble(at.v)));
      });
      return kResultOk;
    });
  });
}

int32_t RotateObject(ObjectRef object, Fixed degrees, const FixedPoint* pivot) {
  std::optional<FixedPoint> about;
  if (pivot != nullptr) about = *pivot;
  return TransformWithEvents(object, kTransformRotate, [&] {
    return ChangeObjects(object, [&](DrawingObject& o) {
      const FixedRect& b = o.header.bounds;
      // Halved in 64 bits: the sum of two far-apart places overflows a Fixed.
      const FixedPoint centre{Fixed((int64_t{b.top} + b.bottom) / 2), Fixed((int64_t{b.left} + b.right) / 2)};
      const FixedPoint at = about.value_or(centre);
      TurnShape(o, RotationAbout(FixedToDouble(degrees), FixedToDouble(at.h), FixedToDouble(at.v)));
      return kResultOk;
    });
  });
}

void RecalcObjectBounds(ObjectRef object, int32_t /*redraw*/) {
  for (ObjectRef ref : Docs().Targets(object)) Docs().RecalcBounds(*Docs().FindObject(ref));
}

MemBlock GetObjectPoints(ObjectRef object, int32_t /*copy*/) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return nullptr;
  const uint32_t size = uint32_t(sizeof(PointBlockHeader) + sizeof(FixedPoint) * found->points.size());
  MemBlock block = CurrentHost().procs().AllocMemBlock(size, 2);
  if (block == nullptr) return nullptr;
  const PointBlockHeader header{0, int32_t(found->points.size())};
  std::memcpy(block, &header, sizeof header);
  if (!found->points.empty()) {
    std::memcpy(static_cast<std::byte*>(block) + sizeof header, found->points.data(),
                sizeof(FixedPoint) * found->points.size());
  }
  return block;
}

int32_t SetObjectPoints(ObjectRef object, const FixedPoint* points, int32_t count) {
  if (count < 0 || (count > 0 && points == nullptr)) return kResultRefused;
  if (!ModuleBlockHolds(points, uint64_t(count) * sizeof(FixedPoint))) return kResultRefused;
  std::vector<FixedPoint> copy(points, points + count);
  return ChangeWithEvent(object, TM_ATTACHMENT_POINTS_CHANGED, 0, [&] {
    return ChangeObjects(object, [&copy](DrawingObject& o) {
      const int8_t k = o.kind();
      if (k != kObjectLine && k != kObjectPolygon && k != kObjectBezier) return kResultRefused;
      if (k == kObjectLine && copy.size() != 2) return kResultRefused;
      if (k == kObjectBezier && copy.size() % 4 != 0) return kResultRefused;
      o.points = copy;
      return kResultOk;
    });
  });
}

int32_t GetObjectCornerRadii(ObjectRef object, FixedPoint* radii) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr || radii == nullptr) return kResultRefused;
  *radii = found->cornerRadii;
  return kResultOk;
}

int32_t SetObjectCornerRadii(ObjectRef object, const FixedPoint* radii) {
  if (radii == nullptr || radii->v < 0 || radii->h < 0) return kResultRefused;
  const FixedPoint value = *radii;
  return ChangeObjects(object, [value](DrawingObject& o) {
    if (o.kind() != kObjectRoundRect) return kResultRefused;
    o.cornerRadii = value;
    return kResultOk;
  });
}

int32_t SetShapeParameters(ObjectRef object, Fixed a, Fixed b) {
  return ChangeObjects(object, [a, b](DrawingObject& o) {
    if (o.kind() == kObjectArc) {
      o.editExtras().fields[kFieldArcStart] = a;
      o.editExtras().fields[kFieldArcSweep] = b;
      return kResultOk;
    }
    if (o.kind() != kObjectRoundRect || a < 0 || b < 0) return kResultRefused;
    o.cornerRadii = {b, a};
    return kResultOk;
  });
}

int32_t GetObjectName(ObjectRef object, char* name, int32_t size) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr || name == nullptr || size <= 0) return kResultRefused;
  CopyBounded(found->extras().name, name, std::min(size, kObjectNameSize));
  return kResultOk;
}

int32_t SetObjectName(ObjectRef object, const char* name) {
  const std::string text = BoundedText(name, kObjectNameSize);
  return ChangeObjects(
      object,
      [&text](DrawingObject& o) {
        o.editExtras().name = text;
        return kResultOk;
      },
      false);
}

int32_t GetObjectStackPosition(ObjectRef object) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return 0;
  size_t index = 0;
  std::vector<ObjectRef>* list = Docs().Container(*found, &index);
  return list ? int32_t(index) + 1 : 0;
}

int32_t SetObjectStackPosition(ObjectRef object, int32_t position) {
  DrawingObject* found = Docs().Single(object);
  size_t index = 0;
  std::vector<ObjectRef>* list = found != nullptr ? Docs().Container(*found, &index) : nullptr;
  if (list == nullptr || position < 1) return kResultRefused;
  const size_t target = std::min(size_t(position - 1), list->size() - 1);
  if (target == index) return kResultOk;
  ObjectChange step(CurrentHost(), {object});
  list->erase(list->begin() + ptrdiff_t(index));
  list->insert(list->begin() + ptrdiff_t(target), object);
  if (DrawingObject* group = Docs().FindObject(found->parent)) Docs().SyncGroupRecord(*group);
  step.Commit();
  return kResultOk;
}

// A measure its owner takes again whenever the drawing changes, not a
// change of its own: no undo step keeps it.
int32_t SetObjectBaseBounds(ObjectRef object, const FixedRect* bounds) {
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr || bounds == nullptr || bounds->right < bounds->left || bounds->bottom < bounds->top)
    return kResultRefused;
  found->editExtras().baseBounds = *bounds;
  Docs().RecalcBounds(*found);
  return kResultOk;
}

// --- groups; 1 as the group is the selection

int32_t CountMemberObjects(ObjectRef group) {
  if (group == kSelectionObject) return int32_t(Docs().Targets(group).size());
  DrawingObject* found = Docs().FindObject(group);
  return found ? int32_t(found->members.size()) : 0;
}

int16_t IsSealedGroup(ObjectRef group) {
  const DrawingObject* found = Docs().FindObject(group);
  return found != nullptr && found->kind() == kObjectGroup && (found->header.flags & kObjectLocked) ? 1 : 0;
}

ObjectRef GetMemberObject(ObjectRef group, int32_t index) {
  if (index < 0) return kNoObject;
  std::vector<ObjectRef> members;
  if (group == kSelectionObject) {
    members = Docs().Targets(group);
  } else if (DrawingObject* found = Docs().FindObject(group)) {
    members = found->members;
  }
  return size_t(index) < members.size() ? members[size_t(index)] : kNoObject;
}

int32_t AppendChildObject(ObjectRef group, ObjectRef object) { return JoinGroup(group, object, SIZE_MAX); }

int32_t RemoveGroupMember(ObjectRef group, ObjectRef object) { return LeaveGroup(group, object); }

}  // namespace

int32_t TranslateObjects(ObjectRef object, Fixed h, Fixed v) {
  const Matrix m = Translation(FixedToDouble(h), FixedToDouble(v));
  return ChangeObjects(object, [&m](DrawingObject& o) {
    MapShape(o, m);
    return kResultOk;
  });
}

int32_t SaveUndoStateForObject(int16_t kind, ObjectRef object) {
  if (kind < kFirstUndoStateKind || kind > kLastUndoStateKind || Docs().FindObject(object) == nullptr) return 0;
  if (kind == kUndoStateObjectMade) {
    ObjectChange change(CurrentHost(), {});
    change.AddCreated(object);
    change.Commit();
  } else {
    ObjectChange change(CurrentHost(), {object});
    change.Commit();
  }
  return 1;
}

int32_t GetArcAngles(ObjectRef object, Fixed* start, Fixed* sweep) {
  const DrawingObject* found = Docs().Single(object);
  const bool arc = found != nullptr && found->kind() == kObjectArc;
  if (start != nullptr) *start = arc ? GetObjectField(object, kFieldArcStart) : 0;
  if (sweep != nullptr) *sweep = arc ? GetObjectField(object, kFieldArcSweep) : 0;
  return arc ? kResultOk : kResultRefused;
}

// The owners whose objects could not be expanded for want of their module,
// each reported once.
std::set<uint32_t>& UnexpandedOwners() {
  static std::set<uint32_t> owners;
  return owners;
}

int32_t ExpandPluginObject(ObjectRef object, ObjectRef* replacement) {
  if (replacement == nullptr) return kResultRefused;
  *replacement = kNoObject;
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr || found->kind() != kObjectPlugin) return kResultRefused;
  Host& host = CurrentHost();
  const int16_t owner = host.tools().Find(found->owner);
  if (owner < 0) {
    if (UnexpandedOwners().insert(found->owner).second)
      std::fprintf(stderr, "lumaro: objects of '%s' are not expanded: their module is not loaded\n",
                   FourCCText(found->owner).c_str());
    return kResultOk;
  }
  ObjectExpandRecord request{object, kNoObject};
  if (host.tools().Send<TM_OBJECT_EXPAND>(owner, request) != 1 || request.replacement == kNoObject) return kResultOk;
  // Only a new ordinary object stands for the plug-in object.
  const DrawingObject* made = Docs().Single(request.replacement);
  if (made == nullptr || made->kind() == kObjectPlugin || request.replacement == object) return kResultOk;
  *replacement = request.replacement;
  return kResultOk;
}

void InstallObjectProcs(HostProcs& procs) {
  procs.GetArcAngles = &GetArcAngles;
  procs.ExpandPluginObject = &ExpandPluginObject;
  procs.SaveUndoStateForObject = &SaveUndoStateForObject;
  procs.NewObject = &NewObject;
  procs.MakeObjectOfKind = &MakeObjectOfKind;
  procs.SetObjectKind = &SetObjectKind;
  procs.GetObjectKind = &GetObjectKind;
  procs.DisposeObject = &DisposeObject;
  procs.DuplicateObject = &DuplicateObject;
  InstallObjectDropProcs(procs);
  InstallRemovalProcs(procs);
  InstallObjectShapeProcs(procs);
  procs.GetObjectHeader = &GetObjectHeader;
  procs.GetObjectFlags = &GetObjectFlags;
  procs.IsObjectProtected = &IsObjectProtected;
  procs.IsObjectLocked = &IsObjectLocked;
  procs.InvalidateObject = &InvalidateObject;
  procs.SetObjectFlags = &SetObjectFlags;
  procs.GetObjectField = &GetObjectField;
  procs.SetObjectField = &SetObjectField;
  procs.GetLinkedObject = &GetLinkedObject;
  procs.SetLinkedObject = &SetLinkedObject;
  procs.FindObjectTypeByCode = &FindObjectTypeByCode;
  procs.GetObjectRecord = &GetObjectRecord;
  procs.SetObjectData = &SetObjectData;
  procs.SetObjectRecordSize = &SetObjectRecordSize;
  procs.ResizeObjectRecord = &SetObjectRecordSize;
  procs.SetObjectDataSize = &SetObjectRecordSize;
  procs.SizeObjectData = &SetObjectRecordSize;
  procs.GetPluginObjectDataSize = &GetPluginObjectDataSize;
  procs.GetPluginObjectData = &GetObjectRecord;
  procs.LockObject = &LockObject;
  procs.UnlockObject = &UnlockObject;
  procs.FindObjectData = &FindObjectData;
  procs.NewObjectData = &NewObjectData;
  procs.DeleteObjectData = &DeleteObjectData;
  procs.GetObjectBounds = &GetObjectBounds;
  procs.GetObjectBoundsRect = &GetObjectBoundsRect;
  procs.ForEachDocumentObject = &ForEachDocumentObject;
  procs.SetObjectBounds = &SetObjectBounds;
  procs.GetObjectFrame = &GetObjectFrame;
  procs.SetObjectFrame = &SetObjectFrame;
  procs.OffsetObject = &OffsetObject;
  procs.MoveObjectBy = &OffsetObject;
  procs.ScaleObject = &ScaleObject;
  procs.RotateObject = &RotateObject;
  procs.RecalcObjectBounds = &RecalcObjectBounds;
  procs.GetObjectPoints = &GetObjectPoints;
  procs.SetObjectPoints = &SetObjectPoints;
  procs.GetObjectCornerRadii = &GetObjectCornerRadii;
  procs.SetObjectCornerRadii = &SetObjectCornerRadii;
  procs.SetShapeParameters = &SetShapeParameters;
  procs.GetObjectName = &GetObjectName;
  procs.SetObjectName = &SetObjectName;
  procs.GetObjectStackPosition = &GetObjectStackPosition;
  procs.SetObjectStackPosition = &SetObjectStackPosition;
  procs.SetObjectBaseBounds = &SetObjectBaseBounds;
  procs.CountMemberObjects = &CountMemberObjects;
  procs.IsSealedGroup = &IsSealedGroup;
  procs.GetMemberObject = &GetMemberObject;
  procs.AppendChildObject = &AppendChildObject;
  procs.RemoveGroupMember = &RemoveGroupMember;
}

int32_t FlipObject(ObjectRef object, bool horizontal, FixedPoint about) {
  const Matrix mirror =
      ScalingAbout(horizontal ? -1 : 1, horizontal ? 1 : -1, FixedToDouble(about.h), FixedToDouble(about.v));
  return TransformWithEvents(object, kTransformScale, [&] {
    return ChangeObjects(object, [&](DrawingObject& o) {
      MapShape(o, mirror);
      return kResultOk;
    });
  });
}

}  // namespace lm::host
