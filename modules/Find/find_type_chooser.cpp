#include "find_type_chooser.h"

#include <cstring>

#include "find_object_list.h"
#include "find_objects_page.h"
#include "find_records.h"
#include "palettekit/bitmaps.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

using namespace platform;

constexpr int32_t kCellCount = 10;
constexpr int16_t kCellSize = 24;
constexpr int16_t kPopupWidth = 120, kPopupHeight = 48;
constexpr uint16_t kCellLayoutFlags = 0x8014;
constexpr uint32_t kPopupOwnerCode = 937;
constexpr int32_t kFirstKindPicture = 199;  // + the cell, from 1
constexpr int32_t kArrowPicture = 210;
constexpr DWORD kPictureCopy = 0xCC0020;

// The pop-up being run: its frame, closed once a cell is chosen.
PanelWindow gPopup = nullptr;

void FrameWith(HDC dc, RECT rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &rect, brush);
  DeleteObject(HGDIOBJ(brush));
}

intptr_t TypeCellProc(PanelWindow grid, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case GM_GRID_DESCRIBE: {
      auto& layout = *reinterpret_cast<GridDescription*>(lParam);
      layout.flags = kCellLayoutFlags;
      layout.cellCount = kCellCount;
      layout.cellWidth = kCellSize;
      layout.cellHeight = kCellSize;
      return 1;
    }
    case GM_GRID_DRAW_CELL: {
      const auto& cell = *reinterpret_cast<const GridCellDrawRecord*>(lParam);
      palettekit::DrawBitmapState(cell.target, cell.left - 1, cell.top - 1, ModuleInstance,
                                  kFirstKindPicture + int32_t(wParam), false);
      return 0;
    }
    case GM_GRID_CHOSEN:
      if (wParam != 0) {
        TypeCellChosen(int32_t(wParam));
        // A chooser closes on the choice, as a pop-up menu does.
        if (gPopup != nullptr) Host().ClosePanel(gPopup, 0);
      }
      return 0;
    case GM_GRID_HIGHLIGHT:
    case GM_GRID_UNHIGHLIGHT: {
      RECT rect{};
      if (Host().GetDialogItemClientRect(grid, int32_t(wParam), &rect) == 0) return 1;
      HDC dc = GetDC(grid);
      if (dc == nullptr) return 1;
      FrameWith(dc, RECT{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1},
                message == GM_GRID_HIGHLIGHT ? RGB(0, 0, 0) : RGB(192, 192, 192));
      ReleaseDC(grid, dc);
      return 1;
    }
    default: return Host().DefaultGridProc(grid, message, wParam, lParam);
  }
}

intptr_t TypePopupProc(PanelWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case PM_PANEL_DESCRIBE: {
      auto& description = *reinterpret_cast<PanelDescription*>(lParam);
      description.style = 1;
      description.width = description.minimumWidth = description.maximumWidth = kPopupWidth;
      description.height = description.minimumHeight = description.maximumHeight = kPopupHeight;
      description.id = kPopupOwnerCode;
      return 1;
    }
    case PM_PANEL_BUILD: {
      GridPaneSetup setup{};
      std::memcpy(setup.className, kGridClassName, sizeof setup.className);
      setup.id = kTypeGridId;
      // The procedure hears its panel's hidden content window; the grid goes into the frame.
      PanelWindow frame = GetParent(window) != nullptr ? GetParent(window) : window;
      Host().CreateGridPane(frame, &TypeCellProc, &setup, kPopupWidth, kPopupHeight);
      return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int32_t DrawTypeChooser(DialogWindow*, int32_t, const DialogDrawItemRecord& record) {
  const FindObjectCriteria* entry = CurrentObjectCriteria();
  HDC dc = static_cast<HDC>(record.target);
  if (dc == nullptr) return 0;
  const RECT area{record.rect.left, record.rect.top, record.rect.right, record.rect.bottom};
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  const COLORREF background = SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  const int32_t cell = entry != nullptr ? KindToTypeCell(entry->kind) : -1;
  if (cell > 0)
    Host().DrawBitmapResourceAt(dc, area.left - 1, area.top - 1, ModuleInstance, kFirstKindPicture + cell,
                                kPictureCopy);
  palettekit::DrawBitmapState(dc, area.left + 17, area.top + 1, ModuleInstance, kArrowPicture, false);
  FrameWith(dc, area, RGB(0, 0, 0));
  SetBkColor(dc, background);
  return 0;
}

void RunTypeChooser(DialogWindow* page, int32_t item) {
  HWND button = static_cast<HWND>(Host().GetDialogItemWindow(page, item));
  RECT place{};
  if (button == nullptr || !GetWindowRect(button, &place)) return;
  PanelWindow popup = Host().CreatePopupWindow(&place, &TypePopupProc, 0);
  if (popup == nullptr) return;
  UpdateWindow(popup);
  gPopup = popup;
  Point16 position{};
  Host().RunPopupWindow(popup, &position, nullptr, 0, 0);
  gPopup = nullptr;
}

}  // namespace lm::find
