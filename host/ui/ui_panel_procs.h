// The panel and grid operations of HostProcs, for the table's installer.
#pragma once

#include <cstdint>

#include "platform/windows.h"
#include "sdk/procs/ui_types.h"

namespace lm::host {

int32_t RunPanelDialog(int32_t reserved1, int32_t reserved2, PanelProc proc, int32_t reserved3, int32_t reserved4);
PanelWindow CreatePaletteWindow(int16_t left, int16_t top, PanelProc proc);
PanelWindow FindPaletteWindow(uint32_t id);
void ClosePanel(PanelWindow panel, int32_t result);
int32_t ShowPopupPanel(int16_t dialogId, int16_t width, int16_t height, DialogProc proc, int16_t left, int16_t top,
                       int16_t toolId, int32_t reserved, void* data, uint8_t* cancelled);
PanelWindow CreateGridWindow(PanelWindow parent, PanelProc proc, const char* className, int32_t id, int32_t left,
                             int32_t top, int32_t width, int32_t height);
PanelWindow CreateGridPane(PanelWindow frame, PanelProc proc, const GridPaneSetup* setup, int32_t width,
                           int32_t height);
intptr_t DefaultGridProc(PanelWindow grid, uint32_t message, uintptr_t wParam, intptr_t lParam);
uint8_t GetDialogItemClientRect(PanelWindow grid, int32_t cell, platform::RECT* rect);
int32_t RunModalWindow(PanelProc proc);
uint8_t RegisterAccelerators(InstanceHandle instance, int32_t tableId, uint32_t owner);
uint8_t IsBackModifierDown();
PanelWindow CreatePaneWindow(PanelWindow frame, const platform::RECT* rect, int32_t flags);
PanelWindow AddTabPage(PanelWindow pane, const TabPageRecord* page, const char* label, int32_t width);
void SetPaneSize(PanelWindow pane, int32_t left, int32_t top, int32_t right, int32_t bottom);
PanelWindow InitGridItem(PanelWindow page, int32_t item, PanelProc proc);
PanelWindow CreatePopupWindow(const platform::RECT* rect, PanelProc proc, int32_t flags);
InkRef ShowInkPicker(DialogWindow* window, InkRef current, int16_t left, int16_t bottom);
StrokeRef ShowFramePicker(DialogWindow* window, int32_t kind, int32_t reserved, int16_t left, int16_t bottom);
uint8_t InitStrokePopupItem(DialogWindow* window, int32_t item);
int32_t GetStrokePartName(StrokeRef stroke, int32_t kind, char* name, int32_t size);
void* RegisterDropTarget(PanelWindow window);
void RevokeDropTarget(void* registration, PanelWindow window);
// True while the window is registered as a drop target.
bool IsDropTarget(platform::HWND window);
int32_t GridCellAtPoint(PanelWindow grid, int32_t h, int32_t v);
int32_t HasDraggedObjects(const DropRecord* record, uint32_t kind);
int32_t AcceptDroppedObjects(ObjectList* list, int32_t reserved);
PanelWindow GetListViewWindow(DialogWindow* window, int32_t item, int32_t reserved1, int32_t reserved2);
PanelWindow CreateTabControl(DialogWindow* window, int32_t item, int32_t width, int32_t reserved1, int32_t reserved2);
int32_t AddTab(PanelWindow tabs, const char* text, int32_t image, int32_t reserved, int32_t enabled);
void SelectTab(PanelWindow tabs, int32_t index, int32_t reserved);
int32_t GetListWindowEntryAt(PanelWindow list, int16_t h, int16_t v);
uint8_t SaveListRows(PanelWindow list, MemBlock* block);
uint8_t RestoreListRows(PanelWindow list, MemBlock block);
void ClearListRows(DialogWindow* window, int32_t item);
MenuHandle PopUpMenuAt(MenuHandle menu, Point16 point, int32_t flags);
int32_t RunPopupWindow(PanelWindow popup, Point16* position, const platform::RECT* rect, int32_t flags,
                       int32_t reserved);
// Registers a window class of the host's own unless one of that name is
// registered already; `background` may be null.
void RegisterWindowClassOnce(const char* name, platform::WNDPROC proc, platform::HBRUSH background);

}  // namespace lm::host
