// The private messages of the dialog probe module, shared with its tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/fourcc.h"

namespace dialogprobe {

inline constexpr uint32_t kCode = lm::FourCC("DLGP");
inline constexpr int16_t kOptionsDialog = 1000;
inline constexpr int16_t kOk = 1;
inline constexpr int16_t kCancel = 2;
inline constexpr int16_t kRadius = 101;    // number field 1..100
inline constexpr int16_t kName = 102;      // text field
inline constexpr int16_t kSmooth = 103;    // check box
inline constexpr int16_t kMode = 104;      // pop-up: Fast, Best
inline constexpr int16_t kStrength = 105;  // slider 0..1
inline constexpr int16_t kLabel = 106;     // static text
inline constexpr int16_t kCommandNumber = 7;
inline constexpr int16_t kPanelsDialog = 2000;
inline constexpr int16_t kTabs = 201;     // General, Colour, Extras
inline constexpr int16_t kToolbar = 202;  // one check button, kToolButton
inline constexpr int32_t kToolButton = 301;

// The module's settings, changed only by an accepted dialog.
struct Settings {
  double radius = 10.0;
  char name[32] = "plain";
  bool smooth = false;
  int32_t mode = 1;
  double strength = 0.5;
};

enum Message : uint32_t {
  kRunOptions = 0x7E100001,         // answers RunModalDialog's result
  kGetSettings = 0x7E100002,        // Settings*: out
  kTakeEvents = 0x7E100003,         // EventLog*: what the procedure saw since the last take
  kAddCommand = 0x7E100004,         // places a command item in host menu messageData2; answers the placement
  kTakeCommands = 0x7E100005,       // EventLog*: the menu messages received
  kDisableCommand = 0x7E100006,     // messageData2 nonzero: TM_MENU_ENABLE disables the item
  kLongWork = 0x7E100007,           // LongWork*: plain progress over `steps` steps
  kRunThroughWindows = 0x7E100008,  // WindowReadings*: the options dialog, its items reached as windows
  // The panels dialog; once open the procedure clicks its toolbar button and
  // the second tab through their windows. changedValues logs each TAB_CHANGED's
  // tab and each toolbar hit's command id.
  kRunPanels = 0x7E100009,
  // The list dialog: rows = kListRows, drawn blue, the selected one red.
  // items logs the rows drawn, changedValues the rows selected, and codes
  // the list events. On OPENED the procedure marks row 3 changed and updates
  // the list; a double click on a row reads the pixels of the list's window
  // and drops the last row.
  kRunList = 0x7E10000A,
  // Panels (dialog_probe_panels.cpp). A palette panel: PaletteOrder* in, its
  // window out. With `swatches` it holds the swatch grid (kSwatchGrid): 12
  // cells of 24 x 24 in the panel's top left, cell n filled with
  // SwatchColour(n) inside a 1-pixel white margin; highlights are the host's.
  kOpenPalette = 0x7E10000B,
  // The panel dialog: a grid pane (kPanelGrid, 5 cells of 24 x 24, drawn as
  // the swatches are) whose chosen cell closes the panel with the cell's
  // number. Answers RunPanelDialog's result.
  kRunPanelDialog = 0x7E10000C,
  // The pop-up panel kPopupDialog at messageData2's point: PopupOrder* in/out.
  kShowPopup = 0x7E10000D,
  // EventLog*: the grids' and panels' messages (codes) with their wParam (items).
  kTakePanelEvents = 0x7E10000E,
};
inline constexpr int32_t kSwatchGrid = 80;
inline constexpr int32_t kSwatchCells = 12;
inline constexpr int32_t kPanelGrid = 96;
inline constexpr uint32_t kPanelDialogId = lm::FourCC("gear");
// A picture for picture buttons: red in its top left pixel, blue elsewhere.
inline constexpr int32_t kPictureBitmap = 41;
inline constexpr int32_t kPictureWidth = 4, kPictureHeight = 3;
// Pictures of its size for the on and disabled looks: all green, all black.
inline constexpr int32_t kOnPictureBitmap = 42, kDisabledPictureBitmap = 43;
inline constexpr int16_t kPopupDialog = 4000;
inline constexpr int16_t kPopupLeft = 11;  // buttons of the pop-up: each closes it with its id
inline constexpr int16_t kPopupRight = 12;

inline constexpr uint32_t SwatchColour(int32_t cell) {
  return uint32_t(cell * 20) | uint32_t(255 - cell * 20) << 8 | 0x80u << 16;  // 0x00BBGGRR
}

struct PaletteOrder {
  uint32_t id = 0;
  int16_t left = 0;
  int16_t top = 0;
  int16_t width = 0;
  int16_t height = 0;
  bool swatches = false;
  void* window = nullptr;  // out
};

struct PopupOrder {
  int16_t left = 0;
  int16_t top = 0;
  int32_t result = -1;    // out
  uint8_t cancelled = 1;  // the host clears it when the pop-up closed with a choice
  void* data = nullptr;   // out: the user data the procedure saw
};
inline constexpr int16_t kListDialog = 3000;
inline constexpr int16_t kList = 401;
// A pop-up item whose menu ("First", "Second", "Third") the probe readies as
// it opens: "Second" disabled.
inline constexpr int16_t kListMenu = 402;
inline constexpr int32_t kListRows = 6;
inline constexpr int32_t kRenameCommand = 7;  // the list's row menu (rows after the first)
inline constexpr int16_t kListRowHeight = 20;

// What the module's procedure read from the item windows as the user pressed OK.
struct WindowReadings {
  bool clickCancel = false;  // in: the procedure clicks Cancel's window once the dialog opened
  char radius[32] = "";
  int32_t smoothChecked = -1;
  int32_t modeSelection = -2;
  bool strengthEnabled = false;
};

struct EventLog {
  std::vector<uint32_t> codes;
  std::vector<int32_t> items;
  std::vector<double> changedValues;  // the item's value as each TM_DIALOG_CHANGED arrived
  std::vector<uint32_t> pixels;       // the list: the centre of each shown row as a double click arrived
  // The list's row events: the modifier bits and the pointer's h of each.
  std::vector<int32_t> rowModifiers;
  std::vector<int32_t> rowPointsH;
};

struct LongWork {
  int32_t steps = 0;
  int32_t done = 0;
  bool stopped = false;
};

}  // namespace dialogprobe
