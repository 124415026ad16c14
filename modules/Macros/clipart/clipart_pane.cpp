#include "clipart/clipart_pane.h"

#include <cstdio>
#include <cstring>

#include "clipart/clipart_preview.h"
#include "clipart/clipart_search.h"
#include "clipart/clipart_volume.h"
#include "macro_palette.h"
#include "macro_paths.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "palettekit/bitmaps.h"
#include "palettekit/dialogs.h"
#include "palettekit/menus.h"
#include "place_items.h"
#include "platform/cursors.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/services/file_system_service.h"
#include "search_type_popup.h"
#include "sharing/share_ids.h"
#include "shell/dialog_events.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using platform::HDC;

constexpr int32_t kScrollButtonWidth = 14;
constexpr int32_t kNameRoomAtRight = 28;
constexpr int32_t kScrollBitmap = 102;
constexpr uint32_t kFirstRepeatMs = 500;
constexpr uint32_t kRepeatMs = 200;
constexpr int32_t kOptionsSearchType = 503;
constexpr int32_t kOptionsAllWords = 505;
constexpr uint32_t kClipArtGridStyle = 1025;

enum MenuEntry : int32_t {
  kOpenLibrary = 1,
  kViewDirectory = 2,
  kToggleCellSize = 4,
  kSearchOptions = 5,
};
constexpr int32_t kMenuCommands[] = {6048, 6049, 0, 6050, 6051};

CategoryStrip gStrip;

PaletteGlobals* PaneGlobals() { return ModuleGlobals(); }
bool VolumeView() { return PaneGlobals()->clipArtMode == 0; }
int16_t CellSize() { return PaneGlobals()->options.clipArtLargeCells != 0 ? kLargeClipArtCell : kSmallClipArtCell; }

void RedrawItem(DialogWindow* pane, int32_t item) {
  Host().InvalidateDialogItem(pane, item);
  Host().UpdateDialogItem(pane, item);
}

int32_t MeasureName(const char* name, void* context) {
  platform::SIZE size{};
  HDC dc = static_cast<HDC>(context);
  return platform::GetTextExtentPoint32A(dc, name, int(std::strlen(name)), &size) != 0 ? size.cx : 0;
}

void DrawPaneText(HDC dc, int32_t x, int32_t y, const char* text) {
  platform::SetBkMode(dc, platform::TRANSPARENT);
  platform::SetBkColor(dc, platform::GetSysColor(platform::COLOR_3DFACE));
  platform::TextOutA(dc, x, y, text, int(std::strlen(text)));
}

void VerticalLine(HDC dc, int32_t x, int32_t top, int32_t bottom) {
  platform::MoveToEx(dc, x, top, nullptr);
  platform::LineTo(dc, x, bottom);
}

void DrawCategoryStrip(DialogWindow*, const DialogDrawItemRecord& record) {
  HDC dc = static_cast<HDC>(record.target);
  const Rect16& r = record.rect;
  Host().FillRectWithColor(dc, &r, nullptr, kStandardFace);
  platform::HGDIOBJ oldFont = platform::SelectObject(dc, platform::GetStockObject(platform::DEFAULT_GUI_FONT));
  if (VolumeView()) {
    const platform::RECT button{r.left + 1, r.top + 1, r.left + 13, r.top + 13};
    palettekit::DrawBitmapResourceInRect(dc, &button, ModuleInstance, kScrollBitmap, platform::SRCCOPY);
    VerticalLine(dc, r.left + kScrollButtonWidth, r.top, r.bottom);
    LayOutCategories(PaneGlobals()->firstCategory, r.right - r.left, &MeasureName, dc, gStrip);
    for (int32_t k = 0; k < gStrip.count; ++k) {
      char name[64];
      CopyFixedName(name, sizeof name, CategoryName(PaneGlobals()->firstCategory + k));
      const int32_t x = r.left + gStrip.positions[k];
      DrawPaneText(dc, x, r.top + 1, name);
      const int32_t width = MeasureName(name, dc);
      if (width > 4) VerticalLine(dc, x + width + 2, r.top, r.bottom);
    }
  } else {
    const ToolString text = Text(kStrFindClipArt);
    const int32_t width = MeasureName(text.Text(), dc);
    DrawPaneText(dc, r.left + ((r.right - r.left) - width) / 2, r.top + 1, text.Text());
  }
  platform::SelectObject(dc, oldFont);
  Host().FrameRectWithColor(dc, &r, nullptr, kStandardShadow);
}

