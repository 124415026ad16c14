// Which drawing objects an export sees, and in which order: the page walk
// (layers bottom to top, objects back to front, groups as one object) with
// the rules for hidden, non-printing and excluded layers and objects; walks
// of one layer, a list of layers, the selection and a caller's references;
// and the page walk that descends into groups, numbering their members.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/memory_types.h"

namespace lm::exportkit {

using ObjPosition = ObjectPosition;

class ObjIterator {
 public:
  virtual ~ObjIterator() = default;
  virtual void Reset() = 0;
  virtual void GetPosition(ObjPosition* out) const { *out = position_; }
  // 0 ok, -1 when the position is not one of this iterator's.
  virtual int32_t SetPosition(const ObjPosition& position) = 0;
  // 1 when an object was delivered, 0 at the end.
  virtual int32_t Next(ObjectRef* object, ObjPosition* position) = 0;
  virtual void Enter() {}
  virtual void Leave() {}

 protected:
  ObjPosition position_{0, 0, 0};
};

class DocumentObjectIterator : public ObjIterator {
 public:
  DocumentObjectIterator(PageRef page, int32_t printableOnly, int32_t skipExcluded);
  DocumentObjectIterator(PageRef page, ObjectRef startObject, ObjectRef stopObject, int32_t includeStop,
                         int32_t printableOnly, int32_t skipExcluded);
  void Reset() override;
  int32_t SetPosition(const ObjPosition& position) override;
  int32_t Next(ObjectRef* object, ObjPosition* position) override;
  // Bracket the drawing of the current layer's objects in the host's view.
  void Enter() override;
  void Leave() override;

  LayerRef currentLayer() const { return currentLayer_; }

 private:
  bool UsableLayer(int32_t index, LayerRef* layer) const;
  bool MoveToUsableLayer(int32_t from);
  void Exhaust();
  bool OffPage(ObjectRef object) const;

  PageRef page_;
  int32_t layerCount_ = 0;
  ObjectRef startObject_ = kNoObject;
  ObjectRef stopObject_ = kNoObject;
  int32_t includeStop_ = 1;
  LayerRef currentLayer_ = kNoRef;
  int32_t objectCount_ = 0;
  int32_t layerIndex_ = 0;
  int32_t objectIndex_ = 0;
  int32_t printableOnly_;
  int32_t skipExcluded_;
  int32_t facingSide_ = 0;
  FixedRect pageRect_{};
  LayerRef enteredLayer_ = kNoRef;
};

// Every object of one layer, none skipped.
class ContainerObjectIterator : public ObjIterator {
 public:
  ContainerObjectIterator(PageRef contextValue, LayerRef layer);
  void Reset() override { objectIndex_ = 0; }
  int32_t SetPosition(const ObjPosition& position) override;
  int32_t Next(ObjectRef* object, ObjPosition* position) override;
  void Enter() override;
  void Leave() override;

 private:
  PageRef contextValue_;
  LayerRef layer_;
  int32_t objectCount_ = 0;
  int32_t objectIndex_ = 0;
  LayerRef enteredLayer_ = kNoRef;
};

// Every object of a list of layers, in list order; layers without objects
// are passed over.
class ContainerListIterator : public ObjIterator {
 public:
  ContainerListIterator(PageRef contextValue, const LayerRef* layers, int32_t layerCount);
  void Reset() override;
  int32_t SetPosition(const ObjPosition& position) override;
  int32_t Next(ObjectRef* object, ObjPosition* position) override;
  void Enter() override;
  void Leave() override;

 private:
  PageRef contextValue_;
  const LayerRef* layers_;
  int32_t layerCount_;
  LayerRef currentLayer_ = kNoRef;
  int32_t objectCount_ = 0;
  int32_t listIndex_ = -1;
  int32_t objectIndex_ = 0;
  LayerRef enteredLayer_ = kNoRef;
};

// The selected objects, counted when the iterator is made; objects left out
// of walks are skipped.
class SelectionIterator : public ObjIterator {
 public:
  SelectionIterator();
  void Reset() override { index_ = 0; }
  int32_t SetPosition(const ObjPosition& position) override;
  int32_t Next(ObjectRef* object, ObjPosition* position) override;

 private:
  int32_t selectionCount_;
  int32_t index_ = 0;
};

class ObjectListIterator : public ObjIterator {
 public:
  ObjectListIterator(const ObjectRef* references, int32_t count);
  void Reset() override { index_ = -1; }
  int32_t SetPosition(const ObjPosition& position) override;
  int32_t Next(ObjectRef* object, ObjPosition* position) override;

 private:
  const ObjectRef* references_;
  int32_t count_;
  int32_t index_ = -1;
};

// Nonzero when a walk is to descend into `group`; a null filter descends
// into every group.
using GroupFilter = int32_t (*)(ObjectRef group);

// The members of one group, collected in walk order (nested groups the filter
// accepts are opened) with each member's ordinal inside the outermost group.
class HandleListIterator : public ObjIterator {
 public:
  explicit HandleListIterator(GroupFilter groupFilter = nullptr) : groupFilter_(groupFilter) {}
  ~HandleListIterator() override;
  HandleListIterator(const HandleListIterator&) = delete;
  HandleListIterator& operator=(const HandleListIterator&) = delete;

  // 0, or the host's error code (-108 when the walk cannot be made).
  int32_t Build(ObjectRef group, const ObjPosition* outer);
  void Reset() override;
  int32_t SetPosition(const ObjPosition& position) override;
  int32_t Next(ObjectRef* object, ObjPosition* position) override;
  void Enter() override;
  void Leave() override;
  int32_t count() const { return count_; }

 private:
  int32_t CollectObject(ObjectRef object, int32_t* ordinal);
  int32_t Record(ObjectRef object, int32_t ordinal);
  void FreeBlocks();

  lm::MemBlock references_ = nullptr;
  lm::MemBlock ordinals_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  ObjectListIterator* sub_ = nullptr;
  GroupFilter groupFilter_;
  ObjPosition outerPosition_{0, 0, 0};
};

// The page walk that delivers the members of the groups it meets (those the
// filter accepts) in place of the groups.
class FilteredObjectIterator : public DocumentObjectIterator {
 public:
  FilteredObjectIterator(PageRef page, int32_t printableOnly, int32_t skipExcluded, GroupFilter groupFilter = nullptr,
                         ObjectRef stopObject = kNoObject, int32_t includeStop = 1);
  ~FilteredObjectIterator() override;
  FilteredObjectIterator(const FilteredObjectIterator&) = delete;
  FilteredObjectIterator& operator=(const FilteredObjectIterator&) = delete;

  void Reset() override;
  int32_t SetPosition(const ObjPosition& position) override;
  int32_t Next(ObjectRef* object, ObjPosition* position) override;
  int32_t lastError() const { return lastError_; }

 private:
  // Collects `group` at `outer`; false (lastError set) when that failed.
  bool Collect(ObjectRef group, const ObjPosition& outer);
  void DropSub();

  HandleListIterator* sub_ = nullptr;
  GroupFilter groupFilter_;
  int32_t lastError_ = 0;
  ObjectRef lastObject_ = kNoObject;
  ObjectRef stopObject_;
  int32_t includeStop_;
};

// The outermost group that holds `object`, or the object itself.
ObjectRef FindLastLinkedObject(ObjectRef object);
int32_t CountGroupMembers(ObjectRef group);
int32_t CountObjectsBefore(ObjectRef group, ObjectRef object);
int32_t CountLinkedObjects(ObjectRef object);

}  // namespace lm::exportkit
