// The mode value hosts made from now on hand their modules (the host
// globals' hostModeValue, 0 unless set): modules choose conventions by it,
// such as metric units or narrower palette layouts.
#pragma once

#include <cstdint>

namespace lm::host {

void SetHostModeForNewHosts(int16_t mode);

}  // namespace lm::host
