// Pen sizes and pen and fill colours of the steps, between those of the two
// key objects, in the colour model the keys call for.
#pragma once

#include <cstdint>

#include "blend_records.h"
#include "sdk/fixed.h"
#include "sdk/records.h"
#include "step_list.h"

namespace lm::morphsteps {

// The colour model of one ink of one step.
enum StepColourMode : int16_t {
  kStepRgb = 1,
  kStepHsv = 2,
  kStepCmyk = 3,
  kStepSpotTint = 4,
};

void InterpolateStroke(ObjectRef step, ObjectRef keyA, ObjectRef keyB, Fixed t, Fixed lo, Fixed hi, int16_t colourMode,
                       int16_t colourEasing, uint8_t wheelDirection);
void InterpolateInks(ObjectRef keyA, ObjectRef keyB, ObjectRef step, Fixed t, int16_t colourMode,
                     uint8_t wheelDirection);
// Sets both keep-CMYK flags from the objects' pen and fill colours.
void CheckCmykKeys(ObjectRef a, ObjectRef b, ObjectRef c = kNoObject);
void ConvertStepToCmyk(ObjectRef step);
void ConvertStepsToCmyk(const StepList& steps);
// members: keyA, the steps in order, keyB.
void RecolorSteps(const StepList& members, const BlendRecord& record);

uint16_t LerpComponent(uint16_t a, uint16_t b, Fixed t);
uint16_t LerpHueWrapped(uint16_t a, uint16_t b, Fixed t);
void LerpTint(const ColorRecord& a, const ColorRecord& b, ColorRecord& out, Fixed t);
void ColorToHsv(const ColorRecord& color, uint16_t hsv[3]);

}  // namespace lm::morphsteps
