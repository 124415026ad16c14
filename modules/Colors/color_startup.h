// The colour manager's start and end: the picker registration, the
// preference block, the module-wide state and the check of its libraries.
#pragma once

#include <cstdint>

namespace lm::colors {

// False when the picker could not be registered or the module-wide state
// not set up; the module then answers TM_INIT with a failure.
bool StartColorManager(int16_t toolId);
void QuitColorManager();

// The current colour and pane written back into the preference block.
void SaveColorPrefs();

}  // namespace lm::colors
