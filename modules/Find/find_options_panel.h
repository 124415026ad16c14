// The options panel of the Find palette: on the Text tab the type attributes
// to find and to change to, kept in the document's FindTextSpec.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::find {

// Made once per palette and shown again after that; hidden when closed.
void CreateOptionsPanel(DialogWindow* frame);
void DestroyOptionsPanel();
// The palette went away, and the panel with it.
void ForgetOptionsPanel();
DialogWindow* OptionsPanelWindow();

// The stored attributes into the panel's items.
void ShowAttributeCriteria();
// Clear is enabled exactly while a find or change attribute is set.
void UpdateClearButton();
// Find enabled exactly with find criteria, Change and Change all with change criteria.
void UpdateTextButtons();

// The panel's item events; false for items that are not its own.
bool OptionsItemHit(int32_t item);
bool OptionsItemChanged(int32_t item);

}  // namespace lm::find
