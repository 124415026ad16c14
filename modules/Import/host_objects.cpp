#include "host_objects.h"

#include <algorithm>
#include <cstring>

#include "import_errors.h"
#include "raster_rows.h"
#include "sdk/matrix.h"
#include "shell/module_globals.h"
#include "suite_table.h"
#include "transform_records.h"

namespace lm::import::obj {

namespace {

bool IsGroup(ObjectRef ref) { return Host().GetObjectKind(ref) == kObjectGroup; }

// Applies `set` to the object, or to every member of a group (members'
// results ignored); false when a group's member count cannot be read.
template <typename Set>
bool ForObjectOrMembers(ObjectRef ref, Set&& set) {
  if (!IsGroup(ref)) return set(ref);
  GroupSuite* groups = Suites().group;
  const int32_t count = groups ? groups->GetChildCount(ref) : -1;
  if (count < 0) return false;
  for (int32_t i = 1; i <= count; ++i) ForObjectOrMembers(groups->GetChild(ref, i), set);
  return true;
}

// The value of member 1 when every member agrees, -1 otherwise.
template <typename Get>
int32_t CommonValue(ObjectRef ref, Get&& get) {
  if (!IsGroup(ref)) return get(ref);
  GroupSuite* groups = Suites().group;
  const int32_t count = groups ? groups->GetChildCount(ref) : -1;
  if (count < 0) return -1;
  int32_t first = -1;
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t value = CommonValue(groups->GetChild(ref, i), get);
    if (i == 1) {
      first = value;
    } else if (value != first) {
      return -1;
    }
  }
  return first;
}

FixedRect PointBox(const PointList& list) {
  FixedRect r{};
  const int32_t n = list.count();
  const FixedPoint* p = list.points();
  for (int32_t i = 0; i < n; ++i) {
    if (i == 0) {
      r = {p[i].v, p[i].h, p[i].v, p[i].h};
      continue;
    }
    r.top = std::min(r.top, p[i].v);
    r.bottom = std::max(r.bottom, p[i].v);
    r.left = std::min(r.left, p[i].h);
    r.right = std::max(r.right, p[i].h);
  }
  return r;
}

// Zero-width or zero-height bounds grow by one raw unit.
void SetWidenedBounds(CObjBase& builder, FixedRect r) {
  if (r.left == r.right) r.right += 1;
  if (r.top == r.bottom) r.bottom += 1;
  builder.SetBounds(&r);
}

PointList RawPoints(ObjectRef ref) { return PointList(Host().GetObjectPoints(ref, 1)); }

FixedRect Normalized(DRect r) {
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  if (r.left > r.right) std::swap(r.left, r.right);
  FixedRect out{};
  r.ToFixed(out);
  return out;
}

}  // namespace

CObjBase::CObjBase(const FixedRect* frame) {
  MakeObject(kObjectRect);
  Host().SetObjectFrame(object, frame);
}

PointList CObjBase::GetPoints() const {
  if (object == -1) return PointList();
  // A curve's own segments; every other shape's outline in the same form.
  if (Host().GetObjectKind(object) == kObjectBezier) return RawPoints(object);
  return PointList(Host().ConvertObjectToPath(object, 1));
}

void CObjBase::MakeObject(uint16_t kind) {
  HostProcs& host = Host();
  object = host.NewObject();
  if (object != -1) {
    if (int16_t(host.MakeObjectOfKind(kind, object)) != 0) {
      host.DisposeObject(object);
      object = -1;
    } else {
      host.SetObjectFillInkData(object, 0, nullptr, 0, "");
      host.SetObjectPenInkData(object, 0, nullptr, 0, "");
    }
  }
  if (object == -1) throw LmBadAllocException();
}

void CObjBase::Release(bool clearOwner) {
  if (object == -1) return;
  if (clearOwner) Host().SetObjectField(object, 0, kFieldOwner);
  Host().DisposeObject(object);
  object = -1;
}

int32_t CObjBase::SetData(const void* data, uint32_t size) { return Host().SetObjectData(object, data, size); }

int32_t CObjBase::SetPoints(const PointList& points) {
  return Host().SetObjectPoints(object, points.points(), points.count());
}

void CObjBase::SetBounds(const FixedRect* r) { Host().SetObjectBounds(r, object); }
void CObjBase::GetBounds(FixedRect* r) const { Host().GetObjectBoundsRect(r, object); }
void CObjBase::RecalcBounds(bool interactive) { Host().RecalcObjectBounds(object, interactive ? 1 : 0); }
void CObjBase::Offset(Fixed v, Fixed h) { Host().OffsetObject(object, h, v); }

