// Undo of object changes. A snapshot keeps copies of some objects (or notes
// that they did not exist) with the place each had; undoing or redoing a
// step swaps the snapshot with the live objects, so one mechanism covers
// creation, deletion, moves between layers and groups, and any edit.
#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

#include "host/documents.h"
#include "host/host.h"
#include "host/undo.h"

namespace lm::host {

class ObjectSnapshot {
 public:
  struct Saved {
    ObjectRef ref = kNoObject;
    std::unique_ptr<DrawingObject> object;  // null: the object did not exist
    size_t index = 0;                       // its place in its layer or group
  };

  ObjectSnapshot(Documents& documents, const std::vector<ObjectRef>& refs, SnapshotDepth depth = SnapshotDepth::kDeep)
      : alive_(documents.aliveToken()) {
    for (ObjectRef ref : refs) {
      if (depth == SnapshotDepth::kDeep)
        Add(documents, ref);
      else if (!Has(ref))
        AddOne(documents, ref);
    }
  }
  ~ObjectSnapshot() {
    if (alive_.expired()) return;
    Documents& documents = CurrentHost().documents();
    for (Saved& saved : saved_) {
      if (saved.object) documents.CountHeaderRefs(saved.object->header, -1);
    }
  }
  ObjectSnapshot(const ObjectSnapshot&) = delete;
  ObjectSnapshot& operator=(const ObjectSnapshot&) = delete;

  // Keeps the object (and its members) as it is now, once.
  void Add(Documents& documents, ObjectRef ref) {
    if (Has(ref)) return;
    Saved saved;
    saved.ref = ref;
    DrawingObject* object = documents.FindObject(ref);
    if (object != nullptr) {
      saved.object = std::make_unique<DrawingObject>(*object);
      documents.Container(*object, &saved.index);
      documents.CountHeaderRefs(object->header, 1);
    }
    const std::vector<ObjectRef> members = object ? object->members : std::vector<ObjectRef>{};
    Keep(std::move(saved));
    for (ObjectRef member : members) Add(documents, member);
  }

  // An object the change made: its saved state is "did not exist", and so
  // is that of each of its members not saved before.
  void AddAbsent(Documents& documents, ObjectRef ref) {
    if (Has(ref)) return;
    Saved saved;
    saved.ref = ref;
    Keep(std::move(saved));
    if (DrawingObject* object = documents.FindObject(ref)) {
      const std::vector<ObjectRef> members = object->members;
      for (ObjectRef member : members) AddAbsent(documents, member);
    }
  }

  bool Has(ObjectRef ref) const { return kept_.count(ref) != 0; }

  std::vector<ObjectRef> refs() const {
    std::vector<ObjectRef> out;
    for (const Saved& saved : saved_) out.push_back(saved.ref);
    return out;
  }

  // Puts the saved states in place of the live ones and keeps the live ones.
  void Swap(Documents& documents) {
    const std::vector<ObjectRef> refs = this->refs();
    auto live = std::make_unique<ObjectSnapshot>(documents, std::vector<ObjectRef>{});
    for (ObjectRef ref : refs) live->AddOne(documents, ref);
    Restore(documents);
    saved_ = std::move(live->saved_);
    kept_ = std::move(live->kept_);
  }

 private:
  // A snapshot of a big group holds every member: the index keeps "saved
  // once" from costing a scan of all saved so far.
  void Keep(Saved saved) {
    kept_.insert(saved.ref);
    saved_.push_back(std::move(saved));
  }

  void AddOne(Documents& documents, ObjectRef ref) {
    Saved saved;
    saved.ref = ref;
    if (DrawingObject* object = documents.FindObject(ref)) {
      saved.object = std::make_unique<DrawingObject>(*object);
      documents.Container(*object, &saved.index);
      documents.CountHeaderRefs(object->header, 1);
    }
    Keep(std::move(saved));
  }

