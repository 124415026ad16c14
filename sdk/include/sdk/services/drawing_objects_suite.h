// Objects made from drawings: what a drawing capture recorded turned into
// the current document's objects, and an object's picture made again in a
// given frame.
//
//   "QZX LM Drawing Objects Suite" version 1     DrawingObjectsSuite
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/procs/memory_types.h"

namespace lm {

inline constexpr char kDrawingObjectsSuiteName[] = "QZX LM Drawing Objects Suite";
inline constexpr int32_t kDrawingObjectsSuiteVersion = 1;

// What ObjectsFromDrawing hands over: a memory block of the caller's.
struct DrawnObjectList {
  int32_t count;
  ObjectRef objects[1];  // `count` of them
};

struct DrawingObjectsSuite {
  // Every shape the capture recorded (its begun part ended first) becomes a
  // polygon or curve of the current document, not placed, with the pen
  // colour and width and the fill colour it was drawn with; a shape drawn
  // closed is closed. The capture stays for GetCapturedDrawing. A
  // DrawnObjectList block of the caller's, or null for an unknown capture,
  // nothing recorded or no memory. `flags` is unused (0).
  MemBlock (*ObjectsFromDrawing)(DrawingCapture capture, int32_t flags);
  // The object a picture of FlattenObject holds, made again in the current
  // document (not placed) and scaled and moved so that its bounds fill
  // `frame`; kNoObject for a block that is no picture or an empty frame.
  ObjectRef (*UnflattenObjectToRect)(const void* picture, const FixedRect* frame);
  // Scales and moves the object (a group with its members) so that its
  // bounds fill `frame`; an object without extent only moves. 0, or -1 for
  // an unknown object or an empty frame.
  int32_t (*FitObjectToRect)(ObjectRef object, const FixedRect* frame);
};

}  // namespace lm
