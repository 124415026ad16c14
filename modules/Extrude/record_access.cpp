#include "record_access.h"

#include <cmath>
#include <map>

#include "edit_box_record.h"
#include "render_record.h"
#include "sdk/draw_port.h"
#include "sdk/matrix.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

template <typename F>
void WithObjectRecord(ObjectRef object, F f) {
  if (!IsExtrudedObject(object)) return;
  Host().LockObject(object);
  if (Record record = RecordOf(object)) f(record);
  Host().UnlockObject(object);
}

template <typename F>
void ChangeHeader(Record record, F f) {
  if (!record) return;
  ExtrusionHeader h = record.Header();
  f(h);
  record.Store(h);
}

}  // namespace

bool IsExtrudedObject(ObjectRef object) {
  return object != kNoObject && Host().GetObjectKind(object) == kObjectPlugin &&
         uint32_t(Host().GetObjectField(object, kFieldOwner)) == kExtrudeOwner;
}

Record RecordOf(ObjectRef object) {
  auto* bytes = static_cast<uint8_t*>(Host().GetObjectRecord(object));
  const int32_t size = Host().GetObjectField(object, kFieldDataSize);
  if (bytes == nullptr || size < int32_t(kHeaderSize)) return {};
  return {bytes, uint32_t(size)};
}

uint32_t FirstPartOffset(Record record) {
  if (!record) return 0;
  const ExtrusionHeader h = record.Header();
  if (h.partCount < 1 || h.firstPartOffset < int32_t(kHeaderSize)) return 0;
  if (uint64_t(h.firstPartOffset) + kPartHeaderSize > record.size) return 0;
  return uint32_t(h.firstPartOffset);
}

int32_t GetPartCount(Record record) { return record ? record.Header().partCount : 0; }

bool IsFirstPartRevolved(Record record) {
  const uint32_t at = FirstPartOffset(record);
  return at != 0 && (LoadPart(record.bytes + at).kindFlags & kPartRevolved) != 0;
}

double GetFirstPartSweepAngle(Record record) {
  return IsFirstPartRevolved(record) ? LoadPart(record.bytes + FirstPartOffset(record)).sweepAngle : 180.0;
}

void SetFirstPartSweepAngle(Record record, double angle) {
  if (!IsFirstPartRevolved(record)) return;
  uint8_t* at = record.bytes + FirstPartOffset(record);
  PartHeader part = LoadPart(at);
  part.sweepAngle = angle;
  StorePart(at, part);
}

int16_t GetFirstPartSweepSteps(Record record) {
  return IsFirstPartRevolved(record) ? int16_t(LoadPart(record.bytes + FirstPartOffset(record)).sweepSteps) : 25;
}

void SetFirstPartSweepSteps(Record record, int16_t steps) {
  if (!IsFirstPartRevolved(record)) return;
  uint8_t* at = record.bytes + FirstPartOffset(record);
  PartHeader part = LoadPart(at);
  part.sweepSteps = steps;
  StorePart(at, part);
}

void SetExtrusionWireframe(Record record) {
  ChangeHeader(record, [](ExtrusionHeader& h) { h.SetState(kStateWireframe); });
}
void SetExtrusionSolid(Record record) {
  ChangeHeader(record, [](ExtrusionHeader& h) { h.SetState(kStateSolid); });
}
void SetExtrusionWireframe(ObjectRef object) {
  WithObjectRecord(object, [](Record r) { SetExtrusionWireframe(r); });
}
void SetExtrusionSolid(ObjectRef object) {
  WithObjectRecord(object, [](Record r) { SetExtrusionSolid(r); });
}

bool BeginRecordEdit(Record record, const FixedRect& bounds) { return BuildEditDatabase(record, bounds); }

bool BeginRecordEdit(ObjectRef object) {
  bool built = false;
  FixedRect bounds{};
  if (!IsExtrudedObject(object)) return false;
  Host().GetObjectBounds(object, &bounds);
  WithObjectRecord(object, [&](Record r) { built = BeginRecordEdit(r, bounds); });
  return built;
}

