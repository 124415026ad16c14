// The blend engine's module-wide state: one instance shared by the build,
// the event handlers and the undo handlers, which the host never runs at
// the same time.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/records.h"

namespace lm::morphsteps {

enum BlendError : int16_t {
  kErrorNone = 0,
  kErrorTooFewPoints = 1,
  kErrorCancelled = 3,
  kErrorTooFewObjects = 4,
  kErrorNotBlendable = 5,
  kErrorNoPath = -1,
  kErrorNoMemory = -108,
};

inline constexpr ObjectRef kSelectionContainer = 1;

// What the colour pass keeps of the key objects between the steps of a pair.
struct KeyInkCache {
  uint32_t type[2] = {0, 0};
  ColorRecord color[2] = {};
};

struct BlendEngineState {
  ObjectRef container = kSelectionContainer;  // 1, or the blend group
  int32_t insertionIndex = -1;                // -1 appends
  int16_t error = kErrorNone;
  uint8_t keepCmykPen = 1;
  uint8_t keepCmykFill = 1;
  uint8_t refreshKeyAttributes = 1;
  // The prepared outlines of the current pair (path blocks), null between pairs.
  MemBlock outlineA = nullptr;
  MemBlock outlineB = nullptr;
  // The pen and ink cache of the colour pass.
  uint8_t plainPens = 0;
  uint8_t strokeData[2][32] = {};
  StrokeRef keptStroke = 0;
  KeyInkCache pen;
  KeyInkCache fill;
};

BlendEngineState& Engine();
// Frees the prepared outlines of the pair.
void ForgetOutlines();

}  // namespace lm::morphsteps
