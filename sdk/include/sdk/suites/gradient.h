// The gradient module's operations as other modules reach them through the
// suite broker: "QZX LM Gradient Suite", version 1, owner 'ObFl', seventeen
// entries. The gradient records themselves (ink data and the editor's
// record) belong to the gradient module; users hold them by pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/records.h"

namespace lm {

inline constexpr const char* kGradientSuiteName = "QZX LM Gradient Suite";
inline constexpr int32_t kGradientSuiteVersion = 1;
inline constexpr uint32_t kGradientOwner = FourCC("ObFl");

// Gradient kinds.
inline constexpr int32_t kGradientRadial = 1;
inline constexpr int32_t kGradientDirectional = 2;
inline constexpr int32_t kGradientRectangular = 4;
inline constexpr int32_t kGradientElliptical = 5;

// One colour stop, 60 bytes: its position in percent along the gradient,
// its colour and a name (empty in stops other modules make).
struct GradientStop {
  int32_t position;
  ColorRecord color;
  char name[32];
};
static_assert(sizeof(GradientStop) == 60);
static_assert(offsetof(GradientStop, color) == 4 && offsetof(GradientStop, name) == 28);

// NewGradientInk accepts from 2 to this many stops.
inline constexpr int32_t kGradientMaxNewStops = 256;

struct GradientInkData;  // the ink data of an 'ObFl' ink
struct GradientRecord;   // the editor's form of one gradient

struct GradientSuite {
  int32_t (*InitFromSource)(const GradientInkData* data, GradientRecord* record);   // 0
  int32_t (*InitFromSource2)(const GradientInkData* data, GradientRecord* record);  // 1
  int32_t (*RecordToInkData)(GradientRecord* record, GradientInkData** out, uint32_t* outSize);
  int32_t (*GetObjectGradient)(ObjectRef object, GradientRecord* record, uint8_t fromTransparency);
  int32_t (*SelectGradientTool)(ObjectRef object, const GradientRecord* record);
  uint8_t (*EndGradientEditSession)(uint8_t keepSelection);  // 5
  int32_t (*ApplyRecordToObject)(ObjectRef object, GradientRecord* record);
  void (*MapGradientToRect)(const FixedRect* target, const FillGeometry* placement, const FixedRect* reference,
                            FillGeometry* out);
  uint32_t (*RenderGradientMask)(ObjectRef object, void* pixelMap, const void* destination, uint32_t word,
                                 const FixedRect* area, const Matrix* matrix, const void* viewState);
  uint32_t (*KindToToolCode)(int32_t kind);
  int32_t (*CheckRecord)(GradientInkData* data);  // 10
  int32_t (*GetEditSessionObject)();
  InkRef (*MakeTwoStopGradient)(const GradientStop* stops, int32_t count, uint8_t reverse, uint32_t flags);
  InkRef (*MakeTwoStopGradient2)(const GradientStop* stops, int32_t count, uint8_t reverse, uint32_t flags);
  // `geometry`: the two points of the gradient in the object's unit square,
  // first point then second (each vertical first), 16.16; or null. 0 when
  // refused (fewer than 2 or more than 256 stops, no memory).
  InkRef (*NewGradientInk)(const GradientStop* stops, int32_t count, int32_t kind, const Fixed* geometry,
                           uint32_t flags);  // 14
  uint8_t (*ClearEditorPoints)(GradientInkData* data);
  void (*CarryGradientToPiece)(InkRef ink, ObjectRef cutObject, ObjectRef piece);  // 16
};
inline constexpr uint32_t kGradientSuiteBytes32 = 68;
static_assert(sizeof(GradientSuite) / sizeof(void*) * 4 == kGradientSuiteBytes32);

}  // namespace lm