void FitClipArtPaneToCells(DialogWindow* pane) {
  Rect16 grid{};
  Host().GetDialogItemRect(pane, kClipArtGrid, &grid);
  const int16_t cell = CellSize();
  int32_t extraWidth = 0, extraHeight = 0;
  CellFitExtras(grid.right - grid.left, grid.bottom - grid.top, cell, &extraWidth, &extraHeight);
  if (extraWidth != 0 || extraHeight != 0) {
    auto frame = static_cast<platform::HWND>(Host().GetDialogItemWindow(pane, 0));
    platform::RECT outer{};
    if (frame != nullptr && platform::GetWindowRect(frame, &outer) != 0)
      platform::MoveWindow(frame, outer.left, outer.top, outer.right - outer.left + extraWidth,
                           outer.bottom - outer.top + extraHeight, 1);
  }
  Host().SetListCellSize(pane, kClipArtGrid, cell, cell);
  RedrawItem(pane, kClipArtGrid);
  const int32_t selected = int32_t(Host().GetDialogItemValue(pane, kClipArtGrid));
  if (selected != 0) Host().ScrollToListRow(pane, kClipArtGrid, selected);
}

void UpdateClipArtGrid(DialogWindow* pane) {
  Host().SetListRowCount(pane, kClipArtGrid, PaneGlobals()->itemCount);
  FitClipArtPaneToCells(pane);
}

void ShowPickedItemName(DialogWindow* pane) {
  PaletteGlobals& globals = *PaneGlobals();
  const SetList* list = GetLibrarySetList();
  if (globals.pickedItem < 0 || list == nullptr || list->entries == nullptr || globals.pickedItem >= list->count)
    return;
  char text[600] = {};
  if (VolumeView()) {
    const uint32_t offset = static_cast<const uint32_t*>(list->entries)[globals.pickedItem];
    if (ReopenVolume() == 0) return;
    char name[256];
    const int32_t read = ReadRecordName(nullptr, offset, name, sizeof name);
    CloseVolumeFiles();
    if (read != 0) return;
    if (std::strncmp(name, "CDWORK", 6) == 0) DropThroughFirstColon(name);
    ColonsToBackslashes(name);
    char label[256];
    CopyFixedName(label, sizeof label, name);
    CutAtFirstBackslash(label);
    FileNameOfPath(name);
    std::snprintf(text, sizeof text, "%s: %s", label, name);
  } else {
    CopyFixedName(text, sizeof text, LibraryFileName(list->entries, globals.pickedItem));
  }
  if (text[0] != '\0') Host().SetDialogItemText(pane, kClipArtSearchText, text);
}

// A volume's cell shows the item's preview: the row inset by 2.0, its
// bottom and right edges by a further 1.0.
void DrawCellPreview(const ListRowDrawRecord& record) {
  const FixedRect rect{IntToFixed(record.rect.top + 2), IntToFixed(record.rect.left + 2),
                       IntToFixed(record.rect.bottom - 3), IntToFixed(record.rect.right - 3)};
  const bool dc = Host().BeginDrawToDC(record.target, 0, 1) == 0;
  // The pane keeps no record of its own: the module's is the one read.
  DrawClipArtCell(nullptr, 0, record.row, rect);
  if (dc) Host().EndDrawToDC(0);
}

// A library cell shows its file's preview, drawn by the host: the row
// inset as a volume's cell, then by 2.0 more.
void DrawLibraryCell(const ListRowDrawRecord& record) {
  const SetList* list = GetLibrarySetList();
  if (list == nullptr || list->entries == nullptr || record.row < 1 || record.row > list->count) return;
  char path[kLibraryPathSize];
  LibraryFilePath(list->entries, record.row - 1, path);
  const FixedRect rect{IntToFixed(record.rect.top + 4), IntToFixed(record.rect.left + 4),
                       IntToFixed(record.rect.bottom - 5), IntToFixed(record.rect.right - 5)};
  Host().DrawFilePreview(path, &rect, record.target);
}

