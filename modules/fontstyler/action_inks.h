// Inks as items of a recorded step: written with their type, data and name,
// and read back as an equal ink of the current document, or a new one.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/services/action_service.h"

namespace lm::fontstyler {

// `flag` is 1 in the item of a frame ink step, else 0.
int32_t PutInkItem(ActionService& actions, ActionWriter* writer, uint32_t key, InkRef ink, int32_t flag);
// The ink of the item the reader stands on; 0 and the status on failure.
int32_t ReadInkItem(ActionService& actions, ActionReader* reader, InkRef& ink);

}  // namespace lm::fontstyler
