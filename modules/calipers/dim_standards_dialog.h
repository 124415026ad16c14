// The standards manager (dialog 2010): choosing a built-in or user standard,
// editing its sizes and units, and saving it under a name (dialog 2011) or
// deleting a user standard (dialog 2012). It works on copies of the settings
// record and of the user standards; both, and the preference block, change
// only when the manager ends with OK.
#pragma once

#include <cstdint>

#include "dim_settings.h"
#include "sdk/dialog_template.h"
#include "sdk/menu_template.h"

namespace lm::calipers {

enum StandardsDialogItem : int16_t {
  kStdDialog = 2010,
  kStdNameDialog = 2011,
  kStdDeleteDialog = 2012,
  kStdPopup = 2060,
  kStdUnits = 2061,
  kStdMenuButton = 2063,
  kStdMenu = 2064,
  kStdSaveAs = 2066,
  kStdDelete = 2067,
  kStdWitnessExtension = 2070,
  kStdToleranceSpace = 2079,
  kStdNameField = 2090,
  kStdNamePopup = 2091,
};

// Runs the manager on `data`; true when it ended with OK, which copies the
// edited record back and stores the user standards.
bool EditDimStandards(DimToolData& data);

// Points per unit of a standard's `units`: 1 pixel, 28.34645669 centimetre,
// 12 pica, the host's 72 points per inch for inch (and any other code).
Fixed StandardPointsPerUnit(uint16_t units);

const DialogTemplate& StandardsDialogTemplate();
const DialogTemplate& StandardNameDialogTemplate();
const DialogTemplate& StandardDeleteDialogTemplate();
const MenuTemplate& StandardsMenuTemplate();

}  // namespace lm::calipers
