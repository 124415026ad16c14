// Which drawing objects an export sees, and in which order: the page walk
// (layers bottom to top, objects back to front, groups as one object) with
// the rules for hidden, non-printing and excluded layers and objects, and a
// walk over a caller's list of references.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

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

// The outermost group that holds `object`, or the object itself.
ObjectRef FindLastLinkedObject(ObjectRef object);
int32_t CountGroupMembers(ObjectRef group);
int32_t CountObjectsBefore(ObjectRef group, ObjectRef object);
int32_t CountLinkedObjects(ObjectRef object);

}  // namespace lm::exportkit
