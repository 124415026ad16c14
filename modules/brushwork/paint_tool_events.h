// The table a paint tool's event procedure dispatches on: each handler is
// given the palette tool and the tool's instance before the event's record.
#pragma once

#include "sdk/procs/ui_types.h"
#include "shell/message_table.h"
#include "tool_records.h"

namespace lm::brushwork {

using PaintToolEvents = ContextMessageTable<PaletteTool*, PaintToolInstance&>;

}  // namespace lm::brushwork
