// The library panes' list, page field, Find, tint and spot.
#include "library_pane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bar_values.h"
#include "color_library.h"
#include "color_library_store.h"
#include "color_manager_dialog.h"
#include "color_swatches.h"
#include "pane_events.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/fourcc.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

constexpr int16_t kRowHeight = 16;
constexpr int32_t kPantoneNameString = 1607;  // "PANTONE %s"
constexpr int32_t kFindPromptString = 1600;
constexpr int32_t kHostOk = 10004, kHostCancel = 10003, kHostNotFound = 10063;

// What tells the library panes apart.
struct LibraryPaneKind {
  uint16_t library;
  int16_t list, page, find;
  bool tint;     // the tint field shows
  bool spotBox;  // the Spot Color box shows and decides the spot flag; else every colour is spot
  uint32_t model;
  int32_t findTitle;
};

constexpr int16_t kLibraryTintItem = 1258, kLibraryTintLabel = 1259, kLibraryTintUnit = 1260;

LibraryPaneKind KindOf(int32_t pane) {
  switch (pane) {
    case kPanePantoneCoated: return {kPantoneCoated, 1255, 1256, 1257, true, false, FourCC("pton"), 1601};
    case kPanePantoneUncoated: return {kPantoneUncoated, 1255, 1256, 1257, true, false, FourCC("pton"), 1601};
    case kPanePantoneProSim: return {kPantoneProSim, 1255, 1256, 1257, false, true, FourCC("pton"), 1601};
    case kPanePantoneProcess: return {kPantoneProcess, 1255, 1256, 1257, false, true, FourCC("pton"), 1601};
    case kPanePantoneTextile: return {kPantoneTextile, 1255, 1256, 1257, false, false, FourCC("pton"), 1601};
    default: return {kToyoLibrary, 1300, 1302, 1303, false, false, FourCC("toyo"), 1603};
  }
}

bool IsToyo(const LibraryPaneKind& kind) { return kind.library == kToyoLibrary; }

const ColorLibrary* Shown(const ColorManagerState& state) {
  return state.library != nullptr ? &state.library->library() : nullptr;
}

// The colour of entry n as the pane hands it on: its tint from the tint
// field, its spot flag from the box where there is one.
bool EntryColor(const ColorManagerState& state, uint32_t n, ColorRecord& out) {
  const ColorLibrary* library = Shown(state);
  if (library == nullptr || state.paneWindow == nullptr) return false;
  const LibraryPaneKind kind = KindOf(state.pane);
  const bool spot = !kind.spotBox || Host().GetDialogItemValue(state.paneWindow, kSpotBoxItem) != 0;
  uint16_t tint = 65535;
  if (kind.tint) {
    char text[16] = {};
    Host().GetDialogItemText(state.paneWindow, kLibraryTintItem, text, sizeof text);
    tint = uint16_t(ReadBarField(text, 100) * 655.35);
  }
  if (!library->MakeColor(n, out, spot, tint)) return false;
  if (IsToyo(kind)) out.model = kind.model;
  if (!spot) out.flags &= ~kSpotColorFlag;
  return true;
}

std::string EntryName(const ColorManagerState& state, uint32_t n) {
  const ColorLibrary* library = Shown(state);
  if (library == nullptr) return {};
  if (IsToyo(KindOf(state.pane))) return library->DisplayName(n, "TOYO");
  ToolString pattern;
  pattern.FromResource(kPantoneNameString);
  return library->DisplayName(n, pattern.Text());
}

int32_t PageOf(const ColorLibrary& library, uint32_t n) {
  return library.columns() == 0 || n == 0 ? 1 : int32_t((n - 1) / library.columns() + 1);
}

void ShowPage(ColorManagerState& state, uint32_t n) {
  const ColorLibrary* library = Shown(state);
  if (library == nullptr) return;
  Host().SetDialogItemText(state.paneWindow, KindOf(state.pane).page, std::to_string(PageOf(*library, n)).c_str());
}