void CObjBase::SetTransform(FixedPoint translation, FixedPoint pivot, double rotationSine, double rotationCosine,
                            double skewX, double skewY, bool forceRotation) {
  HostProcs& host = Host();
  Matrix m{};
  host.SetIdentityMatrix(&m);
  bool changed = false;
  if (skewX != 0.0 || skewY != 0.0) {
    MakeSkewMatrix(TruncToFixed(skewX), TruncToFixed(skewY), m);
    changed = true;
  }
  // Exactly 1.0: a cosine a hair below it still rotates.
  if (rotationSine != 0.0 || rotationCosine != 1.0 || forceRotation) {
    BuildImageMatrix(pivot, rotationSine, rotationCosine, rotationSine, rotationCosine, m);
    changed = true;
  }
  if (changed && Suites().object != nullptr) Suites().object->TransformObject(object, &m);
  host.OffsetObject(object, translation.h, translation.v);
}

bool CObjBase::SetPenInkData(uint32_t inkType, const void* data, uint32_t size, const char* name) {
  return ForObjectOrMembers(object,
                            [&](ObjectRef r) { return Host().SetObjectPenInkData(r, inkType, data, size, name) == 0; });
}

bool CObjBase::SetFillInkData(uint32_t inkType, const void* data, uint32_t size, const char* name) {
  return ForObjectOrMembers(
      object, [&](ObjectRef r) { return Host().SetObjectFillInkData(r, inkType, data, size, name) == 0; });
}

bool CObjBase::SetStrokeData(uint32_t kind, const void* data, uint32_t size) {
  return ForObjectOrMembers(object, [&](ObjectRef r) { return Host().SetObjectStrokeData(r, kind, data, size) == 0; });
}

bool CObjBase::SetPenInk(InkRef ink) {
  return ForObjectOrMembers(object, [&](ObjectRef r) { return Host().SetObjectPenInk(r, ink) == 0; });
}

bool CObjBase::SetFillInk(InkRef ink) {
  return ForObjectOrMembers(object, [&](ObjectRef r) { return Host().SetObjectFillInk(r, ink) == 0; });
}

bool CObjBase::SetStroke(StrokeRef stroke) {
  return ForObjectOrMembers(object, [&](ObjectRef r) { return Host().SetObjectStroke(r, stroke) == 0; });
}

bool CObjBase::SetDash(const void* dashRecord) {
  return ForObjectOrMembers(
      object, [&](ObjectRef r) { return Host().SetObjectDash(r, static_cast<const DashRecord*>(dashRecord)) == 0; });
}

int32_t CObjBase::GetPenInk() const {
  return CommonValue(object, [](ObjectRef r) { return int32_t(Host().GetObjectPenInk(r)); });
}
int32_t CObjBase::GetFillInk() const {
  return CommonValue(object, [](ObjectRef r) { return int32_t(Host().GetObjectFillInk(r)); });
}
int32_t CObjBase::GetStroke() const {
  return CommonValue(object, [](ObjectRef r) { return int32_t(Host().GetObjectStroke(r)); });
}

void CObjBase::AddChild(const CObjBase& child, int32_t position) {
  if (object == -1) {
    object = child.object;
    return;
  }
  GroupSuite* groups = Suites().group;
  if (!IsGroup(object) || childCount == 0) {
    const ObjectRef old = object;
    MakeObject(kObjectGroup);
    if (groups) groups->InsertChild(object, old, -1);
  }
  if (groups) groups->InsertChild(object, child.object, position);
  childCount += 1;
}

int32_t CObjBase::GetChildCount() const {
  if (object == -1 || !IsGroup(object) || Suites().group == nullptr) return -1;
  const int32_t count = Suites().group->GetChildCount(object);
  return count < 0 ? -1 : count;
}

void CObjBase::ResolveGroup() {
  if (object == -1 || !IsGroup(object) || Suites().group == nullptr) return;
  if (Suites().group->GetChildCount(object) <= 1) return;
  ObjectRef result = -1;
  if (Suites().group->ConvertGroup(object, &result) == 0) object = result;
}

void CObjBase::AppendPath(const CObjBase& other) {
  PointList source = other.GetPoints();
  PointList target = GetPoints();
  const int32_t n = source.count();
  if (target.count() >= 1 && n >= 1 && !(target.back() == source.front())) {
    const FixedPoint last = target.back(), first = source.front();
    const FixedPoint connector[4] = {last, last, first, first};
    target.Append(connector, 4);
  }
  target.Append(source.points(), n);
  SetPoints(target);
}

void CObjBase::MakeEmptyCurve() {
  MakeObject(kObjectBezier);
  PointList empty;
  empty.Reserve(1);
  SetPoints(empty);
}

CLineObj::CLineObj(const FixedPoint points[2]) {
  CreateObject();
  Host().SetObjectPoints(object, points, 2);
  UpdateBounds();
}

