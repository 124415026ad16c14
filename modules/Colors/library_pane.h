// The library panes: PANTONE (dialog 1006, panes 12-16) and TOYO (dialog
// 1009, panes 20-28). One entry per row of a list the pane draws, a page
// field over the library's swatch rows, Find by name, and in some PANTONE
// panes a tint or the Spot Color box.
#pragma once

#include <cstdint>

#include "color_state.h"
#include "sdk/procs/ui_types.h"

namespace lm::colors {

inline constexpr int16_t kPantonePaneDialog = 1006;
inline constexpr int16_t kToyoPaneDialog = 1009;

bool IsListedLibraryPane(int32_t pane);

// The pane's events; 0 for those it leaves to the common pane buttons.
int32_t LibraryPaneEvent(ColorManagerState& state, DialogWindow* pane, int32_t item, uint32_t code, void* extra);

// The pane shows the library of the state's pane and selects the entry
// holding the current colour, when one does.
void RefreshLibraryPane(ColorManagerState& state);

// The library copy let go (the pane left or the window closed).
void CloseLibraryPane(ColorManagerState& state);

}  // namespace lm::colors
