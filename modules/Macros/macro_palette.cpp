#include "macro_palette.h"

#include <cstring>

#include "cell_pictures.h"
#include "cell_redraw_queue.h"
#include "clipart/clipart_preview.h"
#include "macro_define.h"
#include "macro_sets.h"
#include "macros_ids.h"
#include "palettekit/drag_start.h"
#include "place_items.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/recorded.h"
#include "platform/windows.h"
#include "sdk/grid_relayout.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"
#include "ui_macro_bar.h"
#include "usage_export.h"

namespace lm::macros {
namespace {

using platform::LPARAM;

constexpr uint16_t kPaletteStyle = 0x11;
constexpr uint16_t kPopupStyle = 1;
constexpr int16_t kPaletteHeight = 232;
constexpr int16_t kPopupHeight = 205;
constexpr uint16_t kGridFlags = 0x8C35;
constexpr uint16_t kPopupGridFlags = 0x8835;
constexpr platform::UINT kBeep = 0x10;
// The host asks a palette for its identity: {query code; answer block}.
constexpr uint32_t kIdentityMessage = 0x493;
// The cell the user chose last in a grid, kept with the grid's window.
constexpr const char* kChosenCellProperty = "MacroChosenCell";
// The frame's tab pane, which goes before the frame's record does.
constexpr const char* kTabPaneProperty = "MacroTabPane";

// Set while the Macro tool builds or runs its pop-up copy of the palette.
bool gPopupFlag = false;
// The document grid's drop-target registration.
void* gDropRegistration = nullptr;
// The palette frame's subscription to the host's tick, which draws the
// queued cells.
Listener* gTickListener = nullptr;

struct IdentityQuery {
  uint32_t code;
  PaletteInfoRecord* answer;
};

int32_t ChosenCell(PanelWindow grid) {
  return grid != nullptr ? int32_t(reinterpret_cast<intptr_t>(platform::GetPropA(grid, kChosenCellProperty))) : 0;
}

// The palette frame a window of it belongs to: the one that carries a
// pop-up copy, else the outermost.
PanelWindow FrameOf(PanelWindow window) {
  PanelWindow frame = window;
  while (frame != nullptr && GetFrameRecord(frame) == nullptr && platform::GetParent(frame) != nullptr)
    frame = platform::GetParent(frame);
  return frame;
}

PaletteGlobals* RecordOf(PanelWindow window) { return GetPaletteGlobals(FrameOf(window)); }

bool IsPopupRecord(const PaletteGlobals* record) { return record != nullptr && record->isPopupCopy != 0; }

int32_t UserWord(const PaletteGlobals& globals) {
  uint32_t word = uint32_t(globals.barCollapsed & 0xFF) | uint32_t(globals.currentSet) << 8;
  if ((globals.barCollapsed & 0xFF) != 0) word |= uint32_t(uint16_t(globals.collapsedHeight)) << 16;
  return int32_t(word);
}

void DescribePalette(PanelDescription& description) {
  const int16_t height = gPopupFlag ? kPopupHeight : kPaletteHeight;
  description.style = gPopupFlag ? kPopupStyle : kPaletteStyle;
  description.width = 180;
  description.height = height;
  description.minimumWidth = 180;
  description.minimumHeight = height;
  description.maximumWidth = 720;
  description.maximumHeight = 820;
  if (description.title != nullptr) CopyFixedText(description.title, kPanelTitleSize, Text(kStrMacrosTitle).Text());
  description.id = kMacroPaletteId;
}

// The set list a grid shows. A pop-up copy shares the module's lists, which
// the module alone rebuilds and frees.
SetList& ListOf(bool document) { return ModuleGlobals()->sets[document ? 0 : 1]; }

}  // namespace

uint8_t RedrawGridCell(PanelWindow grid, int32_t cell) {
  PaletteGlobals* found = RecordOf(grid);
  platform::RECT rect{};
  if (found == nullptr || Host().GetDialogItemClientRect(grid, cell, &rect) == 0) return 0;
  PaletteGlobals& record = *found;
  const uint8_t saved = record.drawCellsNow;
  record.drawCellsNow = 1;
  platform::HDC dc = platform::GetDC(grid);
  GridCellDrawRecord draw{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2, dc};
  Host().BeginDrawToDC(dc, 0, 1);
  platform::SendMessageA(grid, GM_GRID_DRAW_CELL, platform::WPARAM(cell), LPARAM(&draw));
  Host().EndDrawToDC(0);
  platform::ReleaseDC(grid, dc);
  record.drawCellsNow = saved;
  return 1;
}

namespace {

// Objects let go on a grid: on a cell of the document grid they may replace
// that macro; anywhere else they become a new macro of the grid's set,
// drawn at once and scrolled to. 1 when a macro was defined.
intptr_t DropObjects(PanelWindow grid, const DropRecord& drop, bool document) {
  const SetList& list = ListOf(document);
  MacroEntry target{};
  if (document) {
    const int32_t cell = Host().GridCellAtPoint(grid, drop.h, drop.v);
    if (cell >= 1 && cell <= list.count) target = SetEntryAt(list, cell - 1);
  }
  const ObjectRef first = Services().selection->GetListItem(drop.objects, 1);
  // Objects a macro cannot record are refused before anything is taken.
  uint8_t recordable = 1;
  CheckMacroSource(first, &recordable);
  if (recordable == 0) return 0;
  Host().AcceptDroppedObjects(drop.objects, 0);
  MacroEntry made{};
  const int32_t answer = DefineMacroFromObjects(first, &made, IsNoEntry(target) ? nullptr : &target);
  if (answer == 0) return 0;
  if (answer == 1 && !IsNoEntry(target)) {
    platform::InvalidateRect(grid, nullptr, 1);
    Services().document->RefreshAllViews();
    return 1;
  }
  PanelWindow page = platform::GetParent(grid);
  const int32_t cell = AppendToCurrentSet(page, made);
  if (cell == 0) return 1;
  RedrawGridCell(grid, cell);
  platform::SendMessageA(grid, GM_GRID_SHOW_CELL, platform::WPARAM(cell), 0);
  return 1;
}

// A cell's drawing: queued for the frame's ticks, or done now while cells
// are drawn at once (the queue's turn, the pop-up, a new cell).
void DrawCell(PanelWindow grid, const PaletteGlobals& record, int32_t cell, const GridCellDrawRecord& draw,
              bool document) {
  if (record.drawCellsNow == 0 && !gPopupFlag) {
    QueueCellRedraw(cell, grid);
    return;
  }
  if (cell == 0) return;
  platform::RECT rect{draw.left + 1, draw.top + 1, draw.right - 1, draw.bottom - 1};
  auto* dc = static_cast<platform::HDC>(draw.target);
  platform::FillRect(dc, &rect, static_cast<platform::HBRUSH>(platform::GetStockObject(platform::WHITE_BRUSH)));
  FixedRect area{IntToFixed(rect.top), IntToFixed(rect.left), IntToFixed(rect.bottom), IntToFixed(rect.right)};
  (document ? DrawDocumentMacroCell : DrawApplicationMacroCell)(grid, int16_t(cell), &area);
}

intptr_t GridProc(PanelWindow grid, uint32_t message, uintptr_t wParam, intptr_t lParam, bool document) {
  PaletteGlobals* record = RecordOf(grid);
  PaletteGlobals* module = ModuleGlobals();
  if (record == nullptr || module == nullptr) return Host().DefaultGridProc(grid, message, wParam, lParam);
  switch (message) {
    case platform::WM_CREATE:
      if (document && !IsPopupRecord(record)) gDropRegistration = Host().RegisterDropTarget(grid);
      return Host().DefaultGridProc(grid, message, wParam, lParam);
    case GM_GRID_DESCRIBE: {
      auto& layout = *reinterpret_cast<GridDescription*>(lParam);
      const int16_t cell = record->options.largeCells != 0 ? kLargeCell : kSmallCell;
      layout.flags = IsPopupRecord(record) ? kPopupGridFlags : kGridFlags;
      layout.cellCount = int16_t(document ? ListOf(true).count : Host().CountAppMacros());
      layout.cellWidth = cell;
      layout.cellHeight = cell;
      return Host().DefaultGridProc(grid, message, wParam, lParam);
    }
    case GM_GRID_PAINT: {
      const auto* paint = reinterpret_cast<const platform::PAINTSTRUCT*>(lParam);
      const bool dc = paint != nullptr && Host().BeginDrawToDC(paint->hdc, 0, 1) == 0;
      const intptr_t answer = Host().DefaultGridProc(grid, message, wParam, lParam);
      if (dc) Host().EndDrawToDC(0);
      return answer;
    }
    case GM_GRID_DRAW_CELL:
      // Nothing is drawn while the palettes are held still.
      if (ModuleHostGlobals->paletteUpdatesSuspended != 0) return 0;
      DrawCell(grid, *record, int32_t(wParam), *reinterpret_cast<const GridCellDrawRecord*>(lParam), document);
      return 0;
    case GM_GRID_CHOSEN: {
      const int32_t cell = int32_t(wParam);
      const SetList& list = ListOf(document);
      if (cell == 0 || cell > list.count) {
        platform::MessageBeep(kBeep);
        return 0;
      }
      platform::SetPropA(grid, kChosenCellProperty, reinterpret_cast<void*>(intptr_t(cell)));
      // What the tool places is the module's, also when picked in a pop-up.
      module->pickedMacro = SetEntryAt(list, cell - 1);
      if (module->macroTool != nullptr) Host().SelectPaletteTool(module->macroTool);
      Host().SetStatusText(Text(kStrCreateMacroObject).Text(), 1, 1);
      module->placeMode = kPlaceMacro;
      ShowPickedMacroName();
      return Host().DefaultGridProc(grid, message, wParam, lParam);
    }
    case platform::WM_LBUTTONDOWN:
      if (palettekit::WaitForDragStart() != 0) {
        // Dragging out of the application set is not offered: only a beep.
        if (!document) {
          platform::MessageBeep(kBeep);
          return 1;
        }
        const int32_t cell =
            Host().GridCellAtPoint(grid, int16_t(platform::LOWORD(lParam)), int16_t(platform::HIWORD(lParam)));
        const SetList& list = ListOf(true);
        if (cell >= 1 && cell <= list.count) {
          // The dragged cell's macro is placed, whatever was picked before.
          const MacroEntry picked = module->pickedMacro;
          module->pickedMacro = SetEntryAt(list, cell - 1);
          DragPickedMacro(grid);
          module->pickedMacro = picked;
        }
        return 1;
      }
      return Host().DefaultGridProc(grid, message, wParam, lParam);
    case platform::WM_VSCROLL: {
      const intptr_t answer = Host().DefaultGridProc(grid, message, wParam, lParam);
      // The document set keeps where its grid was scrolled to.
      if (document) record->sets[0].topRow = int32_t(platform::SendMessageA(grid, GM_GRID_TOP_ROW, 0, 0));
      return answer;
    }
    case GM_DRAG_OVER: {
      auto& drag = *reinterpret_cast<DropRecord*>(lParam);
      drag.answer = Host().HasDraggedObjects(&drag, kDragDrawingObjects) != 0 ? 1 : 0;
      return 1;
    }
    case GM_DROP:
      if (wParam != kDragDrawingObjects || lParam == 0) return 0;
      return DropObjects(grid, *reinterpret_cast<const DropRecord*>(lParam), document);
    case platform::WM_DESTROY:
      ForgetQueuedCellsOf(grid);
      if (document && !IsPopupRecord(record) && gDropRegistration != nullptr) {
        Host().RevokeDropTarget(gDropRegistration, grid);
        gDropRegistration = nullptr;
      }
      return Host().DefaultGridProc(grid, message, wParam, lParam);
    default: return Host().DefaultGridProc(grid, message, wParam, lParam);
  }
}

intptr_t DocumentGridProc(PanelWindow grid, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return GridProc(grid, message, wParam, lParam, true);
}

intptr_t ApplicationGridProc(PanelWindow grid, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return GridProc(grid, message, wParam, lParam, false);
}

// The name search asked by the bar's command: the name is the bar's field.
void FindByName(PanelWindow page, PaletteGlobals& record) {
  char name[256] = {};
  DialogWindow* bar = record.macroBar;
  if (bar != nullptr) Host().GetDialogItemText(bar, kBarNameItem, name, sizeof name);
  if (name[0] == '\0') {
    Host().ShowAlert(Text(kStrEnterNameToSearch), Text(kStrOk), ToolString(), ToolString());
    if (bar != nullptr) Host().SetDialogItemFocus(bar, kBarNameItem);
    return;
  }
  SearchMacroByName(page, name);
}

intptr_t PageProc(PanelWindow page, uint32_t message, uintptr_t wParam, intptr_t lParam, bool document) {
  PaletteGlobals* record = RecordOf(page);
  if (record == nullptr) return platform::DefWindowProcA(page, message, wParam, lParam);
  switch (message) {
    case platform::WM_INITDIALOG:
      if (document) {
        record->currentSet = kDocumentSet;
        RebuildDocumentSet();
        Host().InitGridItem(page, kSetGridItem, &DocumentGridProc);
      } else {
        record->currentSet = kApplicationSet;
        Host().InitGridItem(page, kSetGridItem, &ApplicationGridProc);
      }
      return 1;
    case platform::WM_SIZE:
      if (PanelWindow grid = PageGrid(page)) {
        platform::RECT client{};
        platform::GetClientRect(page, &client);
        platform::MoveWindow(grid, 3, 3, client.right - 6, client.bottom - 8, 1);
      }
      return 0;
    case platform::WM_COMMAND:
      if (platform::LOWORD(wParam) == kFindByNameCommand) FindByName(page, *record);
      return 0;
    case kSnapScrollMessage: {
      auto* values = reinterpret_cast<int32_t*>(lParam);
      const bool large = record->options.largeCells != 0;
      values[1] = SnapScrollPosition(values[1], large);
      values[0] = SnapScrollPosition(values[0], large);
      return 0;
    }
    case PM_PAGE_SELECTED:
      record->currentSet = document ? kDocumentSet : kApplicationSet;
      if (!IsPopupRecord(record)) ShowBarMenuOf(record->currentSet);
      if (document) ShowSetInGrid(page);
      return 0;
    case PM_PAGE_LEFT: record->currentSet = document ? kApplicationSet : kDocumentSet; return 0;
    case platform::WM_DESTROY:
      if (document && record->documentPage == page) record->documentPage = nullptr;
      if (!document && record->applicationPage == page) record->applicationPage = nullptr;
      return 0;
    default: return platform::DefWindowProcA(page, message, wParam, lParam);
  }
}

intptr_t DocumentPageProc(PanelWindow page, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return PageProc(page, message, wParam, lParam, true);
}

intptr_t ApplicationPageProc(PanelWindow page, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return PageProc(page, message, wParam, lParam, false);
}

PanelWindow AddPage(PanelWindow tabs, int16_t dialog, PanelProc proc, int32_t label) {
  const ToolString text = Text(label);
  const TabPageRecord page{ModuleInstance, dialog, proc};
  return Host().AddTabPage(tabs, &page, text.Text(), MeasureTabLabel(text.Text()) + 6);
}

// The content of a palette frame (or of the pop-up's); false when it cannot be made.
bool BuildPalette(PanelWindow window) {
  PanelWindow frame = platform::GetParent(window) != nullptr ? platform::GetParent(window) : window;
  PaletteGlobals* module = ModuleGlobals();
  if (module == nullptr) return false;
  if (gPopupFlag) {
    // The pop-up carries a copy of the record of its own.
    auto* copy = static_cast<PaletteGlobals*>(Host().AllocMemBlock(sizeof(PaletteGlobals), kZeroFilledBlock));
    if (copy == nullptr) return false;
    std::memcpy(copy, module, sizeof *copy);
    copy->isPopupCopy = 1;
    SetFrameRecord(frame, copy);
  }
  PaletteGlobals* record = GetPaletteGlobals(frame);
  record->macroPalette = frame;
  const platform::RECT area{0, 0, 180, 166};
  PanelWindow tabs = Host().CreatePaneWindow(frame, &area, 0);
  if (tabs == nullptr) {
    Host().ClosePanel(frame, 0);
    return false;
  }
  platform::SetPropA(frame, kTabPaneProperty, tabs);
  record->documentPage = AddPage(tabs, kDocumentPageDialog, &DocumentPageProc, kStrDocumentTab);
  record->applicationPage = AddPage(tabs, kApplicationPageDialog, &ApplicationPageProc, kStrApplicationTab);
  if (!gPopupFlag && gTickListener == nullptr) {
    gTickListener = Host().NewWindowListener(window);
    if (gTickListener != nullptr) Host().ListenForMessage(TM_TICK, gTickListener);
  }
  Host().SetPaneSize(tabs, 0, 0, 0, 0);
  if (!gPopupFlag) OpenMacroBar();
  return true;
}

void DestroyPalette(PanelWindow window) {
  PanelWindow frame = platform::GetParent(window) != nullptr ? platform::GetParent(window) : window;
  // The pages go first, while the record they write to is there.
  if (auto* tabs = static_cast<PanelWindow>(platform::RemovePropA(frame, kTabPaneProperty)))
    platform::DestroyWindow(tabs);
  if (PaletteGlobals* copy = GetFrameRecord(frame)) {
    // The pop-up's copy goes with the pop-up.
    SetFrameRecord(frame, nullptr);
    Host().FreeMemBlock(copy);
    return;
  }
  PaletteGlobals* record = ModuleGlobals();
  if (record == nullptr || record->macroPalette != frame) return;
  if (gTickListener != nullptr) {
    Host().StopListeningForMessage(TM_TICK, gTickListener);
    Host().DisposeProcRecord(reinterpret_cast<ProcRecord*>(gTickListener));
    gTickListener = nullptr;
    ResetPreviewCache();
    FreeCellRedrawQueue();
  }
  Host().SaveWindowStateWithData(frame, kMacrosOwner, kMacroWindowStateId, UserWord(*record), 0, 0, 0, 0);
  record->macroPalette = nullptr;
  CloseMacroBar();
}

void AnswerIdentity(const IdentityQuery& query) {
  PaletteInfoRecord& answer = *query.answer;
  CopyFixedText(answer.title, sizeof answer.title, Text(kStrMacrosTitle).Text());
  answer.owner = kMacrosOwner;
  answer.id = kMacroPaletteId;
  answer.one = 1;
}

}  // namespace

int32_t SnapScrollPosition(int32_t value, bool largeCells) {
  const int32_t step = largeCells ? kLargeCell : kSmallCell;
  const int32_t half = value < 0 ? -(step / 2) : step / 2;
  return (value + half) / step * step;
}

CellPlacement PlaceCellBitmap(int32_t bw, int32_t bh, int32_t left, int32_t top, int32_t height, int32_t width) {
  CellPlacement place{left, top, width, height};
  if (bw <= 0 || bh <= 0) return place;
  if (bw > bh) {
    double scale = double(width) / bw;
    if (scale == 0.0) scale = 1.0;
    place.width = width;
    place.height = int32_t(bh * scale);
  } else {
    double scale = double(height) / bh;
    if (scale == 0.0) scale = 1.0;
    place.height = height;
    place.width = int32_t(bw * scale);
  }
  place.x = left + (width / 2 - place.width / 2);
  place.y = top + (height / 2 - place.height / 2);
  if (place.y < top) place.y = top + 2;
  if (place.height > height) place.height = height - 2;
  return place;
}

int16_t DrawCellBitmap(PanelWindow window, void* dc, const void* header, int32_t left, int32_t top, int32_t height,
                       int32_t width) {
  if (RecordOf(window) == nullptr) {
    platform::MessageBoxA(window, "Prt Is NULL", "ClipArt", 0);
    return 0;
  }
  const auto* info = static_cast<const platform::BITMAPINFOHEADER*>(header);
  uint32_t colours = info->biClrUsed;
  const uint32_t depth = uint32_t(info->biPlanes) * info->biBitCount;
  if (colours == 0 && depth <= 8) colours = 1u << depth;
  const auto* pixels = static_cast<const uint8_t*>(header) + sizeof *info + colours * 4;
  const CellPlacement place = PlaceCellBitmap(info->biWidth, info->biHeight, left, top, height, width);
  platform::StretchDIBits(static_cast<platform::HDC>(dc), place.x, place.y, place.width, place.height, 0, 0,
                          info->biWidth, info->biHeight, pixels, reinterpret_cast<const platform::BITMAPINFO*>(info),
                          platform::DIB_RGB_COLORS, platform::SRCCOPY);
  return 1;
}

int16_t MeasureTabLabel(const char* text) {
  platform::HDC dc = platform::GetDC(nullptr);
  if (dc == nullptr) return 0;
  platform::SelectObject(dc, platform::GetStockObject(platform::DEFAULT_GUI_FONT));
  platform::SIZE size{};
  platform::GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
  platform::ReleaseDC(nullptr, dc);
  return int16_t(size.cx);
}

void BringPaletteForward(PanelWindow frame) {
  platform::ShowWindow(frame, platform::SW_SHOW);
  platform::SetActiveWindow(frame);
}

PanelWindow CreateMacroPalette(int16_t left, int16_t top) {
  return Host().CreatePaletteWindow(left, top, &MacroPaletteFrameProc);
}

void OpenMacroPalette(bool force) {
  PaletteGlobals* record = ModuleGlobals();
  if (record == nullptr) return;
  if (record->macroPalette != nullptr) {
    BringPaletteForward(record->macroPalette);
    return;
  }
  WindowState state{};
  state.version = 1;
  Host().GetWindowState(kMacrosOwner, kMacroWindowStateId, &state);
  int16_t height = state.height;
  if (force || (state.userWord & 0xFF) != 0) height = int16_t(height - (uint32_t(state.userWord) >> 16));
  if (!force && state.open == 0) return;
  PanelWindow window = CreateMacroPalette(int16_t(state.left), int16_t(state.top));
  if (window != nullptr && state.width != 0 && height != 0)
    platform::MoveWindow(window, state.left, state.top, state.width, height, 1);
}

void RunMacroPalettePopup(const Rect16& rect) {
  platform::RECT area{rect.left, rect.top, rect.right, rect.bottom};
  gPopupFlag = true;
  PanelWindow popup = Host().CreatePopupWindow(&area, &MacroPaletteFrameProc, 0);
  if (popup == nullptr) {
    gPopupFlag = false;
    return;
  }
  platform::UpdateWindow(popup);
  area = platform::RECT{area.left - 2, area.top - 2, area.right + 2, area.bottom + 2};
  GetPaletteGlobals(popup)->drawCellsNow = 1;
  Point16 position{};
  // The run ends with the pop-up's windows gone, and its copy of the record with them.
  const int32_t tornOff = Host().RunPopupWindow(popup, &position, &area, 1, 0);
  gPopupFlag = false;
  if (tornOff == 0) return;
  // Torn off: a palette takes its place where the user left it.
  if (PanelWindow open = Host().FindPaletteWindow(kMacroPaletteId)) Host().ClosePanel(open, 0);
  if (PanelWindow palette = CreateMacroPalette(position.h, position.v)) GetPaletteGlobals(palette)->drawCellsNow = 0;
}

intptr_t MacroPaletteFrameProc(PanelWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case PM_PANEL_DESCRIBE: DescribePalette(*reinterpret_cast<PanelDescription*>(lParam)); return 1;
    case PM_PANEL_BUILD: return BuildPalette(window) ? 1 : 0;
    case kIdentityMessage: {
      const auto* query = reinterpret_cast<const IdentityQuery*>(lParam);
      if (query == nullptr || query->code != TM_GET_PALETTE_INFO || query->answer == nullptr) return 0;
      AnswerIdentity(*query);
      return 1;
    }
    case HWM_NOTIFICATION:
      if (uint32_t(wParam) == TM_TICK && !gPopupFlag) {
        // Cells whose previews come from the cache are drawn in one go.
        do {
          previewFromCache = 0;
          RedrawNextQueuedCell(window);
        } while (previewFromCache != 0 && GetCellRedrawQueue() != nullptr);
      }
      return 0;
    case platform::WM_DESTROY: DestroyPalette(window); return 0;
    default: return platform::DefWindowProcA(window, message, wParam, lParam);
  }
}

