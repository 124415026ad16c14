// The colour manager's editing state: one module-wide record (the Color
// Manager window, the selection and the listeners) and one per open picker.
#pragma once

#include <cstdint>

#include "sdk/color_records.h"
#include "sdk/procs/messages_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/records.h"

namespace lm::colors {

class LoadedLibrary;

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

// Bit of a colour record's flag word: a spot colour.
inline constexpr uint32_t kSpotColorFlag = 0x1000;

struct ColorManagerState {
  DialogWindow* manager = nullptr;     // dialog 1000 while it is open
  DialogWindow* paneWindow = nullptr;  // the pane dialog shown inside it
  DialogWindow* paneDialogs[9] = {};   // those made so far, by dialog 1001 + index
  void* toolDataBlock = nullptr;       // the 24-byte block given to the host as the tool data word
  ColorRecord applied{};               // last applied or accepted
  ColorRecord current{};               // being edited
  ColorRecord starting{};              // the starting swatch
  ColorRecord tintBase{};              // the tints pane's result (its grey in pane 10)
  ColorRecord tintZero{};
  ColorRecord corrected{};  // printable substitute of an unprintable colour
  int32_t pane = kPaneCmykBars;
  int32_t shownPane = -1;  // the pane whose dialog exists, -1 none
  uint32_t convert = 0;    // colours from outside take the current pane's model
  ColorPickerRequest* pickerRequest = nullptr;
  bool opened = false;                   // dialog 1000 was made on this state
  bool pickerFinished = false;           // OK or Cancel filled the request
  char name[kColorNameLength + 1] = {};  // the name field's text
  void* toolbar = nullptr;
  Listener* listener = nullptr;      // the Color Manager window's, outside the picker
  LoadedLibrary* library = nullptr;  // the library pane's copy of its library, while it shows one
  uint32_t selectedEntry = 0;        // the library pane's chosen entry, 0 none
  Point16 wheelMarker{};             // the HSL wheel's marker centre, in the pane's pixels
  int32_t swatchAxes[2] = {0, 1};    // the CMYK swatch field's horizontal and vertical components (0 C .. 3 K)
};

// The record the module-wide state and each picker start from.
inline ColorManagerState DefaultColorState() { return ColorManagerState{}; }

// The module-wide state.
ColorManagerState& ModuleColorState();

}  // namespace lm::colors
