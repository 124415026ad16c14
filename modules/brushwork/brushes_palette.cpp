#include "brushes_palette.h"

#include <algorithm>
#include <cstring>

#include "brush_files.h"
#include "brush_list.h"
#include "brush_options.h"
#include "brush_tip_dialog.h"
#include "define_brush.h"
#include "paint_helpers.h"
#include "paint_module_record.h"
#include "platform/gdi.h"
#include "popup_menus.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/procs/list_highlight_events.h"
#include "sdk/services/brush_suite.h"
#include "sdk/services/paint_session.h"
#include "sdk/tool_string.h"
#include "session_commands.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

// The palette menu's entries.
enum PaletteEntry : int16_t {
  kEntryNewBrush = 1,
  kEntryDeleteBrush = 2,
  kEntryBrushOptions = 4,
  kEntryDefineBrush = 6,
  kEntryResetBrushes = 8,
  kEntryLoadBrushes = 9,
  kEntryAppendBrushes = 10,
  kEntrySaveBrushes = 11,
};
// A click with this flag takes the brush out instead of choosing it.
constexpr int32_t kDeleteClick = kListClickOption;
constexpr int16_t kCellSide = 32;
constexpr int32_t kTitleText = 14445;
constexpr int32_t kResetFailedText = 14441;

// The one palette of the module: its tool id, its cell selection (which a
// mouse highlight may move apart from the record's current brush) and its
// menu.
struct PaletteState {
  int16_t toolId = -1;
  int32_t selected = 0;
  MenuHandle menu = nullptr;
};
PaletteState gPalette;

DialogWindow* PaletteOf(int16_t toolId) {
  const PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  return record != nullptr ? record->brushPalette : nullptr;
}

WindowState SavedState() {
  WindowState state{};
  state.version = 1;
  Host().GetWindowState(kPaintCode, kBrushesPaletteState, &state);
  return state;
}

bool DefineBrushAvailable() {
  HeldSuite<PESessionSuite> session(kPESessionSuiteName, 1);
  if (!session) return false;
  const ImageDoc* image = GetPaintEditSession();
  return image != nullptr && session->IsSelectionAvailable(image) != 0;
}

void UpdateBrushesMenu(MenuHandle menu) {
  if (menu == nullptr) return;
  const int32_t selected = gPalette.selected != 0 ? 1 : 0;
  Host().SetMenuItemEnabled(Host().GetMenuItem(menu, kEntryDeleteBrush), selected);
  Host().SetMenuItemEnabled(Host().GetMenuItem(menu, kEntryBrushOptions), selected);
  Host().SetMenuItemEnabled(Host().GetMenuItem(menu, kEntryDefineBrush), DefineBrushAvailable() ? 1 : 0);
}

void RedrawCell(DialogWindow* window, int32_t cell) {
  if (window != nullptr && cell > 0) Host().InvalidateListRow(window, kBrushGridItem, cell);
}

// The selection and the record's current brush moved to `cell` together.
void SelectCell(DialogWindow* window, int16_t toolId, int32_t cell) {
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr) return;
  if (cell != gPalette.selected) {
    RedrawCell(window, gPalette.selected);
    gPalette.selected = cell;
    UpdateBrushesMenu(gPalette.menu);
    RedrawCell(window, cell);
  }
  record->currentBrush = int16_t(cell);
}

// The slider's 0..1 and the field's 1..100 show one value.
double SliderPosition(int16_t value) { return (value - 1) / 99.0; }

void ShowSliderItems(DialogWindow* window, int16_t value) {
  Host().SetDialogItemValue(window, kBrushSliderItem, SliderPosition(value));
  Host().SetDialogItemValue(window, kBrushSliderFieldItem, value);
}