// The start point as the frame's top left and the end point as its bottom
// right, not normalised; the host keeps a line's own box from its points.
void CLineObj::UpdateBounds() {
  PointList points = RawPoints(object);
  if (points.count() < 2) return;
  const FixedRect r{points.points()[0].v, points.points()[0].h, points.points()[1].v, points.points()[1].h};
  if (r.bottom >= r.top && r.right >= r.left) {
    Host().SetObjectFrame(object, &r);
  } else {
    RecalcBounds(false);
  }
}

CRoundRect::CRoundRect(const FixedRect* bounds, double cornerWidth, double cornerHeight) {
  CreateObject();
  SetBounds(bounds);
  Host().SetShapeParameters(object, TruncToFixed(cornerWidth), TruncToFixed(cornerHeight));
}

COvalObj::COvalObj(const FixedRect* frame) {
  CreateObject();
  Host().SetObjectFrame(object, frame);
}

COvalObj::COvalObj(const gdp::COval& oval) {
  const FixedRect rect = Normalized(oval);
  FixedPoint translation{};
  oval.pointP.ToFixed(translation);
  CreateObject();
  Host().SetObjectFrame(object, &rect);
  SetTransform(translation, FixedPoint{0, 0}, oval.rotationSine, oval.rotationCosine, oval.ShearFactor(), 0.0, false);
}

CArcObj::CArcObj(const gdp::COval& oval, const DAngle& start, const DAngle& sweep) {
  const FixedRect rect = Normalized(oval);
  FixedPoint translation{};
  oval.pointP.ToFixed(translation);
  const int32_t startDegrees = start.WholeDegrees();
  const int32_t sweepDegrees = sweep.WholeDegrees();
  CreateObject();
  Host().SetObjectFrame(object, &rect);
  Host().SetObjectField(object, startDegrees * 65536, kFieldArcStart);
  Host().SetObjectField(object, sweepDegrees * 65536, kFieldArcSweep);
  SetTransform(translation, FixedPoint{0, 0}, oval.rotationSine, oval.rotationCosine, oval.ShearFactor(), 0.0, false);
}

PointList CArcObj::GetPoints() const {
  PointList points = CObjBase::GetPoints();
  if (!points.empty() && Host().GetObjectField(object, kFieldArcSweep) < 0) {
    FlipRowsVertically(reinterpret_cast<uint8_t*>(points.points()), sizeof(FixedPoint), points.count());
  }
  return points;
}

CPolygonObj::CPolygonObj(const PointList& points) {
  CreateObject();
  SetPoints(points);
  UpdateBounds();
}

void CPolygonObj::UpdateBounds() {
  PointList points = RawPoints(object);
  if (points.count() == 0) return;
  SetWidenedBounds(*this, PointBox(points));
}

void CPolygonObj::ClosePath() {
  PointList points = RawPoints(object);
  if (points.count() == 0) return;
  // Only a closed outline is filled.
  Host().SetObjectFlags(object, kObjectClosed, 1);
  if (points.front() == points.back()) return;
  const FixedPoint first = points.front();
  points.Append(first);
  SetPoints(points);
  UpdateBounds();
}

CBezierObj::CBezierObj(const PointList& points) {
  CreateObject();
  SetPoints(points);
  UpdateBounds();
}

void CBezierObj::UpdateBounds() {
  PointList points = RawPoints(object);
  if (points.count() == 0) return;
  // The host fits an object's points to the bounds it is given, and a
  // curve's points are its control points: their box keeps the curve as it
  // is, where the curve's own tighter box would squeeze it.
  SetWidenedBounds(*this, PointBox(points));
}

void CBezierObj::ClosePath() {
  PointList points = GetPoints();
  if (points.count() == 0) return;
  Host().SetObjectFlags(object, kObjectClosed, 1);
  if (points.front() == points.back()) return;
  const FixedPoint first = points.front(), last = points.back();
  const FixedPoint closing[4] = {last, last, first, first};
  points.Append(closing, 4);
  SetPoints(points);
  UpdateBounds();
}

void CPaintObj::MakePaintObject(const FixedRect* frame) {
  PaintObjectSuite* paint = Suites().paintObject;
  if (paint == nullptr || paint->NewPaintObject(frame, &object) != 0) object = -1;
  if (object == -1) throw LmBadAllocException();
  // The host places a new paint object on the current layer; like every
  // other built object it goes where the picture puts it.
  PageSuite* pages = Suites().page;
  ObjectPosition position{};
  if (pages != nullptr && pages->GetObjectPosition(object, &position) == 0) pages->RemoveObjectAt(&position);
}

int32_t CPaintObj::AttachImage(ImageDoc* image) {
  PaintObjectSuite* paint = Suites().paintObject;
  return paint ? paint->SetObjectImage(object, image) : -1;
}

}  // namespace lm::import::obj
