// The sharing pane: a palette dialog (3855) with a tab row over five views
// (the Search, Shared and Friends grids and the Downloads and Uploads lists),
// a search field with its button, and a right-click menu whose commands
// depend on the tab shown and the row clicked.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/sdk.h"

namespace lm::macros {

// Opens the pane once the sharing client can serve it (show 0: only the
// checks, and the pane as it was saved, unless a launch's end was asked to
// open it): with sharing disabled it asks to enable it and launches first;
// while the service's gateway is not known to answer it offers the network
// settings (and launches again after a launch that failed); else it logs in
// and starts the local server.
void ShowSharePane(int32_t show);
// The pane's window alone: opened (or brought forward) when show is set or
// it was open when last saved.
void OpenSharePaneWindow(int32_t show);
// The pane's dialog procedure.
int32_t SharePaneProc(DialogWindow* pane, int32_t item, uint32_t code, void* data);
// Makes the pane's controls (on TM_DIALOG_INIT).
void InitSharePane(DialogWindow* pane);

// The tab shown (1 Search ... 5 Friends), 0 when the tab row says none.
int32_t CurrentShareTab(DialogWindow* pane);
// The list item of a tab.
int32_t ListOfTab(int32_t tab);
// The selected row of the tab's list, 0 for none or an unknown tab.
int32_t GetCurrentListRow(DialogWindow* pane);

// Fills the right-click menu (a new "palPopup" when `menu` is null) for the
// tab shown and `row` (0: no row); answers the menu.
MenuHandle BuildSharePopup(DialogWindow* pane, MenuHandle menu, int32_t row);
// Remembers a row's entry of `tag` for placing with the Macro tool.
void PickGridEntry(DialogWindow* pane, int32_t row, int32_t item, uint32_t tag);
// Rebuilds the Friends grid as the friends list.
void ReloadFriendsGrid(DialogWindow* pane);

// True when a drag of `row` of `item` may take the row out onto a document.
bool RowStartsDrag(DialogWindow* pane, int32_t item, int32_t row);
// Takes a grid row out while the button is down: let go over a document view,
// the row's file is fetched to be placed, or placed, at that point.
void DragRowOut(DialogWindow* pane, int32_t row, int32_t item);
// A row dragged out by the host let go on the page at the drop's point.
void DropRowOnPage(DialogWindow* pane, const ListPageDropRecord& drop);
// True, with the window, when a document view is under the screen point.
bool FindViewAtPoint(Point16 point, platform::HWND__** view);

// Where a selection dropped at (h, v) on the pane goes, in the shared
// folder; empty, after one alert, when that place lies outside it.
std::string DropDestination(DialogWindow* pane, int16_t h, int16_t v);

}  // namespace lm::macros
