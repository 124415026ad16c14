// Building extrusion records: a new record, part records with their
// vertices normalised to the unit square, the parts appended to the record's
// chain, and the 'Extr' plug-in object that carries a record as its data.
// Records and parts are host memory blocks; each maker frees its own.
#pragma once

#include <cstdint>

#include "extrusion_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::extrude {

// What a surface of revolution is built with.
struct SweepParams {
  double axisRatio = 0;
  double startAngle = 0;
  double sweepAngle = 180.0;
  int32_t axisOrientation = 1;
  int32_t sweepSteps = 0;
  int32_t fullTurn = 1;
};

// 0 or -1; *out is 0 on failure.
int16_t AllocZeroedBlock(void** out, uint32_t size);
int16_t ResizeBlock(void** block, uint32_t size);
int16_t EnsureBlockSize(void** block, uint32_t size);
// Frees the block, if any, and clears the pointer.
void FreeBlock(void*& block);

int16_t NewExtrusionRecord(void** out);
void* NewPartHeader();
bool AppendPart(void** record, void* part);
// Vertices (x, y, 0) of the points normalised to their own bounds; false
// when the points have no width or no height.
bool SetPartPoints(uint8_t* area, const FixedPoint* points, int32_t count);
bool SetPartContours(void** part, int32_t contours, const int32_t* counts);
bool FillPart(void** part, const FixedPoint* points, int32_t count, int32_t contours, const int32_t* counts,
              int32_t surfaceCount);
void* MakeSinglePart(const FixedPoint* points, int32_t count, int32_t surfaceCount);
void* MakeContourPart(const FixedPoint* points, int32_t count, int32_t contours, const int32_t* counts,
                      int32_t surfaceCount);
void* MakeRevolvedPart(FixedPoint* points, int32_t count, int32_t contours, const int32_t* counts,
                       const SweepParams* params);

// The record's size from the outline: (w, h, 0.3 min(w, h)); false for an
// outline without width or height.
bool ApplyOutlineSize(void* record, const FixedPoint* points, int32_t count);
// Sizes the record from the outline and appends one parallel part; on
// failure frees the record and sets it to 0.
bool AddOutlinePart(void** record, const FixedPoint* points, int32_t contours, const int32_t* counts);
bool AddCapturedPart(void** record, const FixedPoint* points, const int32_t* counts, int32_t contours,
                     const FixedRect* reference);
int16_t MakeRevolvedRecord(void** out, FixedPoint* points, int32_t count, const SweepParams* params);

int16_t MakeExtrudedObject(ObjectRef* out, ObjectRef source, const FixedRect* frame, void* record);
int16_t MakeObjectFromRecord(ObjectRef* out, const FixedRect* frame, void* record);

}  // namespace lm::extrude
