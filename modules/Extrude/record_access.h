// The operations through which the module reads and changes an extrusion
// record: a record form on a block, and an object form that does nothing
// (and answers the stated default) for -1 or an object that is not an
// extruded object, and otherwise works on the object's data under its lock.
#pragma once

#include <cstdint>

#include "extrusion_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::extrude {

// The owner of extruded objects and of the module's settings.
inline constexpr uint32_t kExtrudeOwner = FourCC("Extr");

// A record block and its size.
struct Record {
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
  explicit operator bool() const { return bytes != nullptr && size >= kHeaderSize; }
  ExtrusionHeader Header() const { return LoadHeader(bytes); }
  void Store(const ExtrusionHeader& h) const { StoreHeader(bytes, h); }
};

// Kind 52, owner 'Extr'.
bool IsExtrudedObject(ObjectRef object);
// The object's data as a record (unlocked), or an empty one.
Record RecordOf(ObjectRef object);

// The first part when the record has one inside the block: its offset, else 0.
uint32_t FirstPartOffset(Record record);
int32_t GetPartCount(Record record);
bool IsFirstPartRevolved(Record record);
double GetFirstPartSweepAngle(Record record);
void SetFirstPartSweepAngle(Record record, double angle);
int16_t GetFirstPartSweepSteps(Record record);
void SetFirstPartSweepSteps(Record record, int16_t steps);

void SetExtrusionWireframe(Record record);
void SetExtrusionSolid(Record record);
void SetExtrusionWireframe(ObjectRef object);
void SetExtrusionSolid(ObjectRef object);

// Edit mode: the record's edit state is made from the bounds it is edited in.
bool BeginRecordEdit(Record record, const FixedRect& bounds);
bool BeginRecordEdit(ObjectRef object);
void EndRecordEdit(Record record);
void EndRecordEdit(ObjectRef object);
bool IsRecordInEdit(Record record);
bool IsRecordInEdit(ObjectRef object);

void GetExtrusionLight(Record record, LightSource* out);
void SetExtrusionLight(Record record, const LightSource* light);
void GetExtrusionLight(ObjectRef object, LightSource* out);
void SetExtrusionLight(ObjectRef object, const LightSource* light);
void GetExtrusionMaterial(Record record, SurfaceMaterial* out);
void SetExtrusionMaterial(Record record, const SurfaceMaterial* material);
void GetExtrusionMaterial(ObjectRef object, SurfaceMaterial* out);
void SetExtrusionMaterial(ObjectRef object, const SurfaceMaterial* material);

// The light's direction from its position and the record's size.
void DeriveLightDirection(ExtrusionHeader& header);
void DeriveLightDirection(Record record);

void ResetExtrusionView(ExtrusionHeader& header, const FixedRect* bounds, bool setCentre);
void ResetExtrusionView(Record record, const FixedRect* bounds, bool setCentre);
void ResetExtrusionView(ObjectRef object, const FixedRect* bounds, bool setCentre);
void SetExtrusionCentre(ExtrusionHeader& header, const FixedRect* rect);
void SetExtrusionCentre(Record record, const FixedRect* rect);

void SetExtrusionSize(Record record, double x, double y, double z);
void SetExtrusionSize(ObjectRef object, double x, double y, double z);
void GetExtrusionSize(Record record, double* x, double* y, double* z);
void GetExtrusionSize(ObjectRef object, double* x, double* y, double* z);
void GetExtrusionCurrentSize(Record record, double* w, double* h);
void GetExtrusionCurrentSize(ObjectRef object, double* w, double* h);
void SetExtrusionCurrentSize(Record record, double w, double h);
void SetExtrusionCurrentSize(ObjectRef object, double w, double h);

void GetUprightFrame(ObjectRef object, FixedRect* out);
void GetExtrusionFrame(Record record, FixedRect* out);
// The record's frame mapped back through the object's own transformation.
void GetExtrusionFrame(ObjectRef object, FixedRect* out);

double GetSweepAngle(Record record);
double GetSweepAngle(ObjectRef object);
void SetSweepAngle(Record record, double angle);
void SetSweepAngle(ObjectRef object, double angle);
int16_t GetSweepAngleDegrees(Record record);
int16_t GetSweepAngleDegrees(ObjectRef object);
void SetSweepSteps(Record record, int16_t steps);
void SetSweepSteps(ObjectRef object, int16_t steps);
void SetExtrusionType(Record record, int16_t type);
void SetExtrusionType(ObjectRef object, int16_t type);
void SetExtrusionSmoothness(Record record, double smoothness);

void GetExtrusionOrientation(ObjectRef object, Matrix4* out);
void SetExtrusionOrientation(ObjectRef object, const Matrix4* orientation);

// Takes the material colour from a solid fill and refits the view to the
// object's bounds, ready for the record to be drawn.
void RefreshExtrudedObject(ObjectRef object, bool setCentre = false);
void MoveExtrusionCentre(ObjectRef object, Fixed dh, Fixed dv);
void ScaleExtrusionToBounds(ObjectRef object, const FixedRect* oldBounds, const FixedRect* newBounds);

}  // namespace lm::extrude