PanelWindow PageGrid(PanelWindow page) { return page != nullptr ? platform::GetDlgItem(page, kSetGridItem) : nullptr; }

void ShowSetInGrid(PanelWindow page) {
  if (PanelWindow grid = PageGrid(page)) platform::SendMessageA(grid, GM_GRID_RELAYOUT, 0, 0);
}

void NotifyPageRowsChanged(PanelWindow page) { ShowSetInGrid(page); }

int32_t SearchMacroByName(PanelWindow page, const char* name) {
  PaletteGlobals* record = RecordOf(page);
  PaletteGlobals* module = ModuleGlobals();
  if (record == nullptr || module == nullptr) return 0;
  if (name == nullptr || *name == '\0') {
    Host().ShowAlert(Text(kStrEnterNameToSearch), Text(kStrOk), ToolString(), ToolString());
    return 0;
  }
  const SetList& list = ListOf(record->currentSet != kApplicationSet);
  // The search goes on after the chosen cell, so that asking again finds the
  // next macro of that name.
  PanelWindow grid = PageGrid(record->currentSet == kApplicationSet ? record->applicationPage : record->documentPage);
  const int16_t current = int16_t(ChosenCell(grid));
  char text[256];
  CopyFixedText(text, sizeof text, name);
  const int16_t index = FindMacroByName(text, current);
  if (index == 0) {
    Host().ShowAlert(Text(kStrItemNotFound), Text(kStrOk), ToolString(), ToolString());
  } else if (index != current) {
    module->pickedMacro = SetEntryAt(list, index - 1);
    module->placeMode = kPlaceMacro;
    if (grid != nullptr) platform::SetPropA(grid, kChosenCellProperty, reinterpret_cast<void*>(intptr_t(index)));
  }
  return 0;
}

void ResetMacroTool() {
  if (PaletteGlobals* record = ModuleGlobals()) record->placeMode = kPlaceNothing;
}

DialogWindow* OpenModulePalette(int16_t dialogId, DialogProc proc, int32_t title, int32_t stateId, int16_t left,
                                int16_t top) {
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = dialogId;
  record.dialog.proc = proc;
  CopyFixedText(record.dialog.title, sizeof record.dialog.title, Text(title).Text());
  record.owner = kMacrosOwner;
  record.stateId = stateId;
  return Host().OpenPaletteDialog(&record, left, top);
}

}  // namespace lm::macros
