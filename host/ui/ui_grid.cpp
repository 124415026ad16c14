// Grid panes: the host's "PALETTEWIN" class. The module's procedure gets
// every message of the grid; what it leaves, DefaultGridProc handles: the
// layout comes from GM_GRID_DESCRIBE, painting asks for each shown cell with
// GM_GRID_DRAW_CELL, and a click moves the highlight and reports the cell.
#include <algorithm>
#include <cstring>

#include "host/documents.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_panels.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/scroll_codes.h"
#include "platform/windows.h"
#include "sdk/grid_relayout.h"
#include "ui_panel_procs.h"

namespace lm::host {
namespace {

using namespace platform;

// The grid being created: its first messages arrive before CreateWindowExA
// has answered its handle.
GridPane* gGridBinding = nullptr;

Panels* gGridBindingOwner = nullptr;

LRESULT GridClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Panels* panels = Panels::Owning(window);
  GridPane* grid = panels != nullptr ? panels->Grid(window) : nullptr;
  if (grid == nullptr && gGridBinding != nullptr) {
    grid = gGridBinding;
    panels = gGridBindingOwner;
    grid->window = window;
    gGridBinding = nullptr;
  }
  if (grid == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  const LRESULT answer = panels->CallGrid(*grid, message, wParam, lParam);
  if (message == WM_DESTROY) panels->GridDestroyed(window);
  return answer;
}

void RegisterGridClass() {
  RegisterWindowClassOnce(kGridClassName, &GridClassProc, HBRUSH(GetStockObject(WHITE_BRUSH)));
}

void Frame(HWND window, const RECT& rect, int stockBrush) {
  HDC dc = GetDC(window);
  FrameRect(dc, &rect, HBRUSH(GetStockObject(stockBrush)));
  ReleaseDC(window, dc);
}

// Cells in the order they are numbered, each that shows at least in part
// where the window needs painting.
void PaintCells(Panels& panels, HWND window, HDC dc, const RECT* update) {
  GridPane* grid = panels.Grid(window);
  if (grid == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  if (update != nullptr) client = *update;
  const int32_t count = grid->layout.cellCount;
  for (int32_t cell = 1; cell <= count; ++cell) {
    grid = panels.Grid(window);  // a cell's drawing may take the grid away
    if (grid == nullptr) return;
    const RECT rect = panels.CellRect(*grid, cell);
    if (rect.bottom <= client.top || rect.top >= client.bottom || rect.right <= client.left ||
        rect.left >= client.right) {
      continue;
    }
    GridCellDrawRecord record{rect.left, rect.top, rect.right, rect.bottom, dc};
    SendMessageA(window, GM_GRID_DRAW_CELL, WPARAM(cell), LPARAM(&record));
  }
}

// The user clicked `cell`: the highlight moves to it, then the procedure hears of the choice.
void Choose(Panels& panels, HWND window, int32_t cell) {
  GridPane* grid = panels.Grid(window);
  if (grid == nullptr || cell < 1) return;
  if (grid->selected != cell) {
    const int32_t old = grid->selected;
    grid->selected = cell;
    if (old != 0) SendMessageA(window, GM_GRID_UNHIGHLIGHT, WPARAM(old), 0);
    if (panels.Grid(window) == nullptr) return;
    SendMessageA(window, GM_GRID_HIGHLIGHT, WPARAM(cell), 0);
    if (panels.Grid(window) == nullptr) return;
  }
  SendMessageA(window, GM_GRID_CHOSEN, WPARAM(cell), 0);
}

}  // namespace

GridPane* Panels::MakeGrid(HWND parent, PanelProc proc, int32_t id, const RECT& rect) {
  if (proc == nullptr || (parent != nullptr && !IsWindow(parent))) return nullptr;
  RegisterGridClass();
  auto made = std::make_unique<GridPane>();
  made->proc = proc;
  made->id = id;
  made->ownerTool = host_.tools().caller();
  GridPane* grid = made.get();
  grids_.push_back(std::move(made));
  gGridBinding = grid;
  gGridBindingOwner = this;
  const DWORD style = (parent != nullptr ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  const HWND window =
      CreateWindowExA(0, kGridClassName, "", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      parent, reinterpret_cast<HMENU>(uintptr_t(uint16_t(id))), nullptr, nullptr);
  gGridBinding = nullptr;
  if (window == nullptr || Grid(window) != grid) {
    std::erase_if(grids_, [grid](const auto& candidate) { return candidate.get() == grid; });
    return nullptr;
  }
  Describe(*grid);
  return Grid(window);
}

GridPane* Panels::Grid(HWND window) const {
  if (window == nullptr) return nullptr;
  for (const auto& grid : grids_) {
    if (grid->window == window) return grid.get();
  }
  return nullptr;
}

GridPane* Panels::FindGrid(int32_t id, bool (*also)(const GridPane&)) const {
  for (auto at = grids_.rbegin(); at != grids_.rend(); ++at) {
    if ((*at)->id == id && (*at)->window != nullptr && (also == nullptr || also(**at))) return at->get();
  }
  return nullptr;
}

void Panels::GridDestroyed(HWND window) {
  std::erase_if(grids_, [window](const auto& grid) { return grid->window == window; });
}

void Panels::Describe(GridPane& grid) {
  const HWND window = grid.window;
  GridDescription layout{};
  SendMessageA(window, GM_GRID_DESCRIBE, 0, LPARAM(&layout));
  GridPane* live = Grid(window);
  if (live == nullptr) return;
  // A layout without a cell size has no cells to show.
  if (layout.cellCount < 0 || layout.cellWidth <= 0 || layout.cellHeight <= 0) layout.cellCount = 0;
  if (layout.columns < 0) layout.columns = 0;
  live->layout = layout;
  live->selected = layout.selected >= 1 && layout.selected <= layout.cellCount ? layout.selected : 0;
  live->topRow = 0;
  InvalidateRect(window, nullptr, TRUE);
}

namespace {
int32_t Columns(const GridPane& grid) {
  if (grid.layout.columns > 0) return grid.layout.columns;
  RECT client{};
  GetClientRect(grid.window, &client);
  return std::max<int32_t>(1, (client.right - client.left) / std::max<int16_t>(grid.layout.cellWidth, 1));
}
}  // namespace

POINT Panels::CellOrigin(const GridPane& grid, int32_t index) const {
  const int32_t columns = Columns(grid);
  const int32_t w = std::max<int16_t>(grid.layout.cellWidth, 1), h = std::max<int16_t>(grid.layout.cellHeight, 1);
  return POINT{index % columns * w, (index / columns - grid.topRow) * h};
}

RECT Panels::CellRect(const GridPane& grid, int32_t cell) const {
  if (cell < 1 || cell > grid.layout.cellCount) return RECT{};
  const POINT origin = CellOrigin(grid, cell - 1);
  return RECT{origin.x, origin.y, origin.x + grid.layout.cellWidth, origin.y + grid.layout.cellHeight};
}

int32_t Panels::CellAt(const GridPane& grid, int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || grid.layout.cellCount == 0) return 0;
  const int32_t columns = Columns(grid);
  const int32_t column = x / grid.layout.cellWidth;
  if (column >= columns) return 0;
  const int32_t cell = (y / grid.layout.cellHeight + grid.topRow) * columns + column + 1;
  return cell <= grid.layout.cellCount ? cell : 0;
}

LRESULT Panels::CallGrid(GridPane& grid, UINT message, WPARAM wParam, LPARAM lParam) {
  Tools::CallerScope scope(host_.tools(), grid.ownerTool);
  return grid.proc(grid.window, message, wParam, lParam);
}

bool Panels::ClickCell(int32_t gridId, int32_t cell, bool open) {
  // Of the grids of that id (tab pages each have their own), the one shown.
  GridPane* grid = FindGrid(gridId, [](const GridPane& pane) { return IsWindowVisible(pane.window) != 0; });
  if (grid == nullptr || cell < 1 || cell > grid->layout.cellCount) return false;
  const HWND window = grid->window;
  // A cell out of sight is scrolled to first, as the user would.
  ShowCell(*grid, cell);
  grid = Grid(window);
  if (grid == nullptr) return false;
  const RECT rect = CellRect(*grid, cell);
  const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  if (IsWindow(window)) SendMessageA(window, WM_LBUTTONUP, 0, at);
  if (open && IsWindow(window)) {
    SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    if (IsWindow(window)) SendMessageA(window, WM_LBUTTONUP, 0, at);
  }
  return true;
}

bool Panels::ShowCell(GridPane& grid, int32_t cell) {
  if (cell < 1 || cell > grid.layout.cellCount) return false;
  const HWND window = grid.window;
  RECT client{};
  GetClientRect(window, &client);
  const int32_t shownRows = std::max<int32_t>(1, (client.bottom - client.top) / grid.layout.cellHeight);
  const int32_t row = (cell - 1) / Columns(grid);
  const int32_t top = std::clamp(grid.topRow, row - shownRows + 1, row);
  if (top != grid.topRow) {
    grid.topRow = top;
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  return true;
}

bool Panels::ScrollGrid(int32_t gridId, uint32_t request) {
  GridPane* grid = FindGrid(gridId, [](const GridPane& pane) { return IsWindowVisible(pane.window) != 0; });
  if (grid == nullptr) return false;
  SendMessageA(grid->window, WM_VSCROLL, WPARAM(request), 0);
  return true;
}

bool Panels::DropOnGrid(int32_t gridId, int32_t cell, bool* taken) {
  *taken = false;
  // The newest grid of that id that shows and takes drops (the pages of a
  // tabbed palette may each have a grid of the same id).
  GridPane* grid = FindGrid(gridId, [](const GridPane& candidate) {
    return IsWindowVisible(candidate.window) && IsDropTarget(candidate.window);
  });
  if (grid == nullptr || cell < 0 || cell > grid->layout.cellCount) return false;
  Documents& documents = host_.documents();
  const std::vector<ObjectRef> selected = documents.Targets(kSelectionObject);
  if (selected.empty()) return false;
  const HWND window = grid->window;
  // A cell's centre; an empty place is where the next cell would stand.
  const POINT origin = CellOrigin(*grid, cell != 0 ? cell - 1 : grid->layout.cellCount);
  const int32_t x = origin.x + std::max<int16_t>(grid->layout.cellWidth, 1) / 2;
  const int32_t y = origin.y + std::max<int16_t>(grid->layout.cellHeight, 1) / 2;
  ObjectList* list = documents.NewList();
  list->items = selected;
  DropRecord record{kDragDrawingObjects, 0, int32_t(uint32_t(uint16_t(y)) << 16 | uint16_t(x)), x, y, list};
  SendMessageA(window, GM_DRAG_OVER, 0, LPARAM(&record));
  if (IsWindow(window) && record.answer != 0) {
    dropping_ = list;
    *taken = SendMessageA(window, GM_DROP, WPARAM(kDragDrawingObjects), LPARAM(&record)) != 0;
    dropping_ = nullptr;
  }
  documents.DisposeList(list);
  return true;
}

// HostProcs.

PanelWindow CreateGridWindow(PanelWindow parent, PanelProc proc, const char* className, int32_t id, int32_t left,
                             int32_t top, int32_t width, int32_t height) {
  // Only the host's grid class draws cells.
  if (className == nullptr || std::strncmp(className, kGridClassName, std::strlen(kGridClassName) + 1) != 0) {
    return nullptr;
  }
  GridPane* grid = CurrentHost().ui().panels().MakeGrid(parent, proc, id, RECT{left, top, left + width, top + height});
  return grid != nullptr ? grid->window : nullptr;
}

PanelWindow CreateGridPane(PanelWindow frame, PanelProc proc, const GridPaneSetup* setup, int32_t width,
                           int32_t height) {
  if (setup == nullptr || frame == nullptr) return nullptr;
  const std::string name(setup->className, strnlen(setup->className, sizeof setup->className));
  return CreateGridWindow(frame, proc, name.c_str(), setup->id, 0, 0, width, height);
}

intptr_t DefaultGridProc(PanelWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  Panels& panels = CurrentHost().ui().panels();
  GridPane* grid = panels.Grid(window);
  if (grid == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case GM_GRID_DESCRIBE: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      BeginPaint(window, &paint);
      SendMessageA(window, GM_GRID_PAINT, 0, LPARAM(&paint));
      grid = panels.Grid(window);
      if (grid != nullptr && grid->selected != 0) SendMessageA(window, GM_GRID_HIGHLIGHT, WPARAM(grid->selected), 0);
      EndPaint(window, &paint);
      return 0;
    }
    case GM_GRID_PAINT: {
      const auto* paint = reinterpret_cast<const PAINTSTRUCT*>(lParam);
      HDC dc = paint != nullptr ? paint->hdc : GetDC(window);
      PaintCells(panels, window, dc, paint != nullptr ? &paint->rcPaint : nullptr);
      if (paint == nullptr) ReleaseDC(window, dc);
      return 0;
    }
    case GM_GRID_HIGHLIGHT:
    case GM_GRID_UNHIGHLIGHT: {
      const RECT rect = panels.CellRect(*grid, int32_t(wParam));
      if (rect.right > rect.left) Frame(window, rect, message == GM_GRID_HIGHLIGHT ? BLACK_BRUSH : WHITE_BRUSH);
      return 1;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Choose(panels, window, panels.CellAt(*grid, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))));
      return 0;
    case GM_GRID_RELAYOUT: panels.Describe(*grid); return 1;
    case GM_GRID_SHOW_CELL: return panels.ShowCell(*grid, int32_t(wParam)) ? 1 : 0;
    case WM_VSCROLL: {
      // A step of a row or of the rows in view, or to an end; the last
      // rows fill the view at the bottom.
      RECT client{};
      GetClientRect(window, &client);
      const int32_t shown =
          std::max<int32_t>(1, (client.bottom - client.top) / std::max<int16_t>(grid->layout.cellHeight, 1));
      const int32_t columns = Columns(*grid);
      const int32_t last = std::max((grid->layout.cellCount + columns - 1) / columns - shown, 0);
      int32_t top = grid->topRow;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= shown; break;
        case SB_PAGEDOWN: top += shown; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: top = HIWORD(wParam); break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = last; break;
        default: return 0;
      }
      top = std::clamp(top, 0, last);
      if (top != grid->topRow) {
        grid->topRow = top;
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    }
    case GM_GRID_TOP_ROW: return grid->topRow;
    case GM_GRID_SET_TOP_ROW: {
      const int32_t columns = Columns(*grid);
      const int32_t rows = (grid->layout.cellCount + columns - 1) / columns;
      const int32_t top = std::clamp(int32_t(wParam), 0, std::max(rows - 1, 0));
      if (top != grid->topRow) {
        grid->topRow = top;
        InvalidateRect(window, nullptr, TRUE);
      }
      return 1;
    }
    case GM_GRID_DRAW_CELL:
    case GM_GRID_CHOSEN: return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

int32_t GridCellAtPoint(PanelWindow window, int32_t h, int32_t v) {
  Panels& panels = CurrentHost().ui().panels();
  const GridPane* grid = panels.Grid(window);
  return grid != nullptr ? panels.CellAt(*grid, h, v) : 0;
}

uint8_t GetDialogItemClientRect(PanelWindow window, int32_t cell, RECT* rect) {
  if (rect == nullptr) return 0;
  *rect = RECT{};
  Panels& panels = CurrentHost().ui().panels();
  const GridPane* grid = panels.Grid(window);
  if (grid == nullptr || cell < 1 || cell > grid->layout.cellCount) return 0;
  *rect = panels.CellRect(*grid, cell);
  return 1;
}

}  // namespace lm::host