// Under its preview, a cell shows its item's file name.
void DrawCellName(const ListRowDrawRecord& record) {
  PaletteGlobals& globals = *PaneGlobals();
  const SetList* list = GetLibrarySetList();
  if (list == nullptr || list->entries == nullptr || record.row < 1 || record.row > list->count) return;
  char name[256] = {};
  if (VolumeView()) {
    const uint32_t offset = static_cast<const uint32_t*>(list->entries)[record.row - 1];
    // Outside a drawing pass the files are opened for the cell alone.
    const bool opened = globals.recordFile == nullptr && ReopenVolume() != 0;
    const int32_t read = ReadRecordName(nullptr, offset, name, sizeof name);
    if (opened) CloseVolumeFiles();
    if (read != 0) {
      globals.volumeStale = 1;
      return;
    }
    ColonsToBackslashes(name);
    FileNameOfPath(name);
  } else {
    CopyFixedName(name, sizeof name, LibraryFileName(list->entries, record.row - 1));
  }
  HDC dc = static_cast<HDC>(record.target);
  platform::HGDIOBJ oldFont = platform::SelectObject(dc, platform::GetStockObject(platform::DEFAULT_GUI_FONT));
  platform::RECT cell{record.rect.left + 3, record.rect.top + 2, record.rect.right - 3, record.rect.bottom - 3};
  platform::SetBkMode(dc, platform::TRANSPARENT);
  platform::DrawTextA(dc, name, int(std::strlen(name)), &cell,
                      platform::DT_LEFT | platform::DT_BOTTOM | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
  platform::SelectObject(dc, oldFont);
}

void StepCategories(DialogWindow* pane, const DialogMouseRecord& mouse) {
  PaletteGlobals& globals = *PaneGlobals();
  const bool upper = mouse.point.v - mouse.rect.top < (mouse.rect.bottom - mouse.rect.top) / 2;
  uint32_t wait = kFirstRepeatMs;
  for (;;) {
    const int16_t previous = globals.firstCategory;
    int16_t next = int16_t(previous + (upper ? -1 : 1));
    if (next < 0 || next > kLastFirstCategory) next = previous;
    globals.firstCategory = next;
    if (next != previous) RedrawItem(pane, kCategoryStrip);
    // The button held steps again after a pause, then faster.
    const uint32_t until = Host().GetTickCount() + wait;
    wait = kRepeatMs;
    bool held = true;
    while (held && Host().GetTickCount() < until) held = Host().IsMouseButtonDown() != 0;
    if (!held) break;
  }
}

void StripMouseDown(DialogWindow* pane, const DialogMouseRecord& mouse) {
  PaletteGlobals& globals = *PaneGlobals();
  if (!VolumeView()) {
    if (LoadVolume(0, 1) == 0) {
      Host().ShowAlert(Text(kStrCantFindClipArt), Text(kStrOk), ToolString(""), ToolString(""));
      return;
    }
    globals.clipArtMode = 0;
    UpdateClipArtGrid(pane);
    RedrawItem(pane, kCategoryStrip);
    Host().SetDialogItemValue(pane, kClipArtGrid, 1);
    ShowPickedItemName(pane);
    return;
  }
  if (mouse.point.h - mouse.rect.left < kScrollButtonWidth) {
    StepCategories(pane, mouse);
    return;
  }
  char name[64];
  CategoryAtPoint(mouse.point.h - mouse.rect.left, name, sizeof name);
  if (RunClipArtSearch(pane, name) == 0 && name[0] != '\0')
    Host().ShowAlert(Text(kStrItemNotFound), Text(kStrOk), ToolString(""), ToolString(""));
}

void OpenLibrary(DialogWindow* pane) {
  PaletteGlobals& globals = *PaneGlobals();
  globals.loadAbandoned = 0;
  const uint8_t ok = LoadVolume(1, 1);
  if (globals.loadAbandoned != 0 || ok == 0) return;
  globals.pickedItem = 0;
  globals.clipArtMode = 0;
  Host().SetListRowCount(pane, kClipArtGrid, globals.itemCount);
  RedrawItem(pane, kClipArtGrid);
  RedrawItem(pane, kCategoryStrip);
  CloseVolumeFiles();
}

void ViewDirectory(DialogWindow* pane) {
  PaletteGlobals& globals = *PaneGlobals();
  FileSystemService* files = Services().fileSystem;
  if (files == nullptr) return;
  FileDialogRequest request{};
  request.ownerWindow = Host().GetMainWindow();
  request.prompt = "Lumaro 7";
  FileSpec chosen = 0;
  if (files->OpenFileDialog(&request, &chosen) != 0) return;
  char path[256] = {};
  const int32_t status = files->GetFileSpecName(chosen, path, sizeof path);
  files->DisposeFileSpec(chosen);
  if (status != 0) return;
  for (char* c = path; *c != '\0'; ++c)
    if (*c == '/') *c = '\\';
  TruncateToFolder(path);
  OpenLibraryFolder(nullptr, path);
  globals.pickedItem = 0;
  globals.clipArtMode = 1;
  globals.options.folderFallback = 0;
  UpdateClipArtGrid(pane);
  RedrawItem(pane, kCategoryStrip);
  Host().SetDialogItemText(pane, kClipArtSearchText, "");
  Host().SetDialogItemValue(pane, kClipArtGrid, 0);
}

int32_t SearchOptionsProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  PaletteGlobals* globals = PaneGlobals();
  if (globals == nullptr) return 0;
  PaletteOptions& options = globals->options;
  if (code == TM_DIALOG_INIT) {
    Host().InitCheckBoxItem(dialog, kOptionsAllWords);
    Host().SetDialogItemValue(dialog, kOptionsAllWords, options.matchAllWords != 0 ? 1 : 0);
    InitSearchTypePopup(dialog, kOptionsSearchType);
    if (options.searchType == 0) options.searchType = kSearchStartsWith;
    Host().SetDialogItemValue(dialog, kOptionsSearchType, options.searchType);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  const double value = Host().GetDialogItemValue(dialog, item);
  if (item == kOptionsSearchType) {
    options.searchType = uint8_t(value);
  } else if (item == kOptionsAllWords) {
    options.matchAllWords = value != 0.0 ? 1 : 0;
  } else {
    Host().CloseDialog(dialog, 1);
  }
  return 1;
}

void RunMenuEntry(DialogWindow* pane, int32_t entry) {
  switch (entry) {
    case kOpenLibrary: OpenLibrary(pane); break;
    case kViewDirectory: ViewDirectory(pane); break;
    case kToggleCellSize:
      PaneGlobals()->options.clipArtLargeCells = PaneGlobals()->options.clipArtLargeCells != 0 ? 0 : 1;
      FitClipArtPaneToCells(pane);
      break;
    case kSearchOptions:
      palettekit::RunToolDialog(kMacrosOwner, kClipArtOptionsDialog, &SearchOptionsProc, nullptr,
                                Text(kStrSearchOptionsTitle).Text());
      break;
    default: break;
  }
}

void InitClipArtPaneItems(DialogWindow* pane) {
  ListItemSetup setup{};
  setup.itemId = int16_t(kClipArtGrid);
  setup.rowProc = &ClipArtPaneProc;
  setup.style = kClipArtGridStyle;
  setup.cellHeight = CellSize();
  setup.cellWidth = CellSize();
  Host().InitListItem(pane, &setup);
  Host().InitUserDrawnItem(pane, kCategoryStrip);
  MenuHandle menu = Host().NewMenu("kSearchPopUp", 0, 0);
  if (menu != nullptr) {
    for (int32_t entry = 0; entry < 5; ++entry) {
      const int32_t command = kMenuCommands[entry];
      if (command == 0) {
        palettekit::AddPopupItem(menu, "-", 0, 0, nullptr);
      } else {
        palettekit::AddPopupItem(menu, Text(kStrOpenLibrary + (entry > 2 ? entry - 1 : entry)).Text(), kMacrosOwner,
                                 command, nullptr);
      }
    }
    ItemSource source{};
    source.menu = menu;
    source.ownsMenu = 1;
    source.itemId = kClipArtMenu;
    Host().InitPopupItem(pane, kClipArtMenu, &source);
  }
  EditItemSetup text{};
  text.kind = kEditKindText;
  text.itemId = int16_t(kClipArtSearchText);
  Host().InitEditItem(pane, &text);
  // The grid grows with the palette; the strip, the field and the menu keep to its bottom.
  void* frame = Host().GetFrameWindow(pane);
  Host().RegisterNamedControl(frame, pane, kClipArtMenu, "kSearchPopUp", 1, 1, 1, 1);
  Host().RegisterNamedControl(frame, pane, kClipArtGrid, "kGridItemID", 0, 0, 1, 1);
  Host().RegisterNamedControl(frame, pane, kCategoryStrip, "kQSearchID", 0, 1, 1, 1);
  Host().RegisterNamedControl(frame, pane, kClipArtSearchText, "kSearchText", 0, 1, 1, 1);
}

void InitialiseClipArtPane(DialogWindow* pane) {
  PaletteGlobals& globals = *PaneGlobals();
  PaletteOptions& options = globals.options;
  if (GetLibrarySetList()->entries == nullptr) {
    if (globals.clipArtMode == 0 || options.folderFallback != 0) {
      if (LoadVolume(0, 1) != 0) {
        globals.clipArtMode = 0;
      } else {
        OpenLibraryFolder(nullptr, globals.libraryFolder);
        globals.clipArtMode = 1;
        options.folderFallback = 1;
      }
    } else if (!OpenLibraryFolder(nullptr, globals.libraryFolder)) {
      globals.clipArtMode = LoadVolume(0, 1) != 0 ? 0 : 1;
    }
  }
  globals.pickedItem = -1;
  InitClipArtPaneItems(pane);
  UpdateClipArtGrid(pane);
  globals.firstCategory = 0;
}

int32_t ClipArtKeyDown(DialogWindow* pane, int32_t, DialogKeyRecord& key) {
  if (key.key < kSearchKeyFirst || key.key > kSearchKeyLast) return 0;
  char text[kQueryBufferSize] = {};
  Host().GetDialogItemText(pane, kClipArtSearchText, text, kSearchFieldSize + 1);
  if (text[0] != '\0' && RunClipArtSearch(pane, text) == 0)
    Host().ShowAlert(Text(kStrItemNotFound), Text(kStrOk), ToolString(""), ToolString(""));
  return 1;
}

void PickCell(DialogWindow* pane, const ListRowRecord& row) {
  PaletteGlobals& globals = *PaneGlobals();
  globals.pickedItem = int16_t(row.row - 1);
  globals.placeMode = VolumeView() ? kPlaceClipArt : kPlaceLibraryItem;
  if (PaletteTool* tool = Host().FindPaletteTool(kMacrosOwner)) Host().SelectPaletteTool(tool);
  Host().SetStatusText(Text(kStrCreateClipArtObject).Text(), 1, 1);
  ShowPickedItemName(pane);
}

void SetPaneCursor() {
  platform::SetCursor(platform::LoadCursorA(ModuleHostGlobals->appInstance, platform::MAKEINTRESOURCEA(1)));
}

int32_t PaneEventHandled() { return 1; }

int32_t StripPress(DialogWindow* pane, int32_t item, const DialogMouseRecord& mouse) {
  if (item == kCategoryStrip) StripMouseDown(pane, mouse);
  SetPaneCursor();
  return 1;
}

const DialogEvents kClipArtPaneEvents =
    DialogEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* pane, int32_t) {
          InitialiseClipArtPane(pane);
          return 1;
        })
        .On<TM_DIALOG_OPENED>(&PaneEventHandled)
        .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* pane, int32_t item) {
          if (item == kClipArtMenu) RunMenuEntry(pane, int32_t(Host().GetDialogItemValue(pane, kClipArtMenu)));
          return 1;
        })
        .On<TM_DIALOG_POPUP_COMMAND>([](DialogWindow* pane, int32_t item, const PaletteMenuCommandRecord& chosen) {
          // The host's pop-up names the entry by its command.
          for (int32_t entry = 0; entry < 5 && item == kClipArtMenu; ++entry)
            if (kMenuCommands[entry] != 0 && kMenuCommands[entry] == chosen.command) RunMenuEntry(pane, entry + 1);
          return 1;
        })
        .On<TM_DIALOG_DRAW_ITEM>([](DialogWindow* pane, int32_t item, const DialogDrawItemRecord& record) {
          if (item == kCategoryStrip && Host().HasActiveDocument() != 0) DrawCategoryStrip(pane, record);
          return 1;
        })
        .On<TM_DIALOG_MOUSE_DOWN>(&StripPress)
        // The second click of a double click is a press of its own.
        .On<TM_DIALOG_ITEM_DOUBLE_CLICK>(&StripPress)
        .On<TM_DIALOG_SET_CURSOR>([](DialogWindow*, int32_t item, const DialogMouseRecord&) {
          if (item != kCategoryStrip) return 0;
          SetPaneCursor();
          return 1;
        })
        .On<TM_DIALOG_LIST_SELECT>([](DialogWindow* pane, int32_t, const ListRowRecord& row) {
          PickCell(pane, row);
          return 1;
        })
        .On<TM_DIALOG_CLOSING>([](DialogWindow* pane, int32_t) {
          // Where it stood and how large it was, for the next opening.
          Host().SaveWindowState(pane, kMacrosOwner, kClipArtWindowStateId, 0, 0, 0, 0, 0);
          PaneGlobals()->clipArtPalette = nullptr;
          return 1;
        })
        .On<TM_DIALOG_DRAW_LIST_ROW>([](DialogWindow*, int32_t item, const ListRowDrawRecord& record) {
          if (item != kClipArtGrid) return 1;
          if (VolumeView()) {
            DrawCellPreview(record);
          } else {
            DrawLibraryCell(record);
          }
          DrawCellName(record);
          return 1;
        })
        .On<TM_DIALOG_DRAW_BEGIN>([](DialogWindow*, int32_t) {
          // The volume's files stay open while the cells draw.
          if (VolumeView() && GetLibrarySetList()->count > 0) ReopenVolume();
          return 1;
        })
        .On<TM_DIALOG_DRAW_END>([] {
          CloseVolumeFiles();
          return 1;
        })
        .On<TM_GET_PALETTE_INFO>([](DialogWindow*, int32_t, PaletteInfoRecord& info) {
          CopyFixedText(info.title, sizeof info.title, Text(kStrClipArtTitle).Text());
          info.owner = kMacrosOwner;
          info.id = kClipArtPaletteId;
          info.one = 1;
          return 1;
        })
        .On<TM_DIALOG_KEY_DOWN>(&ClipArtKeyDown);

}  // namespace

