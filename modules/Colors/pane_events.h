// The table each colour pane answers its own events through: the colour
// manager's state, the pane and the item are given before the event's record.
#pragma once

#include <cstdint>

#include "color_state.h"
#include "sdk/procs/ui_types.h"
#include "shell/message_table.h"

namespace lm::colors {

using PaneEvents = ContextMessageTable<ColorManagerState&, DialogWindow*, int32_t>;

inline int32_t DispatchPaneEvent(const PaneEvents& events, ColorManagerState& state, DialogWindow* pane, int32_t item,
                                 uint32_t code, void* extra) {
  return events.Dispatch(code, extra, 0, state, pane, item);
}

}  // namespace lm::colors
