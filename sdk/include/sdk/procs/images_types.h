// Types used by the images operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/image_records.h"

namespace lm {

// A registered paint entry (sdk/paint_records.h); opaque.
struct PaintPlugIn;

}  // namespace lm