// The record's mode, caption and slider shown in the items.
void ShowRecordInItems(DialogWindow* window, const PaintModuleRecord& record) {
  EnableItem(window, kBrushModePopupItem, record.modePopupSource != nullptr);
  if (record.modePopupSource != nullptr) {
    ItemSource source{};
    source.menu = record.modePopupSource;
    Host().SetDialogItemSource(window, kBrushModePopupItem, &source);
    Host().SetDialogItemValue(window, kBrushModePopupItem, record.modePopupValue == -1 ? 1 : record.modePopupValue);
  } else {
    // No tool gave its modes: the pop-up has no entry to show.
    Host().SetDialogItemValue(window, kBrushModePopupItem, 0);
  }
  if (record.sliderName[0] == '\0') {
    Host().HideDialogItem(window, kBrushSliderCaptionItem);
  } else {
    Host().SetDialogItemText(window, kBrushSliderCaptionItem, record.sliderName);
    Host().ShowDialogItem(window, kBrushSliderCaptionItem);
  }
  EnableItem(window, kBrushSliderItem, record.sliderValue != 0);
  EnableItem(window, kBrushSliderFieldItem, record.sliderValue != 0);
  if (record.sliderValue != 0) ShowSliderItems(window, record.sliderValue);
}

int32_t InitBrushesPalette(DialogWindow* window, int32_t) {
  const int16_t toolId = GetPaintToolId();
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr) return 1;
  record->brushPalette = window;
  ListItemSetup grid{};
  grid.itemId = kBrushGridItem;
  grid.style = 1024;
  grid.cellHeight = kCellSide;
  grid.cellWidth = kCellSide;
  grid.rowCount = int16_t(std::min<int32_t>(record->brushCount, INT16_MAX));
  grid.flags[2] = grid.flags[3] = grid.flags[5] = 1;
  grid.frame = Host().GetFrameWindow(window);
  Host().InitListItem(window, &grid);
  SliderItemSetup slider{};
  slider.style22 = 2;
  slider.style24 = 5;
  slider.minimum = DoubleToFixed(0.0);
  slider.maximum = DoubleToFixed(1.0);
  Host().InitSliderItem(window, kBrushSliderItem, &slider);
  EditItemSetup field{};
  field.itemId = kBrushSliderFieldItem;
  field.minimum = DoubleToFixed(1.0);
  field.maximum = DoubleToFixed(100.0);
  field.step = DoubleToFixed(1.0);
  field.kind = 2;
  Host().InitEditItem(window, &field);
  ItemSource modes{};
  modes.menu = record->modePopupSource;
  Host().InitPopupItem(window, kBrushModePopupItem, &modes);
  ItemSource commands{};
  Host().InitPopupItem(window, kBrushMenuPopupItem, &commands);
  const struct {
    int32_t item;
    const char* name;
  } kNames[] = {{kBrushGridItem, "kBrushGridItemID"},
                {kBrushMenuPopupItem, "kBrushPaletteMenuItemID"},
                {kBrushModePopupItem, "kBrushTypePopupItemID"},
                {kBrushModeCaptionItem, "kBrushTextItemID"},
                {kBrushSliderCaptionItem, "kBrushSliderNameItemID"},
                {kBrushSliderItem, "kBrushSliderItemID"},
                {kBrushSliderFieldItem, "kBrushSliderEditItemID"}};
  for (const auto& named : kNames) {
    const bool isGrid = named.item == kBrushGridItem;
    Host().RegisterNamedControl(grid.frame, window, named.item, named.name, 0, isGrid ? 0 : 1, 0, 1);
  }
  Host().SetDialogItemRange(window, kBrushSliderFieldItem, 1, 100);
  Host().SetListRowCount(window, kBrushGridItem, record->brushCount);
  return 1;
}

