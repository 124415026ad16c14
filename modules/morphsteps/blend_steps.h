// The steps between two key objects: their fractions, outlines, pens and
// inks, and their places in the stacking order or in the blend group.
#pragma once

#include <cstdint>

#include "sdk/fixed.h"
#include "sdk/procs/documents_types.h"
#include "step_list.h"

namespace lm::morphsteps {

struct StepOptions {
  int16_t shapeCount;
  int16_t colourMode;
  int16_t positionEasing;
  int16_t colourEasing;
  int16_t startPercent;
  int16_t endPercent;
  uint8_t wheelDirection;
  uint16_t flags;
};

// Makes shapeCount - 2 steps from keyA towards keyB, appended to `steps`;
// the engine's error word tells why it stopped early.
void MakeBlendSteps(ObjectRef keyA, ObjectRef keyB, const StepOptions& options, ObjectRef path, StepList& steps,
                    uint8_t first, int32_t* lowPosition, int32_t* highPosition);
ObjectRef BlendPair(ObjectRef keyA, ObjectRef keyB, Fixed t, Fixed lo, Fixed hi, const StepOptions& options,
                    ObjectRef path);
ObjectRef BlendShapes(ObjectRef keyA, ObjectRef keyB, Fixed t, Fixed lo, Fixed hi, const StepOptions& options);
// A path object of the outline; -1 on failure (error 1 or -108).
ObjectRef MakeStepObject(MemBlock pathData);
// The step (a path object) takes the outline, tidied; 0, or -1 when the
// host refused the points.
int16_t SetStepOutline(ObjectRef step, MemBlock pathData);
// 0, or -1 (error -108) when the container did not take the object.
int16_t AddToBlendContainer(ObjectRef object);
void InsertIntoGroup(ObjectRef object, ObjectRef group, int32_t index);
// The member's index in the group, from 0; -1 when it is not one.
int32_t GroupIndexOf(ObjectRef group, ObjectRef member);
void StackRangeOfPair(ObjectRef keyA, ObjectRef keyB, int32_t* low, int32_t* high);
void MoveToStackPosition(ObjectRef object, int16_t position);
void PlaceStepInStack(ObjectRef step, int32_t* low, int32_t* high, Fixed t);
// Whether the host can draw a blend of the object: a group, or an object
// with an outline.
bool CanBlendObject(ObjectRef object);
// The object's place in its layer's drawing order (its top-level group's),
// -1 when it is on no layer.
int32_t GetObjectDrawingOrder(ObjectRef object);

}  // namespace lm::morphsteps
