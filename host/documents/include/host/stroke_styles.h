// The host's stroke styles, offered to modules as the Stroke Style Suite.
#pragma once

#include <cstdint>

namespace lm::host {

class Host;
// Publishes the suite; a new host starts with no style.
void PublishStrokeStyleSuite(Host& host);
// How many styles are registered, and the answer of style `index` (from 1)
// to the TM_STROKE_STYLE_ message `code` with `data`; 0 for no such style.
int32_t StrokeStyleCount();
int32_t AskStrokeStyle(int32_t index, uint32_t code, void* data);

}  // namespace lm::host
