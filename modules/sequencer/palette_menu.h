// The Sequences palette's menu (item 180): its entries, which of them the
// selection enables when it opens, and the command each runs; the switch
// between Tree View and Button Mode is its last entry.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

inline constexpr int32_t kCommandPlayOptions = 110, kCommandDuplicate = 120, kCommandSave = 130;
inline constexpr int32_t kCommandLoad = 140, kCommandClearAll = 150, kCommandViewMode = 160;
inline constexpr int32_t kCommandInsertStop = 170, kCommandInfo = 181;

// Gives item 180 the palette's menu; the item keeps its own when none can be made.
void InitPaletteMenu(DialogWindow* palette);
int32_t UpdatePaletteMenu(DialogWindow* palette, MenuHandle menu);
// The command's status; other numbers do nothing.
int32_t RunPaletteCommand(DialogWindow* palette, int32_t command);
// Tree View and Button Mode, one for the other.
int32_t SwitchViewMode(DialogWindow* palette);

}  // namespace lm::sequencer
