// The colour manager's editing state: one module-wide record (the Color
// Manager window, the selection and the listeners) and one per open picker.
#pragma once

#include <cstdint>

#include "sdk/color_records.h"
#include "sdk/records.h"

namespace lm::colors {

// Pane numbers of the Color Manager (separators 3, 6, 9, 11, 17 and 19 have none).
enum Pane : int32_t {
  kPaneCmykBars = 0,
  kPaneCmykSwatch = 1,
  kPaneCmykTints = 2,
  kPaneRgbBars = 4,
  kPaneRgbTints = 5,
  kPaneHslBars = 7,
  kPaneHslWheel = 8,
  kPaneGrayscale = 10,
  kPanePantoneCoated = 12,
  kPanePantoneUncoated = 13,
  kPanePantoneProSim = 14,
  kPanePantoneProcess = 15,
  kPanePantoneTextile = 16,
  kPaneTrumatch = 18,
  kPaneToyo = 23,
  kLastPane = 28,
};

struct ColorManagerState {
  void* paneWindow = nullptr;     // the pane dialog shown inside dialog 1000
  void* toolDataBlock = nullptr;  // the 24-byte block given to the host as the tool data word
  ColorRecord applied{};          // last applied or accepted
  ColorRecord current{};          // being edited
  ColorRecord starting{};         // the starting swatch
  ColorRecord tintBase{};         // the tints pane's result (its grey in pane 10)
  ColorRecord tintZero{};
  ColorRecord corrected{};  // printable substitute of an unprintable colour
  int32_t pane = kPaneCmykBars;
  int32_t shownPane = -1;  // the pane whose dialog exists, -1 none
  uint32_t convert = 0;    // colours from outside take the current pane's model
  ColorPickerRequest* pickerRequest = nullptr;
  char name[kColorNameLength + 1] = {};  // the name field's text
  void* toolbar = nullptr;
};

// The record the module-wide state and each picker start from.
inline ColorManagerState DefaultColorState() { return ColorManagerState{}; }

// The module-wide state.
ColorManagerState& ModuleColorState();

}  // namespace lm::colors
