// ObjectService ("QZX LM Object Suite"): making, copying, deleting and
// reshaping drawing objects, and plug-in objects with their owner's data.
#pragma once

#include <cstdint>

#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"

namespace lm {

struct ObjectService {
  // 0 and the new unplaced object of `kind` (-1 when refused).
  int32_t (*CreateObject)(ObjectRef* object, int32_t kind);
  // A plug-in object of `kind` (normally 52) owned by `owner` with the frame
  // `frame` and `size` bytes of its owner's data (null: zeros).
  int32_t (*NewPluginObject)(ObjectRef* object, int32_t kind, const FixedRect* frame, uint32_t owner, const void* data,
                             uint32_t size);
  // Takes the object out of its layer or group and frees it; undoable.
  int32_t (*DeleteObject)(ObjectRef object);
  // Frees an object that is not placed.
  void (*DisposeObject)(ObjectRef object);
  // 0 and a copy, not placed; the owner of a plug-in copy hears TM_OBJECT_COPIED.
  int32_t (*CopyObject)(ObjectRef object, ObjectRef* copy);
  int32_t (*GetObjectFrameRect)(ObjectRef object, FixedRect* frame);
  int32_t (*GetObjectRect)(ObjectRef object, FixedRect* bounds);
  int32_t (*SetObjectRect)(ObjectRef object, const FixedRect* bounds);
  int32_t (*SetObjectBoundsRect)(ObjectRef object, const FixedRect* bounds);
  int32_t (*MoveObject)(ObjectRef object, Fixed h, Fixed v);
  int32_t (*TransformObject)(ObjectRef object, const Matrix* matrix);
  uint32_t (*GetObjectDataSize)(ObjectRef object);
  void* (*GetObjectDataPtr)(ObjectRef object);
  int32_t (*ReplaceObjectData)(ObjectRef object, const void* data, uint32_t size);
  // Saves the object's state as an undo step before a change.
  int32_t (*RecordObjectState)(ObjectRef object);
  // Brackets an edit of the object: its state before is kept for undo.
  int32_t (*BeginObjectEdit)(ObjectRef object);
  int32_t (*EndObjectEdit)(ObjectRef object, int32_t status);
  // Swaps the two objects' places.
  int32_t (*ExchangeObjects)(ObjectRef a, ObjectRef b);
  // Recomputes the bounds (asking a plug-in object's owner).
  int32_t (*RecalcObject)(ObjectRef object);
  // Copies the first `size` bytes of the data (at most all of it); 0 when
  // done.
  int32_t (*ReadObjectData)(ObjectRef object, void* buffer, uint32_t size);
  // The object (members included) in the host's flattened form, a picture
  // (sdk/procs/drawing.def: GetPictureFrame, MeasurePicture, ScanPicture):
  // a fixed header with the object's bounds, then the text of its document
  // file with the inks and strokes it uses; a new memory block in *out that
  // the caller frees. `withPaint` is kept for callers that pass 1. 0 when
  // made; -1 for no object, -108 without memory.
  int32_t (*FlattenObject)(void** out, ObjectRef object, int32_t withPaint);
  // The object's bounds with the part of its stroke that lies outside its
  // path (half the pen's width and height on each side of a stroked
  // object; a group adds its members'); `flags` is 0. 0; -1 for no object.
  int32_t (*GetStrokedBounds)(ObjectRef object, FixedRect* bounds, int32_t flags);
  // A text object's bounds for alignment: its frame with the stroke as
  // GetStrokedBounds adds it when `pathOnly` is 0. 0; -1 for an object that
  // is not text.
  int32_t (*GetTextAlignBounds)(ObjectRef object, FixedRect* bounds, int32_t pathOnly);
};

}  // namespace lm