void EndRecordEdit(Record record) { ReleaseEditDatabase(record); }

void EndRecordEdit(ObjectRef object) {
  WithObjectRecord(object, [](Record r) {
    if (IsRecordInEdit(r)) EndRecordEdit(r);
  });
}

bool IsRecordInEdit(Record record) { return record && (record.Header().state & kStateEditBit) != 0; }

bool IsRecordInEdit(ObjectRef object) {
  bool inEdit = false;
  WithObjectRecord(object, [&](Record r) { inEdit = IsRecordInEdit(r); });
  return inEdit;
}

void GetExtrusionLight(Record record, LightSource* out) {
  if (record) *out = record.Header().light;
}
void SetExtrusionLight(Record record, const LightSource* light) {
  ChangeHeader(record, [light](ExtrusionHeader& h) {
    h.light = *light;
    DeriveLightDirection(h);
  });
}
void GetExtrusionLight(ObjectRef object, LightSource* out) {
  WithObjectRecord(object, [out](Record r) { GetExtrusionLight(r, out); });
}
void SetExtrusionLight(ObjectRef object, const LightSource* light) {
  WithObjectRecord(object, [light](Record r) { SetExtrusionLight(r, light); });
}
void GetExtrusionMaterial(Record record, SurfaceMaterial* out) {
  if (record) *out = record.Header().material;
}
void SetExtrusionMaterial(Record record, const SurfaceMaterial* material) {
  ChangeHeader(record, [material](ExtrusionHeader& h) { h.material = *material; });
}
void GetExtrusionMaterial(ObjectRef object, SurfaceMaterial* out) {
  WithObjectRecord(object, [out](Record r) { GetExtrusionMaterial(r, out); });
}
void SetExtrusionMaterial(ObjectRef object, const SurfaceMaterial* material) {
  WithObjectRecord(object, [material](Record r) { SetExtrusionMaterial(r, material); });
}

void DeriveLightDirection(ExtrusionHeader& h) {
  const Vector3& p = h.light.position;
  const Vector3& s = h.view.size;
  h.light.direction = {(0.5 - p.x) * 4.0 * s.x, (0.5 - p.y) * 4.0 * s.y, (0.5 - p.z) * 4.0 * s.z};
}
void DeriveLightDirection(Record record) {
  ChangeHeader(record, [](ExtrusionHeader& h) { DeriveLightDirection(h); });
}

void SetExtrusionCentre(ExtrusionHeader& h, const FixedRect* r) {
  // The halving is done on the 16.16 values, truncating toward zero.
  h.view.centre.x = FixedToDouble(Fixed(r->left + (int64_t(r->right) - r->left) / 2));
  h.view.centre.y = FixedToDouble(Fixed(r->top + (int64_t(r->bottom) - r->top) / 2));
}
void SetExtrusionCentre(Record record, const FixedRect* rect) {
  ChangeHeader(record, [rect](ExtrusionHeader& h) { SetExtrusionCentre(h, rect); });
}

void ResetExtrusionView(ExtrusionHeader& h, const FixedRect* bounds, bool setCentre) {
  if (setCentre) SetExtrusionCentre(h, bounds);
  h.view.projectionDistance = 2000;
  h.view.eyeDistance = 4000;
  h.view.eyeAzimuth = 270;
  h.view.eyeElevation = 0;
  h.view.translation = {};
}
void ResetExtrusionView(Record record, const FixedRect* bounds, bool setCentre) {
  ChangeHeader(record, [&](ExtrusionHeader& h) { ResetExtrusionView(h, bounds, setCentre); });
}
void ResetExtrusionView(ObjectRef object, const FixedRect* bounds, bool setCentre) {
  WithObjectRecord(object, [&](Record r) { ResetExtrusionView(r, bounds, setCentre); });
}

