// Types used by the images operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/image_records.h"

namespace lm {}  // namespace lm
