// The five smart-line tools of the palette and the listener through which
// other modules ask the connector to relink a line or whether an object is
// linked.
#pragma once

#include <cstdint>

namespace lm::connector {

// The "Smart Lines" group under the host's line tools and its five tools;
// false when the group could not be added (no tools then).
bool RegisterSmartLineTools(int16_t toolId);

// The request listener for TM_RELINK_SMART_LINE and TM_QUERY_UNLINKED.
void StartRequestListener();
void StopRequestListener();

}  // namespace lm::connector
