// The animated GIF object's messages: drawing its current frame, writing and
// reading its data with the document, byte swapping and its kind's name.
#pragma once

#include <cstdint>

#include "sdk/tool_params.h"

namespace lm::flipbook {

// The object messages; 0 for a code that is not one of them.
int32_t GifObjectMessage(uint32_t code, void* data, uintptr_t data2);

}  // namespace lm::flipbook
