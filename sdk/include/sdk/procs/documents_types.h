// Types used by the documents operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm {}  // namespace lm
