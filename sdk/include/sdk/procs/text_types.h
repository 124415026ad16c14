// Types used by the text operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/procs/undo_types.h"
#include "sdk/text_records.h"
