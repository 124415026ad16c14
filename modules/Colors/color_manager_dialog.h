// Dialog 1000, the frame of the colour manager: as the Color Manager
// palette (the module-wide state) and inside the host's colour picker (a
// state of its own). It holds the model toolbar, the name field, the
// swatches and one pane dialog that edits the colour in one model.
#pragma once

#include <cstdint>
#include <string>

#include "color_state.h"
#include "sdk/gradient_records.h"
#include "sdk/records.h"

namespace lm::colors {

inline constexpr int16_t kManagerDialog = 1000;
inline constexpr int16_t kNameItem = 1100;
inline constexpr int16_t kCurrentSwatchItem = 1103;
inline constexpr int16_t kStartingSwatchItem = 1104;
inline constexpr int16_t kGamutWarningItem = 1106;
inline constexpr int16_t kCorrectedSwatchItem = 1107;
inline constexpr int16_t kConvertToggleItem = 1110;
inline constexpr int16_t kTitleItem = 1111;
// Items of the pane dialogs.
inline constexpr int16_t kPaneOkItem = 1;
inline constexpr int16_t kPaneCancelItem = 2;
inline constexpr int16_t kPaneApplyItem = 3;
inline constexpr int16_t kSpotBoxItem = 1152;
inline constexpr int16_t kTintFieldItem = 1206;
inline constexpr int32_t kPaneTitleStrings = 1570;  // + pane number; also the menu commands
inline constexpr int32_t kManagerMenuString = 1610;
inline constexpr int32_t kManagerMenuCommand = 1;
inline constexpr int32_t kPalettesMenu = 1250;

// The state a window of the colour manager works on: the picker's own when
// the window belongs to a picker, else the module-wide state.
ColorManagerState& GetColorState(DialogWindow* window);
inline bool IsInPickerFrame(const ColorManagerState& state) { return state.pickerRequest != nullptr; }

int32_t ColorManagerDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

// The answer to TM_GET_PANEL_DIALOG: the procedure, dialog 1000, the module.
void DescribePanelDialog(PanelDialogRecord& record);
// The Color Manager palette opened (or brought to the front); null when it cannot be.
DialogWindow* OpenColorManager();
// The palette closed (as the module ends), its colour and pane kept.
void CloseColorManagerWindow();
// The command item that opens it, placed in the host's Palettes menu.
void AddColorManagerMenuItem();

// The pane switch: the state's pane and colour (SelectPane) and, while the
// dialog is open, its pane dialog, title and name field. False for a number
// without a pane (a beep, the old pane stays).
bool SwitchPane(ColorManagerState& state, int32_t pane);
// Toolbar buttons 1565-1568 and the model menus' commands 1570-1598.
void OnColorManagerCommand(ColorManagerState& state, int32_t command);
// The name field emptied and, in the panes whose colour has no name, the Spot Color box off.
void ClearNameAndSpot(ColorManagerState& state, int32_t pane);
// The name field and the Spot Color box show the state's name and colour.
void ShowNameAndSpot(ColorManagerState& state);

// How the colour leaves the dialog.
void ApplyCurrentColor(ColorManagerState& state);
void FinishPicker(ColorManagerState& state, bool accept);
// The current swatch dragged to the screen point; true when it was dropped on a document.
bool DragColorToDocument(ColorManagerState& state, int32_t x, int32_t y);
// A colour let go on the document under its name; true when the document took it.
bool DropColorOnDocument(ColorManagerState& state, const ColorRecord& color, const std::string& name);

// The grey colour of a colour's grey level.
ColorRecord GreyOf(const ColorRecord& color);

}  // namespace lm::colors
