// Module start-up and shutdown: the selection commands in the host's menus,
// the toolbox tools in their fixed order, and the entries of the tools'
// PiPLs.
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"
#include "tool_table.h"

namespace lm::brushwork {

using ToolRegistration = int16_t (*)(int16_t moduleToolId, const ToolSpec& spec);

// The steps of LoadPaintTools (tests put others in their place).
struct LoadSteps {
  int16_t (*registerCommands)();
  ToolRegistration registerTool;
};
LoadSteps StandardLoadSteps();

// The initialisation step: errors are shown once, never returned to the host.
int16_t LoadPaintTools(int16_t moduleToolId, const LoadSteps& steps = StandardLoadSteps());
int16_t RegisterSelectionCommands();
// One toolbox tool (the Marquee's four palette tools at once).
int16_t RegisterToolboxTool(int16_t moduleToolId, const ToolSpec& spec);
// Every tool saves its settings; the tool list is freed.
void ReleasePaintTools(int16_t moduleToolId);

// The entry of a painting tool's PiPL; null for the ids without one.
FilterEntry PaintToolEntry(int32_t piplId);

// Menu help texts on the status line.
void ShowPaintMenuHelp(int16_t moduleToolId, int32_t command);

}  // namespace lm::brushwork
