// Types used by the drawing operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"
#include "sdk/host_types.h"