CategoryStrip& CategoryPositions() { return gStrip; }

const char* CategoryName(int32_t category) {
  if (category < 0 || category >= kCategoryCount) return "";
  return Text(kStrFirstCategory + category).Text();
}

void LayOutCategories(int32_t firstCategory, int32_t width, int32_t (*measure)(const char* name, void* context),
                      void* context, CategoryStrip& strip) {
  strip = CategoryStrip{};
  int32_t x = kScrollButtonWidth;
  int32_t category = firstCategory;
  char name[64];
  CopyFixedName(name, sizeof name, CategoryName(category));
  int32_t nameWidth = measure(name, context);
  // A name is drawn only when it ends well before the strip's right edge.
  while (x + nameWidth < width - kNameRoomAtRight && category < 98 && strip.count < 99) {
    x += 4;
    strip.positions[strip.count++] = int16_t(x);
    x += nameWidth + 2;
    ++category;
    CopyFixedName(name, sizeof name, CategoryName(category));
    nameWidth = measure(name, context);
  }
  strip.positions[strip.count] = int16_t(width);
}

void CategoryAtPoint(int32_t h, char* text, int32_t size) {
  int32_t k = 0;
  while (k < 100 && k <= gStrip.count && gStrip.positions[k] < h) ++k;
  if (k == 0 || (k > gStrip.count && gStrip.positions[gStrip.count] < h)) {
    text[0] = '\0';
    if (k == 0) return;
  }
  CopyFixedName(text, size_t(size), CategoryName(PaneGlobals()->firstCategory + k - 1));
}

