// Building drop shadows: for each selected object a displaced copy in the
// shadow colour (or a blurred rendering of it) placed just behind it, all
// of one call as one undoable step that ends with the shadows selected.
#pragma once

#include <cstdint>

#include "sdk/suites/shadow.h"

namespace lm::shadow {

// The host image mode of a shadow's image mode (1 grey, 3 RGB, 4 CMYK, 9
// multichannel); 3 for a value outside 1..4.
int32_t HostImageMode(int32_t imageMode);

// The suite's function: shadows of the selection as one undo group.
int32_t MakeShadow(const ShadowParams* params);

// What OK runs: nothing when no change is pending; otherwise MakeShadow in
// an undo group named "Undo shadow effect".
int32_t ApplyShadowSettings(ShadowSettings& settings);

}  // namespace lm::shadow