  void Restore(Documents& documents) {
    const std::vector<ObjectRef> all = refs();
    const std::set<ObjectRef> inSet(all.begin(), all.end());
    auto& registry = documents.objects();
    std::set<ObjectRef> touchedGroups;
    // Take the live objects out; a container in the set is replaced whole.
    for (const Saved& saved : saved_) {
      DrawingObject* object = documents.FindObject(saved.ref);
      if (object == nullptr) continue;
      if (object->parent != kNoObject && !inSet.count(object->parent)) touchedGroups.insert(object->parent);
      if (!inSet.count(object->parent)) {
        if (std::vector<ObjectRef>* list = documents.Container(*object)) std::erase(*list, saved.ref);
      }
      documents.CountHeaderRefs(object->header, -1);
      registry.erase(saved.ref);
    }
    // Put the saved ones back, lowest places first so that indices hold.
    std::vector<Saved*> order;
    for (Saved& saved : saved_) {
      if (saved.object) order.push_back(&saved);
    }
    std::stable_sort(order.begin(), order.end(), [](const Saved* a, const Saved* b) { return a->index < b->index; });
    for (Saved* saved : order) {
      const ObjectRef parent = saved->object->parent;
      registry[saved->ref] = std::move(saved->object);
      if (inSet.count(parent)) continue;
      if (parent != kNoObject) touchedGroups.insert(parent);
      if (std::vector<ObjectRef>* list = documents.Container(*registry[saved->ref])) {
        const size_t at = std::min(saved->index, list->size());
        list->insert(list->begin() + ptrdiff_t(at), saved->ref);
      }
    }
    for (ObjectRef group : touchedGroups) {
      if (DrawingObject* object = documents.FindObject(group)) documents.SyncGroupRecord(*object);
    }
    saved_.clear();
    kept_.clear();
    if (Document* document = documents.current()) {
      const size_t before = document->selection.size();
      // What the step took off the page (or kept unplaced) is no longer
      // selected either.
      std::erase_if(document->selection, [&](ObjectRef ref) {
        DrawingObject* object = documents.FindObject(ref);
        return object == nullptr || documents.Outermost(*object).layer == kNoRef;
      });
      if (document->selection.size() != before) documents.NotifySelectionChanged();
    }
  }

  std::vector<Saved> saved_;
  std::unordered_set<ObjectRef> kept_;
  std::weak_ptr<int> alive_;
};

namespace {

class ObjectUndoState : public UndoState {
 public:
  explicit ObjectUndoState(std::unique_ptr<ObjectSnapshot> snapshot) : snapshot_(std::move(snapshot)) {}
  void Undo() override { Swap(); }
  void Redo() override { Swap(); }
  void Discard(bool /*changeInEffect*/) override { snapshot_.reset(); }

 private:
  void Swap() {
    if (snapshot_) snapshot_->Swap(CurrentHost().documents());
  }
  std::unique_ptr<ObjectSnapshot> snapshot_;
};

}  // namespace

std::unique_ptr<UndoState> MakeObjectUndoState(Host& host, const std::vector<ObjectRef>& objects) {
  return std::make_unique<ObjectUndoState>(std::make_unique<ObjectSnapshot>(host.documents(), objects));
}

// Nothing is copied for a change that would not be recorded.
ObjectChange::ObjectChange(Host& host, const std::vector<ObjectRef>& objects, SnapshotDepth depth)
    : host_(host),
      before_(host.undo().recording() ? std::make_unique<ObjectSnapshot>(host.documents(), objects, depth) : nullptr) {}

ObjectChange::~ObjectChange() = default;

void ObjectChange::AddCreated(ObjectRef object) {
  if (before_ && !before_->Has(object)) {
    before_->AddAbsent(host_.documents(), object);
  }
}

void ObjectChange::Commit() {
  if (!before_) return;
  host_.undo().AddState(std::make_unique<ObjectUndoState>(std::move(before_)));
}

}  // namespace lm::host
