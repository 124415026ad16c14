// The effect records of drawing objects, kept as tagged blocks so that they
// are stored and copied with the object.
#include <algorithm>
#include <cstring>

#include "document_geometry.h"
#include "document_ops.h"
#include "host/broker.h"
#include "host/effects.h"
#include "host/messages.h"
#include "host/tools.h"
#include "sdk/byte_order.h"
#include "sdk/envelope_records.h"
#include "sdk/services/effect_record_suite.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/suite_broker.h"

namespace lm::host {
namespace {

constexpr uint32_t kEffectTag = FourCC("Efct");
constexpr uint32_t kEffectObjectTag = FourCC("EfOb");

const TaggedBlock* Tagged(const DrawingObject& object, uint32_t tag) {
  const auto found = std::ranges::find_if(object.extras().tagged, [&](const TaggedBlock& b) { return b.tag == tag; });
  return found != object.extras().tagged.end() ? &*found : nullptr;
}

TaggedBlock* Record(int32_t object) {
  DrawingObject* found = Docs().FindObject(object);
  DrawingObject::Extras* extras = found ? found->rare.Find() : nullptr;
  if (extras == nullptr) return nullptr;
  const auto at = std::ranges::find_if(extras->tagged, [](const TaggedBlock& b) { return b.tag == kEffectTag; });
  return at != extras->tagged.end() && at->bytes.size() >= 4 ? &*at : nullptr;
}

int32_t IsEffectObject(int32_t object) {
  const DrawingObject* found = Docs().FindObject(object);
  return found != nullptr && Tagged(*found, kEffectObjectTag) != nullptr ? 1 : 0;
}

uint32_t GetEffectOwner(int32_t effect) {
  const TaggedBlock* record = Record(effect);
  return record != nullptr ? LoadLE32(record->bytes.data()) : 0;
}

int32_t GetObjectEffect(int32_t object) { return Record(object) != nullptr ? object : 0; }

void* GetEffectRecordData(int32_t effect) {
  TaggedBlock* record = Record(effect);
  return record != nullptr ? record->bytes.data() + 4 : nullptr;
}

uint32_t GetEffectRecordSize(int32_t effect) {
  const TaggedBlock* record = Record(effect);
  return record != nullptr ? uint32_t(record->bytes.size() - 4) : 0;
}

}  // namespace

bool SwapForeignEffectRecord(Host& host, TaggedBlock& block) {
  if (block.tag != kEffectTag || block.bytes.size() <= 4) return true;
  const int16_t owner = host.tools().Find(LoadLE32(block.bytes.data()));
  EffectSwapRecord swap{block.bytes.data() + 4, uint32_t(block.bytes.size() - 4), 0};
  return owner >= 0 && host.tools().Send<TM_SWAP_EFFECT_BLOCK>(owner, swap) >= 0 && swap.turned != 0;
}

namespace {

// Keeps a placed object's state before an effect change in the open step,
// so that Undo puts the plain object (or the former record) back. It goes
// in before the changes of the operations the change calls, so that it is
// undone after them.
void KeepForUndo(const DrawingObject& object, ObjectRef ref) {
  if (!object.placed()) return;
  ObjectChange step(CurrentHost(), {ref});
  step.Commit();
}

int32_t AttachEffectData(int32_t object, uint32_t owner, const void* data, uint32_t size) {
  DrawingObject* found = Docs().FindObject(object);
  if (found == nullptr || (size > 0 && data == nullptr) || !ModuleBlockHolds(data, size)) return kResultRefused;
  KeepForUndo(*found, object);
  std::vector<std::byte> bytes(4 + size);
  StoreLE32(bytes.data(), owner);
  if (size > 0) std::memcpy(bytes.data() + 4, data, size);
  std::vector<TaggedBlock>& tagged = found->editExtras().tagged;
  std::erase_if(tagged, [](const TaggedBlock& b) { return b.tag == kEffectTag; });
  tagged.push_back({kEffectTag, 0, std::move(bytes)});
  return kResultOk;
}

// The object's path, as cubic segments the listeners may subdivide, made
// its Bezier points.
bool ConvertToEffectPath(int32_t object, const DrawingObject& found) {
  HostProcs& procs = CurrentHost().procs();
  const bool closed = found.kind() != kObjectBezier || (found.header.flags & kObjectClosed) != 0;
  EffectPathBuiltRecord built{object, procs.ConvertObjectToPath(object, 0)};
  if (built.path == nullptr) return false;
  CurrentHost().messages().Broadcast(TM_EFFECT_PATH_BUILT, &built);
  const auto* header = static_cast<const PointBlockHeader*>(built.path);
  int32_t status = header->count % 4 == 0 ? kResultOk : kResultRefused;
  if (status == kResultOk) {
    procs.SetObjectKind(object, kObjectBezier);
    status = procs.SetObjectPoints(object, reinterpret_cast<const FixedPoint*>(header + 1), header->count);
  }
  procs.FreeMemBlock(built.path);
  if (status != kResultOk) return false;
  procs.SetObjectFlags(object, kObjectClosed, closed ? 1 : 0);
  return true;
}

void MarkEffectObject(int32_t object) {
  if (DrawingObject* changed = Docs().FindObject(object))
    changed->editExtras().tagged.push_back({kEffectObjectTag, 0, {}});
  CurrentHost().procs().RecalcObjectBounds(object, 0);
}

// The paths of an object: itself, or the members of a group and of the
// groups inside it.
std::vector<ObjectRef> EffectGroupLeaves(const DrawingObject& object) {
  if (object.kind() != kObjectGroup) return {object.ref};
  std::vector<ObjectRef> leaves;
  for (const ObjectRef member : object.members) {
    if (const DrawingObject* found = Docs().FindObject(member)) {
      const std::vector<ObjectRef> inner = EffectGroupLeaves(*found);
      leaves.insert(leaves.end(), inner.begin(), inner.end());
    }
  }
  return leaves;
}

// A group is one effect object: every path in it is converted as a lone
// object is, and the group carries the mark, so that each member is drawn
// through the group's effect. A group holding text or another effect
// object, or nothing, is refused before anything changes.
int32_t MakeEffectGroup(int32_t group) {
  const DrawingObject* found = Docs().FindObject(group);
  const std::vector<ObjectRef> leaves = EffectGroupLeaves(*found);
  if (leaves.empty()) return -1;
  for (const ObjectRef leaf : leaves) {
    const DrawingObject* member = Docs().FindObject(leaf);
    if (member == nullptr || member->kind() == kObjectText || IsEffectObject(leaf)) return -1;
  }
  KeepForUndo(*found, group);
  for (const ObjectRef leaf : leaves) {
    if (!ConvertToEffectPath(leaf, *Docs().FindObject(leaf))) return -1;
  }
  MarkEffectObject(group);
  return group;
}

int32_t MakeEffectObject(int32_t object) {
  if (IsEffectObject(object)) return object;
  const DrawingObject* found = Docs().FindObject(object);
  if (found == nullptr || found->kind() == kObjectText) return -1;
  if (found->kind() == kObjectGroup) return MakeEffectGroup(object);
  KeepForUndo(*found, object);
  if (!ConvertToEffectPath(object, *found)) return -1;
  MarkEffectObject(object);
  return object;
}

void BeginEffectMapping(int32_t) {}
void EndEffectMapping(int32_t) {}

void GetPointsBounds(FixedRect* bounds, const FixedPoint* points, int32_t count) {
  if (bounds == nullptr) return;
  *bounds = {};
  for (int32_t i = 0; i < count && points != nullptr; ++i) {
    const FixedPoint& p = points[i];
    if (i == 0) *bounds = {p.v, p.h, p.v, p.h};
    bounds->top = std::min(bounds->top, p.v);
    bounds->left = std::min(bounds->left, p.h);
    bounds->bottom = std::max(bounds->bottom, p.v);
    bounds->right = std::max(bounds->right, p.h);
  }
}

int32_t GetEffectObjectBounds(int32_t object, FixedRect* bounds) {
  const DrawingObject* found = Docs().FindObject(object);
  if (found == nullptr || bounds == nullptr) return kResultRefused;
  // A group by the mapped paths of all its members.
  std::vector<FixedPoint> points;
  for (const ObjectRef leaf : EffectGroupLeaves(*found)) {
    const DrawingObject* member = Docs().FindObject(leaf);
    if (member == nullptr) continue;
    std::vector<FixedPoint> path = member->points;
    MapEffectPath(CurrentHost(), *member, path);
    // Where it is drawn: through its own transformation and its groups'.
    Matrix matrix{};
    if (CurrentHost().services().transform->GetEffectiveTransform(leaf, &matrix) != 0) {
      for (FixedPoint& p : path) p = Apply(matrix, p);
    }
    points.insert(points.end(), path.begin(), path.end());
  }
  GetPointsBounds(bounds, points.data(), int32_t(points.size()));
  return kResultOk;
}

EffectRecordSuite gEffects{&IsEffectObject,      &GetEffectOwner,      &GetObjectEffect,       &GetEffectOwner,
                           &GetEffectRecordData, &GetEffectRecordSize, &AttachEffectData,      &MakeEffectObject,
                           &BeginEffectMapping,  &EndEffectMapping,    &GetEffectObjectBounds, &GetPointsBounds};

}  // namespace

void PublishEffectRecordSuite(Host& host) {
  host.broker().PublishHostSuite(kEffectRecordSuiteName, kEffectRecordSuiteVersion, &gEffects,
                                 sizeof gEffects / sizeof(SuiteProc));
}

bool IsEffectDrawn(const DrawingObject& object) {
  return Tagged(object, kEffectObjectTag) != nullptr && Tagged(object, kEffectTag) != nullptr;
}

const DrawingObject* EffectHolder(Host& host, const DrawingObject& object) {
  for (const DrawingObject* at = &object; at != nullptr; at = host.documents().FindObject(at->parent)) {
    if (IsEffectDrawn(*at)) return at;
  }
  return nullptr;
}

bool IsEffectMapped(Host& host, const DrawingObject& object) { return EffectHolder(host, object) != nullptr; }

bool MapEffectPath(Host& host, const DrawingObject& path, std::vector<FixedPoint>& points) {
  const DrawingObject* holder = EffectHolder(host, path);
  if (holder == nullptr || points.size() < 4) return false;
  const DrawingObject& object = *holder;
  const TaggedBlock* record = Tagged(object, kEffectTag);
  if (record->bytes.size() < 4) return false;
  const int16_t owner = host.tools().Find(LoadLE32(record->bytes.data()));
  if (owner < 0) return false;
  std::vector<FixedPoint> mapped = points;
  EffectMapPathRecord request{object.ref, mapped.data(), int32_t(mapped.size() / 4), 0};
  host.tools().Send<TM_EFFECT_MAP_PATH>(owner, request);
  if (request.mapped == 0) return false;
  points = std::move(mapped);
  return true;
}

std::string DamagedEffectPath(Host& host) {
  PageService& pages = *host.services().page;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      for (int32_t o = 1; o <= pages.GetObjectCount(layer); ++o) {
        const DrawingObject* object = host.documents().FindObject(pages.GetObjectByIndex(layer, o));
        if (object == nullptr || !IsEffectDrawn(*object)) continue;
        // A group is mapped along its first path.
        const std::vector<ObjectRef> leaves = EffectGroupLeaves(*object);
        const DrawingObject* path = leaves.empty() ? nullptr : host.documents().FindObject(leaves.front());
        std::vector<FixedPoint> points = path != nullptr ? path->points : std::vector<FixedPoint>{};
        if (path != nullptr && MapEffectPath(host, *path, points)) continue;
        return "/pages/" + std::to_string(p - 1) + "/layers/" + std::to_string(l - 1) + "/objects/" +
               std::to_string(o - 1);
      }
    }
  }
  return {};
}

}  // namespace lm::host
