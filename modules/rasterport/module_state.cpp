#include "module_state.h"

namespace lm::rasterport {

uint8_t CancelPollingEnabled = 1;
int32_t ExportingByPath = 0;

}  // namespace lm::rasterport
