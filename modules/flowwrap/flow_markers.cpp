#include "flow_markers.h"

#include "effectkit/host_routines.h"
#include "flowwrap_ids.h"

namespace lm::flowwrap {

int8_t FlowMarkersShown() {
  const void* data = effectkit::FindPrefData(kTextUtilitiesCode, kFlowMarkerPrefBlock);
  // The preference block is this module's one flag byte.
  return data != nullptr ? *static_cast<const int8_t*>(data) : int8_t(1);
}

void InvalidateFlowMarker(ObjectRef /*frame*/, TextRecord* /*record*/) {}

void RedrawFlowMarkerOf(ObjectRef /*frame*/) {}

}  // namespace lm::flowwrap
