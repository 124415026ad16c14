#include "brush_popup.h"

#include "brush_list.h"
#include "brush_options.h"
#include "brushes_palette.h"
#include "paint_module_record.h"
#include "platform/gdi.h"
#include "popup_menus.h"
#include "sdk/services/brush_suite.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kPopupGridId = 80;
constexpr int16_t kPopupCellSide = 31;
constexpr uint16_t kPopupGridFlags = 0x8805;
// The pop-up's windows hear these with nothing to do.
constexpr uint32_t kFirstQuietMessage = 0x429, kLastQuietMessage = 0x42C;

int16_t PopupToolId() {
  static int16_t toolId = -1;
  if (toolId == -1) toolId = GetPaintToolId();
  return toolId;
}

void FrameCell(platform::HDC dc, const platform::RECT& rect, platform::HBRUSH ink) {
  if (dc != nullptr) platform::FrameRect(dc, &rect, ink);
}

platform::HBRUSH StockInk(int which) { return platform::HBRUSH(platform::GetStockObject(which)); }

intptr_t BrushPopupGridProc(PanelWindow grid, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case GM_GRID_DESCRIBE: {
      auto& layout = *reinterpret_cast<GridDescription*>(lParam);
      const PaintModuleRecord* record = GetToolRecordByIndex(PopupToolId());
      layout.flags = kPopupGridFlags;
      layout.cellCount = record != nullptr ? record->brushCount : int16_t(0);
      layout.cellWidth = kPopupCellSide;
      layout.cellHeight = kPopupCellSide;
      return Host().DefaultGridProc(grid, message, wParam, lParam);
    }
    case GM_GRID_DRAW_CELL: {
      const auto& draw = *reinterpret_cast<const GridCellDrawRecord*>(lParam);
      auto* dc = static_cast<platform::HDC>(draw.target);
      platform::HBRUSH lines = platform::CreateSolidBrush(platform::RGB(128, 128, 128));
      FrameCell(dc, platform::RECT{draw.left, draw.top, draw.right + 1, draw.bottom + 1}, lines);
      platform::DeleteObject(lines);
      Brush* brush = LookUpBrush(PopupToolId(), int32_t(wParam));
      HeldSuite<BrushSuite> suite(kBrushSuiteName, 1);
      if (suite && brush != nullptr) {
        const Rect16 tip{int16_t(draw.top + 1), int16_t(draw.left + 1), int16_t(draw.bottom), int16_t(draw.right)};
        suite->DrawBrush(draw.target, brush, &tip, 255, 1);
      }
      return 0;
    }
    case GM_GRID_CHOSEN: {
      NoteBrushChanging();
      auto index = int16_t(wParam);
      AnswerSelectBrush(PopupToolId(), &index);
      return 0;
    }
    case GM_GRID_HIGHLIGHT:
    case GM_GRID_UNHIGHLIGHT: {
      platform::RECT rect{};
      if (Host().GetDialogItemClientRect(grid, int32_t(wParam), &rect) == 0) return 1;
      ++rect.top;
      ++rect.left;
      platform::HDC dc = platform::GetDC(grid);
      FrameCell(dc, rect, StockInk(message == GM_GRID_HIGHLIGHT ? platform::BLACK_BRUSH : platform::WHITE_BRUSH));
      platform::ReleaseDC(grid, dc);
      return 1;
    }
    default:
      if (message >= kFirstQuietMessage && message <= kLastQuietMessage) return 0;
      return Host().DefaultGridProc(grid, message, wParam, lParam);
  }
}

intptr_t BrushPopupWindowProc(PanelWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == PM_PANEL_DESCRIBE) {
    auto& description = *reinterpret_cast<PanelDescription*>(lParam);
    description.style = 1;
    description.width = 180;
    description.height = 107;
    description.minimumWidth = 180;
    description.minimumHeight = 107;
    description.maximumWidth = 180;
    description.maximumHeight = 321;
    description.id = kBrushPopupId;
    return 1;
  }
  if (message == PM_PANEL_BUILD) {
    PanelWindow frame = platform::GetParent(window) != nullptr ? platform::GetParent(window) : window;
    return Host().CreateGridWindow(frame, &BrushPopupGridProc, kGridClassName, kPopupGridId, 4, 4, 169, 95) != nullptr
               ? 1
               : 0;
  }
  // Its window's own messages (creation among them) take the platform's handling.
  return platform::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void ShowBrushPopup(int16_t toolId, const BrushPopupRequest* request) {
  if (toolId == -1 || request == nullptr || request->anchor == nullptr) return;
  // The pop-up shows the list the tools paint with: the defaults when none was read.
  LookUpBrush(toolId, 1);
  platform::RECT anchor{};
  platform::GetWindowRect(request->anchor, &anchor);
  PanelWindow popup = Host().CreatePopupWindow(&anchor, &BrushPopupWindowProc, 0);
  if (popup == nullptr) return;
  platform::UpdateWindow(popup);
  platform::RECT bounds = anchor;
  platform::InflateRect(&bounds, 2, 2);
  Point16 dropped{};
  if (Host().RunPopupWindow(popup, &dropped, &bounds, 1, 0) == 0) return;
  // Torn off: the Brushes palette opens again where the pop-up was let go.
  const PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record != nullptr && record->brushPalette != nullptr) Host().ClosePalette(record->brushPalette);
  if (OpenBrushesPalette(toolId, dropped.h, dropped.v) == 0) ShowBrushesPalette(toolId);
}

}  // namespace lm::brushwork
