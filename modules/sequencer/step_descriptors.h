// What the module reads of a step's parameter descriptor: the key and type
// of one item, and the fixed layout of its own Stop step.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/services/action_service.h"

namespace lm::sequencer {

struct StopStepSettings {
  char text[112] = "";
  int32_t withContinue = 1;
};

// Key and type of item `index` (from 1) of the step's descriptor; 0 and
// "null" when there is none. Nothing when an out pointer is null.
int32_t GetStepItemKey(Step step, int32_t index, uint32_t* key, uint32_t* type);
// Reads a Stop step's marker, message and Continue flag, in that order and
// through its marker first: any other layout is -1. A descriptor that ends
// early keeps the caller's presets.
int32_t ReadStopDescriptor(ActionDescriptor* descriptor, StopStepSettings* out);

}  // namespace lm::sequencer
