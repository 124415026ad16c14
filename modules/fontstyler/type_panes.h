// The panes the type module docks into each document window (the Type
// palette with its text ruler, and the vertical text ruler): which are shown
// in the current document, the word that stores that with the document, and
// the ruler messages that hide and bring them back.
#pragma once

#include <cstdint>

#include "sdk/document_panes.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"

namespace lm::fontstyler {

// The pane state of one document (shared slot 'type' 0).
struct PaneState {
  int32_t paletteShown;
  int32_t verticalRulerShown;
  // What the last hiding by the rulers message found shown.
  int32_t savedPaletteShown;
  int32_t savedVerticalRulerShown;
};

inline constexpr uint32_t kPanePalette = 0x1;
inline constexpr uint32_t kPaneVerticalRuler = 0x3;

// The current document's pane state, made when `make` (null without one).
PaneState* CurrentPaneState(bool make);
// The stored word: bit 0 the palette, bits 0 and 1 the vertical ruler too.
uint32_t CurrentPaneFlags();
// Shows exactly the panes the word names (the vertical ruler needs the palette).
void TogglePanes(uint32_t flags);
// Opens the windows of the panes the current document shows and closes the others.
void ShowPaneWindows();
// While the host's pane-suppression byte is set the panes, their settings,
// sizes and ruler commands are left alone.
bool PanesSuppressed();
// The current document window shows its own rulers.
bool DocumentRulersShown();

// The ruler commands 53 (the palette with its text ruler) and 54 (the vertical ruler).
void ToggleRulerCommand(int32_t command);
// TM_SHOW_RULER_PANES: 0 hides the panes and remembers them, else brings
// back exactly those.
void ShowRulerPanes(bool show);
// TM_GET_PANE_STATE.
void GetPaneState(void* record);
// TM_GET_PANE_SIZES: the top band of the palette (36 pixels, 0 hidden) and,
// with the vertical ruler shown, its side band (16 pixels).
inline constexpr int16_t kPaletteBandHeight = 36;
inline constexpr int16_t kVerticalRulerBandWidth = 16;
int32_t GetPaneSizes(const PaneSizesRecord& record);
// TM_RESIZE_PANES: the palette spans the top band (the view's width and its
// scroll bar's, 36 high), the vertical ruler stands at the right of the view
// below it, as high as the side band; 1 when the palette was moved.
int32_t ResizePanes(const PaneResizeRecord& record);
// TM_MENU_ENABLE of commands 53 and 54: "Show ..." or "Hide ..." as the
// command's pane is shown, keeping the item's shortcut; enabled with a document.
void UpdateRulerMenuItem(const MenuCommandRecord& record);

// The settings stream of a document.
void SettingsSize(void* record);
void SettingsWrite(void* record);
void SettingsRead(void* record);
void SettingsSwap(void* record);

// Listeners: the document's rulers shown or hidden (the panes follow), a
// document opened (its stored panes laid out) and closing (its slot blocks
// freed).
int32_t TrackDocumentPanes(ProcRecord* record, int32_t word, uint32_t code, void* data);
int32_t DropDocumentPanes(ProcRecord* record, int32_t word, uint32_t code, void* data);

}  // namespace lm::fontstyler
