// The Macros palette: its frame (a palette panel, or the Macro tool's pop-up
// copy of it), the "Document" and "Application" tab pages with their grids
// of cells, the tool's picked macro, and the cell drawing helpers.
#pragma once

#include <cstdint>

#include "palette_globals.h"

namespace lm::macros {

// The pages' dialogs and the grid item on each.
inline constexpr int16_t kDocumentPageDialog = 200;
inline constexpr int16_t kApplicationPageDialog = 300;
inline constexpr int16_t kSetGridItem = 101;
inline constexpr int16_t kSmallCell = 51;
inline constexpr int16_t kLargeCell = 153;
// A grid asks its page to snap a scroll position (lParam: two 32-bit values).
inline constexpr uint32_t kSnapScrollMessage = 0x409;
// The page command that searches a macro by the name in the bar's field.
inline constexpr int32_t kFindByNameCommand = 506;
inline constexpr int32_t kBarNameItem = 415;

// The multiple of the cell size nearest to `value` (half-way away from 0).
int32_t SnapScrollPosition(int32_t value, bool largeCells);

struct CellPlacement {
  int32_t x, y, width, height;
};
// Where a bw x bh bitmap goes in a cell: scaled to fit, centred.
CellPlacement PlaceCellBitmap(int32_t bitmapWidth, int32_t bitmapHeight, int32_t left, int32_t top, int32_t height,
                              int32_t width);
// Draws a device-independent bitmap (header, colour table, pixels) into a
// cell; 1 when drawn.
int16_t DrawCellBitmap(PanelWindow window, void* dc, const void* header, int32_t left, int32_t top, int32_t height,
                       int32_t width);
// The width in pixels of a tab's label; 0 when it cannot be measured.
int16_t MeasureTabLabel(const char* text);

// Opens the palette (or shows it when open); `force` opens it also when the
// saved state says it was closed.
void OpenMacroPalette(bool force);
PanelWindow CreateMacroPalette(int16_t left, int16_t top);
// Shows an open palette and makes it the active window.
void BringPaletteForward(PanelWindow frame);
intptr_t MacroPaletteFrameProc(PanelWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The Macro tool's pop-up copy of the palette at a 16-bit rectangle (top,
// left, bottom, right), run until the user closes it or tears it off.
void RunMacroPalettePopup(const Rect16& rect);

// The grid of a page (its item 101), or null.
PanelWindow PageGrid(PanelWindow page);
// Draws one cell of a set grid at once, outside the redraw queue; 1 when drawn.
uint8_t RedrawGridCell(PanelWindow grid, int32_t cell);
// The grid of a page takes up its list's new count.
void ShowSetInGrid(PanelWindow page);
// The name search of the palette's page: 0 when done (also when nothing changed).
int32_t SearchMacroByName(PanelWindow page, const char* name);
// The Macro tool places nothing after a set change took its macro away.
void ResetMacroTool();

// One of the module's dialog palettes opened at (left, top), its window
// state kept under `stateId`; null when the host made none.
DialogWindow* OpenModulePalette(int16_t dialogId, DialogProc proc, int32_t title, int32_t stateId, int16_t left,
                                int16_t top);

}  // namespace lm::macros
