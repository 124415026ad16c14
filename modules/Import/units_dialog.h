// The modal dialog in which the user picks the drawing units of a DWG or
// DXF file: Inches, Meters, Centimeters, Millimeters or Auto Scale.
#pragma once

#include <cstdint>

namespace lm::import {

// Confirmed with a unit: unitMode 1 and the millimetres of one unit.
// Cancelled, or confirmed with Auto Scale: both values stay as they were.
void RunCadOptionsDialog(int32_t* unitMode, double* millimetresPerUnit);

}  // namespace lm::import