// A cell: grid lines below and right, a frame (black for the selected
// cell), a white inside and the brush drawn in it.
int32_t DrawBrushCell(DialogWindow*, int32_t item, const ListRowDrawRecord& draw) {
  if (item != kBrushGridItem) return 0;
  const int16_t toolId = gPalette.toolId != -1 ? gPalette.toolId : GetPaintToolId();
  Brush* brush = LookUpBrush(toolId, draw.row);
  auto* dc = static_cast<platform::HDC>(draw.target);
  const Rect16& r = draw.rect;
  platform::HBRUSH lines = platform::CreateSolidBrush(platform::RGB(128, 128, 128));
  const platform::RECT bottom{r.left, r.bottom - 1, r.right, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
  platform::FillRect(dc, &bottom, lines);
  platform::FillRect(dc, &right, lines);
  platform::DeleteObject(lines);
  const platform::RECT frame{r.left, r.top, r.right - 1, r.bottom - 1};
  const bool selected = draw.row == gPalette.selected;
  platform::FrameRect(
      dc, &frame, platform::HBRUSH(platform::GetStockObject(selected ? platform::BLACK_BRUSH : platform::WHITE_BRUSH)));
  const platform::RECT inside{r.left + 1, r.top + 1, r.right - 2, r.bottom - 2};
  platform::FillRect(dc, &inside, platform::HBRUSH(platform::GetStockObject(platform::WHITE_BRUSH)));
  HeldSuite<BrushSuite> suite(kBrushSuiteName, 1);
  if (suite && brush != nullptr) {
    const Rect16 tip{int16_t(r.top + 2), int16_t(r.left + 2), int16_t(r.bottom - 3), int16_t(r.right - 3)};
    suite->DrawBrush(draw.target, brush, &tip, 255, 1);
  }
  return 1;
}

int32_t OnCellClick(DialogWindow* window, int32_t item, const ListRowRecord& click, bool open) {
  if (item != kBrushGridItem) return 0;
  const int16_t toolId = gPalette.toolId;
  if ((click.modifiers & kDeleteClick) != 0) {
    DeleteBrush(toolId, click.row);
  } else if (open) {
    EditBrushAt(toolId, click.row);
    return 1;
  } else {
    SelectCell(window, toolId, click.row);
  }
  NoteBrushChanging();
  return 0;
}

// A mouse highlight moves the palette's selection alone, until the click
// is resolved; taken off, no cell is selected meanwhile.
int32_t OnCellHighlight(DialogWindow* window, int32_t item, const ListRowRecord& cell, bool on) {
  if (item != kBrushGridItem) return 0;
  RedrawCell(window, gPalette.selected);
  gPalette.selected = on ? cell.row : 0;
  RedrawCell(window, cell.row);
  return 1;
}

int32_t OnItemHit(DialogWindow* window, int32_t item) {
  PaintModuleRecord* record = GetToolRecordByIndex(gPalette.toolId);
  if (record == nullptr) return 0;
  const double value = Host().GetDialogItemValue(window, item);
  if (item == kBrushModePopupItem) {
    record->modePopupValue = int16_t(value);
    return 1;
  }
  if (item == kBrushMenuPopupItem) {
    DoBrushesPaletteCommand(gPalette.toolId, int16_t(value));
    return 1;
  }
  return 0;
}

int32_t OnItemChanged(DialogWindow* window, int32_t item) {
  PaintModuleRecord* record = GetToolRecordByIndex(gPalette.toolId);
  if (record == nullptr) return 0;
  if (item == kBrushSliderItem) {
    const auto value = int16_t(Host().GetDialogItemValue(window, kBrushSliderItem) * 99 + 1.5);
    Host().SetDialogItemValue(window, kBrushSliderFieldItem, value);
    record->sliderValue = value;
    return 1;
  }
  if (item == kBrushSliderFieldItem) {
    const auto value = int16_t(Host().GetDialogItemValue(window, kBrushSliderFieldItem));
    Host().SetDialogItemValue(window, kBrushSliderItem, SliderPosition(value));
    record->sliderValue = value;
    return 1;
  }
  return 0;
}

int32_t OnClosing(DialogWindow* window, int32_t) {
  if (gPalette.menu != nullptr) Host().DisposeMenu(gPalette.menu);
  if (PaintModuleRecord* record = GetToolRecordByIndex(gPalette.toolId); record != nullptr)
    record->brushPalette = nullptr;
  Host().SaveWindowState(window, kPaintCode, kBrushesPaletteState, 0, 0, 0, 0, 0);
  gPalette = PaletteState{};
  return 1;
}

int32_t AnswerPaletteInfo(DialogWindow*, int32_t, PaletteInfoRecord& info) {
  std::strncpy(info.title, ToolString().FromResource(kTitleText).Text(), sizeof info.title - 1);
  info.owner = kPaintCode;
  info.id = 1;
  info.one = 1;
  return 1;
}

const DialogEvents kPaletteEvents =
    DialogEvents{}
        .On<TM_DIALOG_INIT>(&InitBrushesPalette)
        .On<TM_DIALOG_ITEM_HIT>(&OnItemHit)
        .On<TM_DIALOG_CHANGED>(&OnItemChanged)
        .On<TM_DIALOG_LIST_SELECT>([](DialogWindow* window, int32_t item, const ListRowRecord& click) {
          return OnCellClick(window, item, click, false);
        })
        .On<TM_DIALOG_LIST_DOUBLE_CLICK>([](DialogWindow* window, int32_t item, const ListRowRecord& click) {
          return OnCellClick(window, item, click, true);
        })
        .On<TM_DIALOG_LIST_HILITE_ROW>([](DialogWindow* window, int32_t item, const ListRowRecord& cell) {
          return OnCellHighlight(window, item, cell, true);
        })
        .On<TM_DIALOG_LIST_UNHILITE_ROW>([](DialogWindow* window, int32_t item, const ListRowRecord& cell) {
          return OnCellHighlight(window, item, cell, false);
        })
        .On<TM_DIALOG_LIST_ROW_CHOSEN>([](DialogWindow* window, int32_t item, const ListRowRecord& cell) {
          if (item != kBrushGridItem) return 0;
          // As a click on the cell, without telling the tools the brush changes.
          SelectCell(window, gPalette.toolId, cell.row);
          UpdateBrushesMenu(gPalette.menu);
          return 1;
        })
        .On<TM_DIALOG_DRAW_LIST_ROW>(&DrawBrushCell)
        .On<TM_PALETTE_MENU_BUILD>([](DialogWindow*, int32_t item) {
          if (item == kBrushMenuPopupItem) UpdateBrushesMenu(gPalette.menu);
          return 1;
        })
        .On<TM_PALETTE_MENU_COMMAND>([](DialogWindow*, int32_t item, const PaletteMenuCommandRecord& chosen) {
          if (item != kBrushMenuPopupItem) return 0;
          DoBrushesPaletteCommand(gPalette.toolId, int16_t(chosen.command));
          return 1;
        })
        .On<TM_DIALOG_CLOSING>(&OnClosing)
        .On<TM_GET_PALETTE_INFO>(&AnswerPaletteInfo);

}  // namespace