// Entry n becomes the current colour and its name the name field's.
void ChooseEntry(ColorManagerState& state, uint32_t n) {
  ColorRecord color{};
  if (!EntryColor(state, n, color)) return;
  HostProcs& host = Host();
  const int16_t list = KindOf(state.pane).list;
  if (state.selectedEntry != 0) host.InvalidateListRow(state.paneWindow, list, int32_t(state.selectedEntry));
  state.selectedEntry = n;
  host.SetDialogItemValue(state.paneWindow, list, double(n));
  host.InvalidateListRow(state.paneWindow, list, int32_t(n));
  state.current = color;
  const std::string name = EntryName(state, n);
  std::strncpy(state.name, name.c_str(), kColorNameLength);
  state.name[kColorNameLength] = '\0';
  if (state.manager != nullptr) host.SetDialogItemText(state.manager, kNameItem, state.name);
  ShowPage(state, n);
  CheckPrintability(state);
}

void ScrollTo(ColorManagerState& state, uint32_t first) {
  Host().SetListTopRow(state.paneWindow, KindOf(state.pane).list, int32_t(first));
}

// A typed page past either end shows the first or the last page.
void OnPageField(ColorManagerState& state) {
  const ColorLibrary* library = Shown(state);
  if (library == nullptr || library->columns() == 0) return;
  const int16_t page = KindOf(state.pane).page;
  char text[11] = {};
  Host().GetDialogItemText(state.paneWindow, page, text, sizeof text);
  if (text[0] == '\0') return;
  const int32_t last = std::max<int32_t>(1, library->rows());
  const int32_t wanted = ReadClampedField(text, 1, last);
  if (std::to_string(wanted) != text) Host().SetDialogItemText(state.paneWindow, page, std::to_string(wanted).c_str());
  ScrollTo(state, uint32_t(library->columns()) * uint32_t(wanted - 1) + 1);
}

void OnFind(ColorManagerState& state) {
  const ColorLibrary* library = Shown(state);
  const LibraryPaneKind kind = KindOf(state.pane);
  ToolString prompt, ok, cancel, title;
  prompt.FromResource(kFindPromptString);
  ok.FromResource(kHostOk);
  cancel.FromResource(kHostCancel);
  title.FromResource(kind.findTitle);
  char typed[256] = {};
  std::strncpy(typed, prompt.Text(), sizeof typed - 1);
  if (Host().AskForText(prompt, ok, cancel, typed, 255, title, 0) != 1) return;
  const uint32_t n = library != nullptr ? library->FindByName(typed, IsToyo(kind) ? "TOYO " : "") : 0;
  if (n == 0) {
    ToolString missing, button;
    missing.FromResource(kHostNotFound);
    button.FromResource(kHostOk);
    Host().ShowAlert(missing, button, "", "");
    return;
  }
  ScrollTo(state, library->FirstOfRow(n));
  ChooseEntry(state, n);
}