void SetExtrusionSize(Record record, double x, double y, double z) {
  ChangeHeader(record, [&](ExtrusionHeader& h) {
    h.view.size = {x, y, z};
    h.view.RebuildTransforms();
  });
}
void SetExtrusionSize(ObjectRef object, double x, double y, double z) {
  WithObjectRecord(object, [&](Record r) { SetExtrusionSize(r, x, y, z); });
}
void GetExtrusionSize(Record record, double* x, double* y, double* z) {
  if (!record) return;
  const Vector3 s = record.Header().view.size;
  *x = s.x, *y = s.y, *z = s.z;
}
void GetExtrusionSize(ObjectRef object, double* x, double* y, double* z) {
  WithObjectRecord(object, [&](Record r) { GetExtrusionSize(r, x, y, z); });
}
void GetExtrusionCurrentSize(Record record, double* w, double* h) {
  if (!record) return;
  const Point2D s = record.Header().view.currentSize;
  *w = s.x, *h = s.y;
}
void GetExtrusionCurrentSize(ObjectRef object, double* w, double* h) {
  WithObjectRecord(object, [&](Record r) { GetExtrusionCurrentSize(r, w, h); });
}
void SetExtrusionCurrentSize(Record record, double w, double h) {
  ChangeHeader(record, [&](ExtrusionHeader& header) { header.view.currentSize = {w, h}; });
}
void SetExtrusionCurrentSize(ObjectRef object, double w, double h) {
  WithObjectRecord(object, [&](Record r) { SetExtrusionCurrentSize(r, w, h); });
}

void GetUprightFrame(ObjectRef object, FixedRect* out) {
  if (!IsExtrudedObject(object)) return;
  const Record record = RecordOf(object);
  if (!record) return;
  ViewTransforms view = record.Header().view;
  MatrixIdentity(view.modelMatrix);
  view.ApplyScale(view.size.x, view.size.y, view.size.z);
  view.ApplyTranslation(view.translation.x, view.translation.y, view.translation.z);
  if (view.size.x < view.size.z && view.size.y < view.size.z) view.ApplyRotation(90, 0, 0);
  view.ProjectedFrame(*out);
}

void GetExtrusionFrame(Record record, FixedRect* out) {
  if (record) record.Header().view.ProjectedFrame(*out);
}

void GetExtrusionFrame(ObjectRef object, FixedRect* out) {
  FixedRect frame{};
  bool got = false;
  WithObjectRecord(object, [&](Record r) {
    GetExtrusionFrame(r, &frame);
    got = true;
  });
  if (!got) return;
  Matrix matrix = kIdentityMatrix;
  if (Services().transform->GetEffectiveTransform(object, &matrix) == 0) matrix = kIdentityMatrix;
  FixedPoint corners[4] = {
      {frame.top, frame.left}, {frame.top, frame.right}, {frame.bottom, frame.right}, {frame.bottom, frame.left}};
  for (FixedPoint& corner : corners) Host().UntransformFixedPoint(&corner, &matrix);
  *out = {corners[0].v, corners[0].h, corners[0].v, corners[0].h};
  for (const FixedPoint& c : corners) {
    out->top = std::min(out->top, c.v);
    out->left = std::min(out->left, c.h);
    out->bottom = std::max(out->bottom, c.v);
    out->right = std::max(out->right, c.h);
  }
}