int32_t BrushesPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kPaletteEvents.Dispatch(code, extra, 0, window, item);
}

int16_t OpenBrushesPalette(int16_t toolId, int16_t left, int16_t top) {
  // The palette shows the list the tools paint with: the defaults when none was read.
  LookUpBrush(toolId, 1);
  MenuHandle menu = Host().LoadMenuResource(ModuleInstance, kBrushesPaletteMenu, kPaintCode);
  if (menu == nullptr) return int16_t(kResultOutOfMemory);
  const PaintModuleRecord* before = GetToolRecordByIndex(toolId);
  gPalette = PaletteState{toolId, before != nullptr ? before->currentBrush : 0, menu};
  PaletteRecord palette{};
  palette.dialog.instance = ModuleInstance;
  palette.dialog.id = kBrushesPaletteDialog;
  palette.dialog.proc = Guarded<&BrushesPaletteProc>;
  std::strncpy(palette.dialog.title, ToolString().FromResource(kTitleText).Text(), sizeof palette.dialog.title - 1);
  palette.dialog.placement0 = 1;
  palette.dialog.placement1 = 3000;
  palette.dialog.sizes[0] = 180;
  palette.dialog.sizes[1] = 3000;
  palette.dialog.sizes[2] = 180;
  palette.dialog.flags[0] = 1;
  palette.owner = kPaintCode;
  palette.stateId = kBrushesPaletteState;
  DialogWindow* window = Host().OpenPaletteDialog(&palette, left, top);
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (window == nullptr || record == nullptr) {
    Host().DisposeMenu(menu);
    gPalette = PaletteState{};
    return int16_t(kResultOutOfMemory);
  }
  record->brushPalette = window;
  ShowRecordInItems(window, *record);
  ItemSource commands{};
  commands.menu = menu;
  Host().SetDialogItemSource(window, kBrushMenuPopupItem, &commands);
  UpdateBrushesMenu(menu);
  return 0;
}

