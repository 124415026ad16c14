// The gradient suite of the gradient-fill module ('ObFl'): "QZX LM Gradient
// Suite", version 1, seventeen entries. Other modules make gradient inks and
// carry gradients over to cut pieces through it.
#pragma once

#include <cstdint>

#include "sdk/gradient_records.h"
#include "sdk/procs/drawing_types.h"

namespace lm {

inline constexpr const char* kGradientSuiteName = "QZX LM Gradient Suite";
inline constexpr int32_t kGradientSuiteVersion = 1;
inline constexpr uint32_t kGradientSuiteSlotCount = 17;

struct GradientSuite {
  // Clear the record but its hasColors byte and read the ink data into it;
  // -1 for a null pointer or data the record cannot hold.
  int32_t (*InitFromSource)(const void* data, GradientRecord* record);
  int32_t (*InitFromSource2)(const void* data, GradientRecord* record);
  // A new ink data block (the caller frees it with FreeMemBlock).
  int32_t (*RecordToInkData)(GradientRecord* record, void** out, uint32_t* outSize);
  int32_t (*GetObjectGradient)(ObjectRef object, GradientRecord* record, uint8_t fromTransparency);
  int32_t (*SelectGradientTool)(ObjectRef object, const GradientRecord* record);
  uint8_t (*EndGradientEditSession)(uint8_t keepSelection);
  int32_t (*ApplyRecordToObject)(ObjectRef object, GradientRecord* record);
  void (*MapGradientToRect)(const FixedRect* target, const FillGeometry* placement, const FixedRect* reference,
                            FillGeometry* out);
  uint32_t (*RenderGradientMask)(ObjectRef object, void* pixelMap, const FixedRect* destination, uint32_t word,
                                 const FixedRect* area, const Matrix* matrix, void* viewState);
  uint32_t (*KindToToolCode)(int32_t kind);
  int32_t (*CheckRecord)(void* data);
  ObjectRef (*GetEditSessionObject)();
  InkRef (*MakeTwoStopGradient)(const GradientStop* stops, int32_t count, uint8_t reverse, uint32_t flags);
  InkRef (*MakeTwoStopGradient2)(const GradientStop* stops, int32_t count, uint8_t reverse, uint32_t flags);
  InkRef (*NewGradientInk)(const GradientStop* stops, int32_t count, int32_t kind, const Fixed* geometry,
                           uint32_t flags);
  uint8_t (*ClearEditorPoints)(void* data);
  // The piece's fill placement again such that the gradient keeps its
  // place in the document: expressed from the cut object's bounds to the
  // piece's.
  void (*FitGradientToPiece)(InkRef ink, ObjectRef cutObject, ObjectRef piece);
};
static_assert(sizeof(GradientSuite) / sizeof(void*) == kGradientSuiteSlotCount);

}  // namespace lm