void CellFitExtras(int32_t w, int32_t h, int32_t cell, int32_t* extraWidth, int32_t* extraHeight) {
  const int32_t rh = h > cell ? h % cell : h;
  const int32_t rw = w > cell ? w % cell : w;
  *extraHeight = rh > 6 ? cell - rh + 2 : 0;
  *extraWidth = rw > 15 ? cell - rw + 12 : 0;
}

int32_t RunClipArtSearch(DialogWindow* pane, char* text) {
  PaletteGlobals& globals = *PaneGlobals();
  if (!VolumeView()) {
    // A library folder is searched by its files' names: the next that begins with the text.
    const int16_t current = int16_t(Host().GetDialogItemValue(pane, kClipArtGrid));
    const int16_t row = FindLibraryItemByName(text, current);
    if (row != 0 && row != current) {
      Host().SetDialogItemValue(pane, kClipArtGrid, row);
      Host().ScrollToListRow(pane, kClipArtGrid, row);
      globals.pickedItem = int16_t(row - 1);
    }
    return row;
  }
  if (text[0] == '\0' || ReopenVolume() == 0) return 0;
  char query[kQueryBufferSize] = {};
  CopyFixedName(query, sizeof query, text);
  NormalizeSearchText(query, globals.options.searchType);
  SearchKeywords(nullptr, query, globals.options.matchAllWords);
  if (LastSearchReadError() != 0) {
    std::fprintf(stderr, "ClipArt: the volume's index could not be read (error %d); nothing was found\n",
                 int(LastSearchReadError()));
  }
  if (globals.resultList == nullptr) {
    CloseVolumeFiles();
    return 0;
  }
  Host().SetListRowCount(pane, kClipArtGrid, globals.itemCount);
  Host().ScrollToListRow(pane, kClipArtGrid, 1);
  AdoptResultList();
  CloseVolumeFiles();
  RedrawItem(pane, kClipArtGrid);
  return 1;
}