bool BrushesPaletteShown(int16_t toolId) {
  DialogWindow* window = PaletteOf(toolId);
  return window != nullptr && Host().IsDialogItemVisible(window, 0) != 0;
}

int32_t BrushesPaletteSelection() { return gPalette.selected; }

void ShowBrushesPalette(int16_t toolId) {
  const WindowState state = SavedState();
  if (PaletteOf(toolId) == nullptr && OpenBrushesPalette(toolId, int16_t(state.left), int16_t(state.top)) != 0) return;
  DialogWindow* window = PaletteOf(toolId);
  if (state.activate != 0) Host().ActivateWindowState(window);
  Host().ShowDialogItem(window, 0);
}

void HideBrushesPalette(int16_t toolId) {
  if (DialogWindow* window = PaletteOf(toolId); window != nullptr) Host().HideDialogItem(window, 0);
}

void ToggleBrushesPalette(int16_t toolId) {
  if (BrushesPaletteShown(toolId))
    HideBrushesPalette(toolId);
  else
    ShowBrushesPalette(toolId);
}

void RestoreBrushesPalette(int16_t toolId) {
  if (SavedState().open != 0) ShowBrushesPalette(toolId);
}

void SaveBrushesPaletteState(int16_t toolId) {
  if (PaintModuleRecord* record = GetToolRecordByIndex(toolId); record != nullptr)
    record->prefsFlags = BrushesPaletteShown(toolId) ? 1 : 0;
}

void DoBrushesPaletteCommand(int16_t toolId, int16_t entry) {
  switch (entry) {
    case kEntryNewBrush: NewBrush(toolId); return;
    case kEntryDeleteBrush:
      if (gPalette.selected != 0) DeleteBrush(toolId, gPalette.selected);
      return;
    case kEntryBrushOptions:
      if (gPalette.selected != 0) EditBrushAt(toolId, gPalette.selected);
      return;
    case kEntryDefineBrush:
      DefineBrush(PaletteOf(toolId), toolId);
      NoteBrushChanging();
      return;
    case kEntryResetBrushes:
      if (const int16_t error = ResetBrushes(toolId); error != 0)
        Host().ShowErrorAlert(error, ToolString().FromResource(kResetFailedText), nullptr);
      return;
    case kEntryLoadBrushes:
    case kEntryAppendBrushes: {
      DialogWindow* window = PaletteOf(toolId);
      if (entry == kEntryLoadBrushes)
        LoadBrushes(toolId, window);
      else
        AppendBrushes(toolId, window);
      // A selection past the list's new end falls to its last brush.
      if (const PaintModuleRecord* record = GetToolRecordByIndex(toolId); record != nullptr)
        ShowSelectedBrush(toolId, record->currentBrush);
      NoteBrushChanging();
      return;
    }
    case kEntrySaveBrushes: SaveBrushes(toolId, PaletteOf(toolId)); return;
    default: return;
  }
}

int32_t AppendBrushToPalette(int16_t toolId, Brush* brush, bool select) {
  MemBlock block = nullptr;
  if (const int16_t error = Host().NewMemBlock(&block, sizeof(Brush*)); error != 0) {
    HeldSuite<BrushSuite> suite(kBrushSuiteName, 1);
    if (suite) suite->DisposeBrush(brush);
    return error;
  }
  *static_cast<Brush**>(block) = brush;
  if (const int16_t error = AppendBrushList(toolId, block); error != 0) return error;
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  const int16_t last = int16_t(std::min<int32_t>(record->brushCount, INT16_MAX));
  if (record->brushPalette != nullptr) Host().ScrollToListRow(record->brushPalette, kBrushGridItem, last);
  if (select || gPalette.selected != 0) {
    ShowSelectedBrush(toolId, last);
    record->currentBrush = last;
  }
  return 0;
}

void NewBrush(int16_t toolId) {
  Brush* brush = nullptr;
  int16_t error = NewComputedBrushDialog(&brush);
  if (error == 0) error = int16_t(AppendBrushToPalette(toolId, brush, false));
  if (error == 0) NoteBrushChanging();
  if (error != 0) Host().ShowErrorAlert(error, ToolString().FromResource(14436), nullptr);
}

