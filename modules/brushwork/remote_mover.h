// The Remote Mover: a toolbox tool that leaves every press in the image to
// the host, which drags the pixel selection; the module gives it its
// cursor, status texts, popup, name and shortcut keys.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"
#include "tool_records.h"

namespace lm::brushwork {

int32_t RemoteMoverCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data);

}  // namespace lm::brushwork
