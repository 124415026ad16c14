// The builders through which the import makes every host drawing object: a
// builder holds one host object reference (-1 none) and, once AddChild made
// a group of its own, the count of members it put there. Destroying a
// builder never disposes of its object; only Release does.
#pragma once

#include <cstdint>

#include "frames.h"
#include "geometry.h"
#include "point_list.h"
#include "sdk/image_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::import::obj {

class CObjBase {
 public:
  CObjBase() = default;
  // A rectangle object with that frame.
  explicit CObjBase(const FixedRect* frame);
  virtual ~CObjBase() = default;
  CObjBase(const CObjBase&) = default;
  CObjBase& operator=(const CObjBase&) = default;

  // The object's outline as cubic segments (four points each), a copy the
  // list owns; empty for an object without an outline.
  virtual PointList GetPoints() const;
  virtual void CreateObject() {}
  virtual void UpdateBounds() {}
  virtual void ClosePath() {}

  // A new host object of `kind` with empty fill and pen inks; throws
  // LmBadAllocException when the host makes none.
  void MakeObject(uint16_t kind);
  // Disposes of the object (clearing its owner code first when asked).
  void Release(bool clearOwner);

  int32_t SetData(const void* data, uint32_t size);
  // The point list of a line, polygon or curve.
  int32_t SetPoints(const PointList& points);
  void SetBounds(const FixedRect* r);
  void GetBounds(FixedRect* r) const;
  void RecalcBounds(bool interactive);
  void Offset(Fixed v, Fixed h);
  void SetTransform(FixedPoint translation, FixedPoint pivot, double rotationSine, double rotationCosine, double skewX,
                    double skewY, bool forceRotation);

  // Paint of the object, or of every member when it is a group.
  bool SetPenInkData(uint32_t inkType, const void* data, uint32_t size, const char* name);
  bool SetFillInkData(uint32_t inkType, const void* data, uint32_t size, const char* name);
  bool SetStrokeData(uint32_t kind, const void* data, uint32_t size);
  bool SetPenInk(InkRef ink);
  bool SetFillInk(InkRef ink);
  bool SetStroke(StrokeRef stroke);
  bool SetDash(const void* dashRecord);
  // The value every member agrees on; -1 when a group's members differ.
  int32_t GetPenInk() const;
  int32_t GetFillInk() const;
  int32_t GetStroke() const;

  void AddChild(const CObjBase& child, int32_t position);
  int32_t GetChildCount() const;
  void ResolveGroup();

  void AppendPath(const CObjBase& other);
  void MakeEmptyCurve();

  int32_t childCount = 0;
  ObjectRef object = -1;
};

// A builder around an existing reference; it owns nothing.
inline CObjBase WrapObject(ObjectRef ref) {
  CObjBase wrapper;
  wrapper.object = ref;
  return wrapper;
}

class CLineObj : public CObjBase {
 public:
  explicit CLineObj(const FixedPoint points[2]);
  void CreateObject() override { MakeObject(kObjectLine); }
  void UpdateBounds() override;
};

class CRoundRect : public CObjBase {
 public:
  CRoundRect(const FixedRect* bounds, double cornerWidth, double cornerHeight);
  void CreateObject() override { MakeObject(kObjectRoundRect); }
};

class COvalObj : public CObjBase {
 public:
  explicit COvalObj(const FixedRect* frame);
  explicit COvalObj(const gdp::COval& oval);
  void CreateObject() override { MakeObject(kObjectOval); }
};

class CArcObj : public CObjBase {
 public:
  // No object until CreateObject.
  CArcObj() = default;
  // On the whole oval as its frame: the host draws the arc's part of it.
  CArcObj(const gdp::COval& oval, const DAngle& start, const DAngle& sweep);
  void CreateObject() override { MakeObject(kObjectArc); }
  // Reversed when the sweep is negative.
  PointList GetPoints() const override;
};

class CPolygonObj : public CObjBase {
 public:
  CPolygonObj() = default;
  explicit CPolygonObj(const PointList& points);
  void CreateObject() override { MakeObject(kObjectPolygon); }
  void UpdateBounds() override;
  void ClosePath() override;
};

class CBezierObj : public CObjBase {
 public:
  CBezierObj() = default;
  explicit CBezierObj(const PointList& points);
  void CreateObject() override { MakeObject(kObjectBezier); }
  void UpdateBounds() override;
  void ClosePath() override;
};

class CPaintObj : public CObjBase {
 public:
  // A paint object with `frame` (normalised); throws when none is made.
  void MakePaintObject(const FixedRect* frame);
  // The image becomes the object's content, owned by the object.
  int32_t AttachImage(ImageDoc* image);
};

}  // namespace lm::import::obj
