// The Color Manager's panes as colours choose them: which pane a colour
// opens, how a colour becomes the current one, and the conversion into a
// pane's model.
#pragma once

#include <cstdint>
#include <string>

#include "color_state.h"
#include "sdk/records.h"

namespace lm::colors {

// The model code of a pane; 0 for a separator or a number out of range.
uint32_t PaneModel(int32_t pane);
// Whether a pane number has a pane (the separators and numbers past 28 do not).
bool IsPane(int32_t pane);

// The pane a colour opens, given the pane now current.
int32_t ChoosePaneForColor(const ColorRecord& color, int32_t currentPane);
// The pane actually shown for a chosen one (TRUMATCH has none of its own).
int32_t ShownPaneFor(int32_t pane);

// The state's part of switching to a pane: the current colour converted for
// it, the starting colour reset. False (and a beep) for a number without a pane.
bool SelectPane(ColorManagerState& state, int32_t pane);

// A colour from outside made the one being edited: the current, starting and
// tint base colours, and the pane it opens. Its name is kept for the name field.
void ShowColor(ColorManagerState& state, const ColorRecord& color, const std::string& name);

// The colour made of the current pane's model (the convert flag's conversion).
void ConvertToPaneModel(const ColorManagerState& state, ColorRecord& color);

// The host's description of a colour, as a name field shows it.
std::string DescribeColor(const ColorRecord& color);

}  // namespace lm::colors