// A row: the entry's swatch framed in black, its name beside it.
void DrawRow(const ColorManagerState& state, const ListRowDrawRecord& draw) {
  using namespace platform;
  auto* dc = static_cast<HDC>(draw.target);
  const ColorLibrary* library = Shown(state);
  if (dc == nullptr || library == nullptr || draw.row < 1 || uint32_t(draw.row) > library->count()) return;
  const RECT cell{draw.rect.left, draw.rect.top, draw.rect.right, draw.rect.bottom};
  FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ColorRecord color{};
  library->MakeColor(uint32_t(draw.row), color, true, 65535);
  if (IsToyo(KindOf(state.pane))) color.model = FourCC("toyo");
  RGBColor16 rgb{};
  Host().GetColorRGB(&color, &rgb);
  const RECT swatch{cell.left + 2, cell.top + 1, cell.left + 14, cell.bottom - 1};
  const HBRUSH fill = CreateSolidBrush(RGB(rgb.red >> 8, rgb.green >> 8, rgb.blue >> 8));
  FillRect(dc, &swatch, fill);
  DeleteObject(fill);
  FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT text{cell.left + 17, cell.top, cell.right - 3, cell.bottom};
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  const std::string name(library->Name(uint32_t(draw.row)));
  DrawTextA(dc, name.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (uint32_t(draw.row) == state.selectedEntry) {
    const RECT frame{cell.left + 1, cell.top, cell.right - 2, cell.bottom};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

// A press on a row outside the picker, let go over the document: the
// entry's colour and name are dropped there, as the current swatch's are.
bool DragEntryToDocument(ColorManagerState& state, DialogWindow* pane, const DialogMouseRecord& press) {
  const ColorLibrary* library = Shown(state);
  if (library == nullptr || IsInPickerFrame(state)) return false;
  const int16_t list = KindOf(state.pane).list;
  const int32_t row = Host().GetListTopRow(pane, list) + (press.point.v - press.rect.top) / kRowHeight;
  ColorRecord color{};
  if (row < 1 || uint32_t(row) > library->count() || !EntryColor(state, uint32_t(row), color)) return false;
  Point16 screen{};
  Host().GetMousePoint(&screen);
  if (Host().IsScreenPointOverDocument(screen.h, screen.v, 0x7FFFFFFF) == 0) return false;
  return DropColorOnDocument(state, color, EntryName(state, uint32_t(row)));
}

const PaneEvents kListRowEvents =
    PaneEvents{}
        .On<TM_DIALOG_DRAW_LIST_ROW>(
            [](ColorManagerState& state, DialogWindow* pane, int32_t, const ListRowDrawRecord& row) {
              if (state.paneWindow != pane) return 0;
              DrawRow(state, row);
              return 1;
            })
        .On<TM_DIALOG_LIST_SELECT>([](ColorManagerState& state, DialogWindow* pane, int32_t, const ListRowRecord& row) {
          if (state.paneWindow != pane) return 0;
          if (row.row > 0) ChooseEntry(state, uint32_t(row.row));
          return 1;
        })
        .On<TM_DIALOG_LIST_TOP_ROW>(
            [](ColorManagerState& state, DialogWindow* pane, int32_t, const ListRowRecord& top) {
              // The page field follows the list as it scrolls.
              if (state.paneWindow != pane || top.row < 1) return 0;
              ShowPage(state, uint32_t(top.row));
              return 0;
            });

int32_t ListRowProc(DialogWindow* pane, int32_t item, uint32_t code, void* extra) {
  return DispatchPaneEvent(kListRowEvents, GetColorState(pane), pane, item, code, extra);
}

void ShowLibraryItems(ColorManagerState& state, const LibraryPaneKind& kind) {
  if (IsToyo(kind)) return;
  HostProcs& host = Host();
  for (int16_t item : {kLibraryTintItem, kLibraryTintLabel, kLibraryTintUnit}) {
    kind.tint ? host.ShowDialogItem(state.paneWindow, item) : host.HideDialogItem(state.paneWindow, item);
  }
  kind.spotBox ? host.ShowDialogItem(state.paneWindow, kSpotBoxItem)
               : host.HideDialogItem(state.paneWindow, kSpotBoxItem);
}

void SetUpLibraryItems(DialogWindow* pane, const LibraryPaneKind& kind) {
  HostProcs& host = Host();
  EditItemSetup page{};
  page.itemId = kind.page;
  page.kind = kEditKindNumber;
  page.minimum = page.step = 1 << 16;
  page.maximum = 1 << 16;
  host.InitEditItem(pane, &page);
  host.InitPushButtonItem(pane, kind.find);
  if (!IsToyo(kind)) {
    EditItemSetup tint{};
    tint.itemId = kLibraryTintItem;
    tint.kind = kEditKindNumber;
    tint.step = 1 << 16;
    tint.maximum = 100 << 16;
    host.InitEditItem(pane, &tint);
    host.InitCheckBoxItem(pane, kSpotBoxItem);
  }
  const Rect16 place = [&] {
    Rect16 r{};
    host.GetDialogItemRect(pane, kind.list, &r);
    return r;
  }();
  host.InitDrawnListItem(pane, kind.list, Guarded<&ListRowProc>, 0x400, int16_t(place.right - place.left), kRowHeight,
                         0);
}

}  // namespace

bool IsListedLibraryPane(int32_t pane) {
  return (pane >= kPanePantoneCoated && pane <= kPanePantoneTextile) || (pane >= 20 && pane <= kLastPane);
}

void CloseLibraryPane(ColorManagerState& state) {
  delete state.library;
  state.library = nullptr;
  state.selectedEntry = 0;
}

void RefreshLibraryPane(ColorManagerState& state) {
  if (state.paneWindow == nullptr || !IsListedLibraryPane(state.pane)) return;
  HostProcs& host = Host();
  const LibraryPaneKind kind = KindOf(state.pane);
  if (Shown(state) == nullptr || Shown(state)->id() != kind.library) {
    CloseLibraryPane(state);
    // A library that cannot be loaded leaves the list empty.
    if (std::optional<LoadedLibrary> loaded = LoadedLibrary::Load(kind.library)) {
      state.library = new LoadedLibrary(std::move(*loaded));
    }
    const ColorLibrary* library = Shown(state);
    host.SetListRowCount(state.paneWindow, kind.list, library != nullptr ? int32_t(library->count()) : 0);
    host.SetDialogItemMaxValue(state.paneWindow, kind.page, library != nullptr ? std::max<int>(1, library->rows()) : 1);
    host.SetDialogItemValue(state.paneWindow, kind.list, 0);
  }
  ShowLibraryItems(state, kind);
  const ColorLibrary* library = Shown(state);
  if (library == nullptr) return;
  // The entry that holds the current colour; a colour of none leaves the list as it is.
  const uint32_t n = library->FindByColor(state.current);
  if (n == 0) return;
  if (kind.tint) {
    const int32_t percent = int32_t(state.current.tint / 655.35 + 0.5);
    host.SetDialogItemText(state.paneWindow, kLibraryTintItem, std::to_string(percent).c_str());
  }
  ScrollTo(state, library->FirstOfRow(n));
  ChooseEntry(state, n);
}

namespace {

int32_t OnLibraryChanged(ColorManagerState& state, DialogWindow* pane, int32_t item) {
  const LibraryPaneKind kind = KindOf(state.pane);
  if (state.paneWindow != pane || !IsListedLibraryPane(state.pane)) return 0;
  if (item == kind.page) {
    OnPageField(state);
    return 1;
  }
  if (item == kLibraryTintItem && kind.tint) {
    if (state.selectedEntry != 0) ChooseEntry(state, state.selectedEntry);
    return 1;
  }
  return 0;
}

int32_t PressLibraryItem(ColorManagerState& state, DialogWindow* pane, int32_t item, const DialogMouseRecord& press) {
  if (state.paneWindow != pane || !IsListedLibraryPane(state.pane)) return 0;
  if (item != KindOf(state.pane).list) return 0;
  DragEntryToDocument(state, pane, press);
  return 1;
}

int32_t OnLibraryHit(ColorManagerState& state, DialogWindow* pane, int32_t item) {
  const LibraryPaneKind kind = KindOf(state.pane);
  if (state.paneWindow != pane || !IsListedLibraryPane(state.pane)) return 0;
  if (item == kind.find) {
    OnFind(state);
    return 1;
  }
  if (item == kSpotBoxItem && kind.spotBox) {
    if (state.selectedEntry != 0) ChooseEntry(state, state.selectedEntry);
    return 1;
  }
  return 0;
}

const PaneEvents kLibraryPaneEvents =
    PaneEvents{}
        .On<TM_DIALOG_INIT>([](ColorManagerState& state, DialogWindow* pane, int32_t) {
          // The pane is made for the pane number about to be shown.
          SetUpLibraryItems(pane, KindOf(state.pane));
          return 1;
        })
        .On<TM_DIALOG_CHANGED>(&OnLibraryChanged)
        .On<TM_DIALOG_MOUSE_DOWN>(&PressLibraryItem)
        .On<TM_DIALOG_ITEM_HIT>(&OnLibraryHit);

}  // namespace

int32_t LibraryPaneEvent(ColorManagerState& state, DialogWindow* pane, int32_t item, uint32_t code, void* extra) {
  return DispatchPaneEvent(kLibraryPaneEvents, state, pane, item, code, extra);
}

}  // namespace lm::colors
