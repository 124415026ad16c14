#include "macro_palette.h"

#include <cstring>

#include "macro_sets.h"
#include "macros_ids.h"
#include "palettekit/drag_start.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/recorded.h"
#include "platform/windows.h"
#include "sdk/grid_relayout.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using platform::LPARAM;

constexpr uint16_t kPaletteStyle = 0x11;
constexpr uint16_t kGridFlags = 0x8C35;
constexpr platform::UINT kBeep = 0x10;
// The cell the user chose last in a grid, kept with the grid's window.
constexpr const char* kChosenCellProperty = "MacroChosenCell";

int32_t ChosenCell(PanelWindow grid) {
  return grid != nullptr ? int32_t(reinterpret_cast<intptr_t>(platform::GetPropA(grid, kChosenCellProperty))) : 0;
}

PaletteGlobals* RecordOf(PanelWindow window) {
  PanelWindow frame = window;
  while (frame != nullptr && GetFrameRecord(frame) == nullptr && platform::GetParent(frame) != nullptr)
    frame = platform::GetParent(frame);
  return GetPaletteGlobals(frame);
}

int32_t UserWord(const PaletteGlobals& globals) {
  uint32_t word = uint32_t(globals.barCollapsed & 0xFF) | uint32_t(globals.currentSet) << 8;
  if ((globals.barCollapsed & 0xFF) != 0) word |= uint32_t(uint16_t(globals.collapsedHeight)) << 16;
  return int32_t(word);
}

void DescribePalette(PanelDescription& description) {
  description.style = kPaletteStyle;
  description.width = 180;
  description.height = 232;
  description.minimumWidth = 180;
  description.minimumHeight = 232;
  description.maximumWidth = 720;
  description.maximumHeight = 820;
  if (description.title != nullptr) CopyFixedText(description.title, kPanelTitleSize, Text(kStrMacrosTitle).Text());
  description.id = kMacroPaletteId;
}

intptr_t GridProc(PanelWindow grid, uint32_t message, uintptr_t wParam, intptr_t lParam, bool document) {
  PaletteGlobals* record = RecordOf(grid);
  if (record == nullptr) return Host().DefaultGridProc(grid, message, wParam, lParam);
  SetList& list = record->sets[document ? 0 : 1];
  switch (message) {
    case GM_GRID_DESCRIBE: {
      auto& layout = *reinterpret_cast<GridDescription*>(lParam);
      const int16_t cell = record->options.largeCells != 0 ? kLargeCell : kSmallCell;
      layout.flags = kGridFlags;
      layout.cellCount = int16_t(document ? list.count : Host().CountAppMacros());
      layout.cellWidth = cell;
      layout.cellHeight = cell;
      return Host().DefaultGridProc(grid, message, wParam, lParam);
    }
    case kSnapScrollMessage: {
      auto* values = reinterpret_cast<int32_t*>(lParam);
      const bool large = record->options.largeCells != 0;
      values[1] = SnapScrollPosition(values[1], large);
      values[0] = SnapScrollPosition(values[0], large);
      return 0;
    }
    case GM_GRID_CHOSEN: {
      const int32_t cell = int32_t(wParam);
      if (cell == 0 || cell > list.count) {
        platform::MessageBeep(kBeep);
        return 0;
      }
      platform::SetPropA(grid, kChosenCellProperty, reinterpret_cast<void*>(intptr_t(cell)));
      record->pickedMacro = SetEntryAt(list, cell - 1);
      if (record->macroTool != nullptr) Host().SelectPaletteTool(record->macroTool);
      Host().SetStatusText(Text(kStrCreateMacroObject).Text(), 1, 1);
      record->placeMode = kPlaceMacro;
      return Host().DefaultGridProc(grid, message, wParam, lParam);
    }
    case platform::WM_LBUTTONDOWN:
      if (palettekit::WaitForDragStart() != 0) {
        // Dragging out of the application set is not offered: only a beep.
        if (!document) platform::MessageBeep(kBeep);
        return 1;
      }
      return Host().DefaultGridProc(grid, message, wParam, lParam);
    case platform::WM_DESTROY:
      if (document && record->documentPage == grid) record->documentPage = nullptr;
      if (!document && record->applicationPage == grid) record->applicationPage = nullptr;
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

void BuildPalette(PanelWindow window) {
  PanelWindow frame = platform::GetParent(window) != nullptr ? platform::GetParent(window) : window;
  PaletteGlobals* record = ModuleGlobals();
  if (record == nullptr) return;
  record->macroPalette = frame;
  record->currentSet = kDocumentSet;
  RebuildDocumentSet();
  record->documentPage =
      Host().CreateGridWindow(window, &DocumentGridProc, kGridClassName, kDocumentGridId, 3, 3, 174, 160);
  record->applicationPage =
      Host().CreateGridWindow(window, &ApplicationGridProc, kGridClassName, kApplicationGridId, 3, 3, 174, 160);
}

void SavePaletteState(PanelWindow frame) {
  PaletteGlobals* record = ModuleGlobals();
  if (record == nullptr) return;
  Host().SaveWindowStateWithData(frame, kMacrosOwner, kMacroWindowStateId, UserWord(*record), 0, 0, 0, 0);
  record->macroPalette = nullptr;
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

intptr_t MacroPaletteFrameProc(PanelWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case PM_PANEL_DESCRIBE: DescribePalette(*reinterpret_cast<PanelDescription*>(lParam)); return 1;
    case PM_PANEL_BUILD: BuildPalette(window); return 1;
    case platform::WM_DESTROY: {
      PaletteGlobals* record = ModuleGlobals();
      PanelWindow frame = platform::GetParent(window) != nullptr ? platform::GetParent(window) : window;
      if (record != nullptr && record->macroPalette == frame) SavePaletteState(frame);
      return 0;
    }
    default: return platform::DefWindowProcA(window, message, wParam, lParam);
  }
}

void ShowSetInGrid(PanelWindow page) {
  if (page != nullptr) platform::SendMessageA(page, GM_GRID_RELAYOUT, 0, 0);
}

void NotifyPageRowsChanged(PanelWindow page) { ShowSetInGrid(page); }

int32_t SearchMacroByName(PanelWindow page, const char* name) {
  PaletteGlobals* record = RecordOf(page);
  if (record == nullptr) return 0;
  if (name == nullptr || *name == '\0') {
    Host().ShowAlert(Text(kStrEnterNameToSearch), Text(kStrOk), ToolString(), ToolString());
    return 0;
  }
  SetList* list = GetCurrentSetList(nullptr);
  // The search goes on after the chosen cell, so that asking again finds the
  // next macro of that name.
  PanelWindow grid = record->currentSet == kApplicationSet ? record->applicationPage : record->documentPage;
  const int16_t current = int16_t(ChosenCell(grid));
  char text[256];
  CopyFixedText(text, sizeof text, name);
  const int16_t index = FindMacroByName(text, current);
  if (index == 0) {
    Host().ShowAlert(Text(kStrItemNotFound), Text(kStrOk), ToolString(), ToolString());
  } else if (index != current && list != nullptr) {
    record->pickedMacro = SetEntryAt(*list, index - 1);
    record->placeMode = kPlaceMacro;
    if (grid != nullptr) platform::SetPropA(grid, kChosenCellProperty, reinterpret_cast<void*>(intptr_t(index)));
  }
  return 0;
}

void ResetMacroTool() {
  if (PaletteGlobals* record = ModuleGlobals()) record->placeMode = kPlaceNothing;
}

}  // namespace lm::macros