double GetSweepAngle(Record record) { return GetFirstPartSweepAngle(record); }
double GetSweepAngle(ObjectRef object) {
  double angle = 180.0;
  WithObjectRecord(object, [&](Record r) { angle = GetSweepAngle(r); });
  return angle;
}
void SetSweepAngle(Record record, double angle) { SetFirstPartSweepAngle(record, angle); }
void SetSweepAngle(ObjectRef object, double angle) {
  WithObjectRecord(object, [&](Record r) { SetSweepAngle(r, angle); });
}
int16_t GetSweepAngleDegrees(Record record) {
  return IsFirstPartRevolved(record) ? int16_t(std::trunc(GetFirstPartSweepAngle(record))) : 180;
}
int16_t GetSweepAngleDegrees(ObjectRef object) {
  int16_t degrees = 25;
  WithObjectRecord(object, [&](Record r) { degrees = GetSweepAngleDegrees(r); });
  return degrees;
}
void SetSweepSteps(Record record, int16_t steps) { SetFirstPartSweepSteps(record, steps); }
void SetSweepSteps(ObjectRef object, int16_t steps) {
  WithObjectRecord(object, [&](Record r) { SetSweepSteps(r, steps); });
}
void SetExtrusionType(Record record, int16_t type) {
  ChangeHeader(record, [type](ExtrusionHeader& h) { h.extrusionType = type; });
}
void SetExtrusionType(ObjectRef object, int16_t type) {
  WithObjectRecord(object, [type](Record r) { SetExtrusionType(r, type); });
}
void SetExtrusionSmoothness(Record record, double smoothness) {
  ChangeHeader(record, [smoothness](ExtrusionHeader& h) { h.smoothness = smoothness; });
}

void GetExtrusionOrientation(ObjectRef object, Matrix4* out) {
  WithObjectRecord(object, [out](Record r) { *out = r.Header().view.orientation; });
}
void SetExtrusionOrientation(ObjectRef object, const Matrix4* orientation) {
  WithObjectRecord(object, [orientation](Record r) {
    ChangeHeader(r, [orientation](ExtrusionHeader& h) {
      h.view.orientation = *orientation;
      h.view.RebuildTransforms();
    });
  });
}

void RefreshExtrudedObject(ObjectRef object, bool setCentre) {
  if (!IsExtrudedObject(object)) return;
  ModuleHostGlobals->hostContext->drawPort->SetPenSize(0, 0);
  const InkRef fill = Host().GetObjectFillInk(object);
  if (fill != kNoInk && Host().GetInkType(fill) == kInkSolid) {
    SurfaceMaterial material;
    GetExtrusionMaterial(object, &material);
    material.colour.SetFromColor(static_cast<const ColorRecord*>(Host().GetInkData(fill)));
    SetExtrusionMaterial(object, &material);
  }
  FixedRect bounds{};
  Host().GetObjectBounds(object, &bounds);
  ResetExtrusionView(object, &bounds, setCentre);
  Host().LockObject(object);
  RenderExtrudedObject(RecordOf(object));
  Host().UnlockObject(object);
}

void MoveExtrusionCentre(ObjectRef object, Fixed dh, Fixed dv) {
  if (!IsExtrudedObject(object)) return;
  ChangeHeader(RecordOf(object), [&](ExtrusionHeader& h) {
    h.view.centre.x += dh / 65536.0;
    h.view.centre.y += dv / 65536.0;
  });
}

void ScaleExtrusionToBounds(ObjectRef object, const FixedRect* oldBounds, const FixedRect* newBounds) {
  if (!IsExtrudedObject(object)) return;
  double w = 0, h = 0;
  GetExtrusionCurrentSize(object, &w, &h);
  const double oldWidth = FixedToDouble(oldBounds->right - oldBounds->left);
  const double oldHeight = FixedToDouble(oldBounds->bottom - oldBounds->top);
  // A bounds of no extent gives no scale: the size is kept as it was.
  if (oldWidth != 0) w *= FixedToDouble(newBounds->right - newBounds->left) / oldWidth;
  if (oldHeight != 0) h *= FixedToDouble(newBounds->bottom - newBounds->top) / oldHeight;
  SetExtrusionCurrentSize(object, w, h);
  Box2D box;
  FixedRectToBox(*newBounds, box);
  ChangeHeader(RecordOf(object), [&](ExtrusionHeader& header) {
    header.view.centre = {(box.maxX - box.minX) * 0.5 + box.minX, (box.maxY - box.minY) * 0.5 + box.minY};
  });
}

}  // namespace lm::extrude