int32_t ClipArtPaneProc(DialogWindow* pane, int32_t item, uint32_t code, void* data) {
  if (ModuleGlobals() == nullptr) return 0;
  return kClipArtPaneEvents.Dispatch(code, data, 0, pane, item);
}

int32_t ShowClipArtPalette(uint8_t show) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return 0;
  if (globals->clipArtPalette != nullptr) {
    Host().BringWindowToFront(globals->clipArtPalette);
    return 0;
  }
  WindowState state{};
  state.version = 1;
  Host().GetWindowState(kMacrosOwner, kClipArtWindowStateId, &state);
  if (show != 0) state.open = 1;
  if (state.open == 0) return 0;
  globals->clipArtPalette = OpenModulePalette(kClipArtPaletteId, &ClipArtPaneProc, kStrClipArtTitle,
                                              kClipArtWindowStateId, int16_t(state.left), int16_t(state.top));
  // The size it was given last time, once its cells have laid it out.
  auto frame = globals->clipArtPalette != nullptr
                   ? static_cast<platform::HWND>(Host().GetDialogItemWindow(globals->clipArtPalette, 0))
                   : nullptr;
  platform::RECT outer{};
  if (frame != nullptr && state.width > 0 && state.height > 0 && platform::GetWindowRect(frame, &outer) != 0)
    platform::MoveWindow(frame, outer.left, outer.top, state.width, state.height, 1);
  return 0;
}

}  // namespace lm::macros
