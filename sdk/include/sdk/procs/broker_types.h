// Types used by the broker operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/suite_broker.h"

namespace lm {}  // namespace lm
