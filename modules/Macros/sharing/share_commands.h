// The commands of the sharing pane's menus: each hands over to the routine
// that carries it out; one not built yet says so.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

// `item` is the chosen menu item, `row` the row the menu was opened on (0: none).
void RunSharePaneCommand(DialogWindow* pane, MenuHandle item, int32_t command, int32_t row);

}  // namespace lm::macros