void EditBrushAt(int16_t toolId, int32_t index) {
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (record == nullptr || index < 1 || index > record->brushCount) return;
  Brush** slot = &BrushSlots(record)[index - 1];
  if (const int16_t error = EditBrushOptions(slot); error != 0) {
    Host().ShowErrorAlert(error, ToolString().FromResource(14437), nullptr);
    return;
  }
  RedrawCell(record->brushPalette, index);
  NoteBrushChanging();
}

void DeleteBrush(int16_t toolId, int32_t index) {
  if (RemoveBrushAt(toolId, index) != 0) return;
  PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  const int32_t n = record->brushCount;
  int32_t s = gPalette.selected;
  // The selected brush moves down with its cell; a selection past the end
  // falls to the new last cell.
  if (s > n)
    s = n;
  else if (index < s)
    s = s - 1;
  gPalette.selected = s;
  record->currentBrush = int16_t(s);
  UpdateBrushesMenu(gPalette.menu);
}

int16_t ResetBrushes(int16_t toolId) {
  const int16_t button = Host().ShowAlert(ToolString().FromResource(14438), ToolString().FromResource(14439),
                                          ToolString().FromResource(10003), ToolString().FromResource(14440));
  if (button == 2) return int16_t(kResultCancelled);
  MemBlock block = nullptr;
  if (const int16_t error = MakeDefaultBrushes(&block); error != 0) return error;
  if (button == 1) {
    const int16_t error = ReplaceBrushList(toolId, block);
    NoteBrushChanging();
    return error;
  }
  return AppendBrushList(toolId, block);
}

void ShowModePopupSource(int16_t toolId, MenuHandle before, MenuHandle menu) {
  DialogWindow* window = PaletteOf(toolId);
  if (window == nullptr) return;
  if (menu != nullptr) {
    if (before == nullptr) Host().EnableDialogItem(window, kBrushModePopupItem);
    ItemSource source{};
    source.menu = menu;
    Host().SetDialogItemSource(window, kBrushModePopupItem, &source);
  } else if (before != nullptr) {
    Host().DisableDialogItem(window, kBrushModePopupItem);
    Host().SetDialogItemValue(window, kBrushModePopupItem, 0);
  }
}

void ShowModeChoice(int16_t toolId, int16_t entry) {
  DialogWindow* window = PaletteOf(toolId);
  if (window == nullptr) return;
  EnableItem(window, kBrushModePopupItem, entry != 0);
  if (entry != 0) Host().SetDialogItemValue(window, kBrushModePopupItem, entry == -1 ? 1 : entry);
}

void ShowSliderValue(int16_t toolId, int16_t before, int16_t value) {
  DialogWindow* window = PaletteOf(toolId);
  if (window == nullptr) return;
  if (value == 0) {
    if (before != 0) {
      Host().DisableDialogItem(window, kBrushSliderItem);
      Host().DisableDialogItem(window, kBrushSliderFieldItem);
    }
    return;
  }
  if (before == 0) {
    Host().EnableDialogItem(window, kBrushSliderItem);
    Host().EnableDialogItem(window, kBrushSliderFieldItem);
  }
  if (value != before) ShowSliderItems(window, value);
}

void ShowSliderCaption(int16_t toolId) {
  DialogWindow* window = PaletteOf(toolId);
  const PaintModuleRecord* record = GetToolRecordByIndex(toolId);
  if (window == nullptr || record == nullptr) return;
  if (record->sliderName[0] == '\0') {
    Host().HideDialogItem(window, kBrushSliderCaptionItem);
    return;
  }
  Host().ShowDialogItem(window, kBrushSliderCaptionItem);
  Host().SetDialogItemText(window, kBrushSliderCaptionItem, record->sliderName);
}

void ShowSelectedBrush(int16_t toolId, int16_t index) {
  DialogWindow* window = PaletteOf(toolId);
  if (window == nullptr) return;
  RedrawCell(window, gPalette.selected);
  gPalette.selected = index;
  RedrawCell(window, index);
  UpdateBrushesMenu(gPalette.menu);
}

}  // namespace lm::brushwork
