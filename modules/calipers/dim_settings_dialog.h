// The dimension settings dialog (2009): the format of each family of
// dimension tools, and the standards manager behind its "Standards" button.
// It edits a copy of the settings record; OK copies it back and makes its
// standard the current one.
#pragma once

#include <cstdint>

#include "dim_settings.h"
#include "sdk/dialog_template.h"
#include "sdk/menu_template.h"

namespace lm::calipers {

enum SettingsDialogItem : int16_t {
  kSetDialog = 2009,
  kSetStandards = 2032,
  kSetArrowsInside = 2040,
  kSetCenterText = 2041,
  kSetFrameText = 2042,
  kSetScaleFrom = 2043,
  kSetScaleTo = 2044,
  kSetUnit = 2045,
  kSetSymbol = 2046,
  kSetCustomUnits = 2047,
  kSetUnitLabel = 2048,
  kSetType = 2050,
  kSetTextDisplay = 2051,
  kSetLeader = 2052,
  kSetSymbols = 2053,
  kSetPrecision = 2054,
  kSetTolerance = 2055,
  kSetTolerancePlus = 2056,
  kSetToleranceMinus = 2057,
  kSetUnitMenu = 2035,
  kSetSymbolMenu = 2036,
};

// Runs the dialog on a copy of `data`: OK (true) copies the copy back and
// its standard into the current standard; anything else changes nothing.
uint8_t EditDimSettings(DimToolData* data);

const DialogTemplate& SettingsDialogTemplate();
const MenuTemplate& UnitMenuTemplate();
const MenuTemplate& SymbolMenuTemplate();

}  // namespace lm::calipers
