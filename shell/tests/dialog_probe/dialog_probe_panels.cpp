// The probe's panels: a palette panel with a swatch grid, a panel dialog
// with a grid pane whose chosen cell closes it, and a pop-up panel.
#include "dialog_probe_panels.h"

#include <cstring>

#include "dialog_probe_messages.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "shell/module_globals.h"

namespace {

using lm::Host;

using namespace platform;

dialogprobe::EventLog gLog;
// What the next palette describes itself as (one palette is opened at a time).
dialogprobe::PaletteOrder gOrder;

void Log(UINT message, WPARAM wParam) {
  gLog.codes.push_back(message);
  gLog.items.push_back(int32_t(wParam));
}

// Cell n gets its swatch colour inside a white 1-pixel margin; what frames
// the cell (the highlight) is the host's.
void DrawSwatch(const lm::GridCellDrawRecord& record, int32_t cell) {
  HDC dc = static_cast<HDC>(record.target);
  const RECT inside{record.left + 1, record.top + 1, record.right - 1, record.bottom - 1};
  HBRUSH brush = CreateSolidBrush(dialogprobe::SwatchColour(cell));
  FillRect(dc, &inside, brush);
  DeleteObject(brush);
}

LRESULT GridProc(HWND grid, UINT message, WPARAM wParam, LPARAM lParam, int16_t cells) {
  switch (message) {
    case lm::GM_GRID_DESCRIBE: {
      auto& layout = *reinterpret_cast<lm::GridDescription*>(lParam);
      layout.flags = 0x8805;
      layout.cellCount = cells;
      layout.cellWidth = 24;
      layout.cellHeight = 24;
      Log(message, wParam);
      return Host().DefaultGridProc(grid, message, wParam, lParam);
    }
    case lm::GM_GRID_DRAW_CELL:
      Log(message, wParam);
      DrawSwatch(*reinterpret_cast<const lm::GridCellDrawRecord*>(lParam), int32_t(wParam));
      return 0;
    case lm::GM_GRID_CHOSEN:
    case lm::GM_GRID_HIGHLIGHT:
    case lm::GM_GRID_UNHIGHLIGHT: Log(message, wParam); break;
    default: break;
  }
  return Host().DefaultGridProc(grid, message, wParam, lParam);
}

LRESULT SwatchGridProc(HWND grid, UINT message, WPARAM wParam, LPARAM lParam) {
  return GridProc(grid, message, wParam, lParam, dialogprobe::kSwatchCells);
}

LRESULT PanelGridProc(HWND grid, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT answer = GridProc(grid, message, wParam, lParam, 5);
  // Choosing a cell ends the panel dialog with the cell's number.
  if (message == lm::GM_GRID_CHOSEN) Host().ClosePanel(grid, int32_t(wParam));
  return answer;
}

void Describe(lm::PanelDescription& description, uint32_t id, const char* title, int16_t width, int16_t height) {
  description.style = 1;
  description.width = description.minimumWidth = description.maximumWidth = width;
  description.height = description.minimumHeight = description.maximumHeight = height;
  std::strncpy(description.title, title, lm::kPanelTitleSize - 1);
  description.id = id;
}

LRESULT PaletteFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case lm::PM_PANEL_DESCRIBE:
      Log(message, wParam);
      Describe(*reinterpret_cast<lm::PanelDescription*>(lParam), gOrder.id, "Probe Swatches", gOrder.width,
               gOrder.height);
      return 1;
    case lm::PM_PANEL_BUILD:
      Log(message, wParam);
      if (gOrder.swatches) {
        Host().CreateGridWindow(GetParent(window), SwatchGridProc, lm::kGridClassName, dialogprobe::kSwatchGrid, 4, 4,
                                gOrder.width - 8, gOrder.height - 8);
      }
      return 1;
    case WM_DESTROY: Log(message, wParam); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT PanelDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case lm::PM_PANEL_DESCRIBE:
      Log(message, wParam);
      Describe(*reinterpret_cast<lm::PanelDescription*>(lParam), dialogprobe::kPanelDialogId, "Probe Panel", 160, 80);
      return 1;
    case lm::PM_PANEL_BUILD: {
      Log(message, wParam);
      lm::GridPaneSetup setup{};
      std::memcpy(setup.className, "PALETTEWIN", sizeof setup.className);
      setup.id = int16_t(dialogprobe::kPanelGrid);
      Host().CreateGridPane(GetParent(window), PanelGridProc, &setup, 120, 48);
      return 1;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

int32_t PopupProc(lm::DialogWindow* window, int32_t item, uint32_t code, void* /*extra*/) {
  auto* order = static_cast<dialogprobe::PopupOrder*>(Host().GetDialogUserData(window));
  if (code == lm::TM_DIALOG_ITEM_HIT && (item == dialogprobe::kPopupLeft || item == dialogprobe::kPopupRight)) {
    Host().CloseDialog(window, item);
    return 1;
  }
  if (code == lm::TM_DIALOG_INIT && order != nullptr) order->data = order;
  return 0;
}

}  // namespace

bool PanelMessage(lm::ToolParams& params, int32_t* answer) {
  switch (params.messageCode) {
    case dialogprobe::kOpenPalette: {
      auto& order = *static_cast<dialogprobe::PaletteOrder*>(params.messageData);
      gOrder = order;
      order.window = Host().CreatePaletteWindow(order.left, order.top, PaletteFrameProc);
      *answer = order.window != nullptr;
      return true;
    }
    case dialogprobe::kRunPanelDialog: *answer = Host().RunPanelDialog(0, 0, PanelDialogProc, 0, 0); return true;
    case dialogprobe::kShowPopup: {
      auto& order = *static_cast<dialogprobe::PopupOrder*>(params.messageData);
      order.result = Host().ShowPopupPanel(dialogprobe::kPopupDialog, 90, 30, PopupProc, order.left, order.top,
                                           params.toolId, 0, &order, &order.cancelled);
      *answer = order.result;
      return true;
    }
    case dialogprobe::kTakePanelEvents:
      *static_cast<dialogprobe::EventLog*>(params.messageData) = gLog;
      gLog = {};
      *answer = 0;
      return true;
    default: return false;
  }
}
