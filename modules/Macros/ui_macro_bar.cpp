#include "ui_macro_bar.h"

#include <vector>

#include "macro_palette.h"
#include "macro_paths.h"
#include "macro_sets.h"
#include "macros_ids.h"
#include "old_macro_sets.h"
#include "palette_globals.h"
#include "palettekit/menus.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/grid_relayout.h"
#include "sharing/share_ids.h"
#include "shell/dialog_events.h"
#include "shell/module_globals.h"
#include "unlink_instances.h"
#include "usage_export.h"

namespace lm::macros {
namespace {

struct BarMenuEntry {
  int32_t command;  // 0: a separator
  int32_t text;
};
constexpr BarMenuEntry kDocumentMenu[] = {
    {kBarUnlink, kStrBarUnlink},
    {kBarDelete, kStrBarDelete},
    {0, 0},
    {kBarAppend, kStrBarAppend},
    {kBarLoad, kStrBarLoad},
    {kBarLoadOldSet, kStrBarLoadOldSet},
    {kBarSave, kStrBarSave},
    {kBarToggleCells, kStrBarToggle},
    {kBarClear, kStrBarClear},
    {kBarUnlinkAll, kStrBarUnlinkAll},
    {kBarUnlinkOnCreate, kStrBarUnlinkOnCreate},
    {kBarExportUsage, kStrBarExportUsage},
};
constexpr BarMenuEntry kApplicationMenu[] = {
    {kBarUnlink, kStrBarUnlink},
    {kBarAppDelete, kStrBarDelete},
    {0, 0},
    {kBarAppAppend, kStrBarAppend},
    {kBarAppLoad, kStrBarLoad},
    {kBarAppSave, kStrBarSave},
    {kBarAppToggleCells, kStrBarToggle},
    {kBarAppClear, kStrBarAppClear},
    {kBarUnlinkAll, kStrBarUnlinkAll},
    {kBarUnlinkOnCreate, kStrBarUnlinkOnCreate},
    {kBarExportUsage, kStrBarExportUsage},
};
// The layout of the host's alert with a do-not-ask-again box.
constexpr int32_t kAskAgainAlert = 475;

template <size_t N>
void SetBarMenu(DialogWindow* bar, const BarMenuEntry (&entries)[N]) {
  MenuHandle menu = Host().NewMenu("MacroBar", 0, 0);
  if (menu == nullptr) return;
  for (const BarMenuEntry& entry : entries) {
    palettekit::AddPopupItem(menu, entry.command == 0 ? "-" : Text(entry.text).Text(),
                             entry.command == 0 ? 0 : kMacrosOwner, entry.command, nullptr);
  }
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kBarMenuItem;
  Host().InitPopupItem(bar, kBarMenuItem, &source);
}

// Unlink applies to exactly one selected object that is an instance.
void GreyUnlinkUnlessOneInstance(MenuHandle menu) {
  HostProcs& host = Host();
  const bool one =
      host.CountMemberObjects(kSelectionObject) == 1 && IsMacroObject(host.GetMemberObject(kSelectionObject, 0));
  int32_t position = 0;
  if (MenuHandle unlink = palettekit::FindMenuItemByCommand(menu, kBarUnlink, &position))
    host.SetMenuItemEnabled(unlink, one ? 1 : 0);
}

// A guarded command goes on when its do-not-ask byte is set, or when the
// user chose Continue (and perhaps not to be asked again).
bool Confirmed(int32_t message, uint8_t& skip) {
  if (skip != 0) return true;
  int16_t doNotAsk = 0;
  const int16_t answer = Host().ShowButtonAlert(Text(message), Text(kStrContinue), Text(kStrCancel), ToolString(""),
                                                kAskAgainAlert, &doNotAsk);
  skip = uint8_t(doNotAsk & 0xFF);
  return answer == 1;
}

void ReportLoadError(int16_t status, bool document) {
  if (status == 0 || status == kMacroSetCancelled) return;
  const ToolString detail = document && status == kNotAMacroSet ? Text(kStrNotAMacroSet) : ToolString();
  Host().ShowErrorAlert(status, Text(kStrLoadMacros), detail);
}

void ReportSaveError(int16_t status) {
  if (status != 0 && status != 1) Host().ShowErrorAlert(status, Text(kStrSaveMacros), ToolString());
}

void RefreshDocumentSet() {
  ForgetPickedMacro();
  RebuildDocumentSet();
}

void ShowDocumentList(PaletteGlobals& globals) {
  RebuildDocumentSet();
  if (globals.documentPage != nullptr) ShowSetInGrid(globals.documentPage);
}

void ShowApplicationList(PaletteGlobals& globals) {
  LoadApplicationMacroSet();
  if (globals.applicationPage != nullptr) ShowSetInGrid(globals.applicationPage);
}

// A macro of the document's set kept while a load replaces the set.
struct KeptMacro {
  MacroRecord record;
  std::vector<uint8_t> picture;
};
std::vector<KeptMacro> KeepDocumentSet() {
  HostProcs& host = Host();
  std::vector<KeptMacro> kept;
  MacroEntry entry{};
  for (int32_t i = 1; i <= host.CountMacros(); ++i) {
    if (host.GetMacroEntry(i, &entry) != 0) continue;
    const MacroRecord* record = host.GetMacroRecord(entry);
    const auto* picture = static_cast<const uint8_t*>(host.GetMacroPicture(entry));
    if (record == nullptr || picture == nullptr) continue;
    kept.push_back({*record, std::vector<uint8_t>(picture, picture + host.GetMacroPictureSize(entry))});
  }
  return kept;
}

// Load Macro Set...: the document's set replaced by a file's; a load that
// fails gives the set back as it was (its instances stay unlinked).
void LoadDocumentSet(PaletteGlobals& globals) {
  if (!Confirmed(kStrWarnLoadDocument, globals.confirmations.skipLoadWarning)) return;
  HostProcs& host = Host();
  const std::vector<KeptMacro> kept = KeepDocumentSet();
  if (ReleaseAllDocumentMacros() != 0) return;
  const int16_t status = host.AppendMacroSet();
  if (status != 0) {
    for (const KeptMacro& macro : kept)
      host.AddMacro(&macro.record, macro.picture.data(), uint32_t(macro.picture.size()));
    ReportLoadError(status, true);
  }
  ShowDocumentList(globals);
}

void ToggleCellSize(PanelWindow page) {
  PaletteGlobals* globals = ModuleGlobals();
  PanelWindow grid = PageGrid(page);
  if (globals == nullptr || grid == nullptr) return;
  globals->options.largeCells = globals->options.largeCells != 0 ? 0 : 1;
  const int32_t cell = globals->options.largeCells != 0 ? kLargeCell : kSmallCell;
  platform::RECT area{};
  platform::GetClientRect(grid, &area);
  const PageGrowth growth = CellToggleGrowth(area.right - area.left, area.bottom - area.top, cell);
  if (growth.width != 0 || growth.height != 0) {
    // The palette grows around the page, which follows it.
    PanelWindow frame = globals->macroPalette;
    platform::RECT outer{};
    platform::GetWindowRect(frame, &outer);
    platform::MoveWindow(frame, outer.left, outer.top, outer.right - outer.left + growth.width,
                         outer.bottom - outer.top + growth.height, 1);
  }
  // The grids take the new cells and stay scrolled where they were.
  for (PanelWindow shown : {globals->documentPage, globals->applicationPage}) {
    PanelWindow shownGrid = shown != nullptr ? PageGrid(shown) : nullptr;
    if (shownGrid == nullptr) continue;
    const intptr_t top = platform::SendMessageA(shownGrid, GM_GRID_TOP_ROW, 0, 0);
    ShowSetInGrid(shown);
    if (top != 0) platform::SendMessageA(shownGrid, GM_GRID_SET_TOP_ROW, platform::WPARAM(top), 0);
  }
}

}  // namespace

void ShowPickedMacroName() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || globals->macroBar == nullptr) return;
  char name[kMacroNameSize + 1] = " ";
  if (!IsNoEntry(globals->pickedMacro)) {
    char found[kMacroNameSize + 1] = {};
    const int32_t status = globals->currentSet == kDocumentSet ? Host().GetMacroName(globals->pickedMacro, found)
                                                               : Host().GetAppMacroName(globals->pickedMacro, found);
    if (status == 0) CopyFixedName(name, sizeof name, found);
  }
  Host().SetDialogItemText(globals->macroBar, kBarNameItem, name);
}

namespace {

int32_t BarKeyDown(DialogWindow* bar, int32_t, const DialogKeyRecord& key) {
  if (key.key != kSearchKeyFirst) return 0;
  PaletteGlobals* globals = ModuleGlobals();
  char text[256] = {};
  Host().GetDialogItemText(bar, kBarNameItem, text, sizeof text);
  if (text[0] != '\0' && globals != nullptr) {
    PanelWindow page = globals->currentSet == kDocumentSet ? globals->documentPage : globals->applicationPage;
    if (page != nullptr) platform::SendMessageA(page, platform::WM_COMMAND, kFindByNameCommand, 0);
  }
  return 1;
}

// Whenever the bar's window is drawn it covers what is to be drawn again
// with the face of the palettes, and its items draw over that.
int32_t PaintBar(DialogWindow*, int32_t item, const WindowMessageRecord& message) {
  if (item != 0 || message.message != platform::WM_PAINT || message.wParam == 0 || message.lParam == 0) return 0;
  auto* dc = reinterpret_cast<platform::HDC>(message.wParam);
  const auto& update = *reinterpret_cast<const platform::RECT*>(message.lParam);
  const platform::HGDIOBJ brush = platform::SelectObject(dc, platform::GetSysColorBrush(platform::COLOR_BTNFACE));
  const platform::HGDIOBJ pen = platform::SelectObject(dc, platform::GetStockObject(platform::NULL_PEN));
  platform::Rectangle(dc, update.left, update.top, update.right, update.bottom);
  platform::SelectObject(dc, pen);
  platform::SelectObject(dc, brush);
  return 1;
}

const DialogEvents kBarEvents =
    DialogEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* bar, int32_t) {
          SetBarMenu(bar, kDocumentMenu);
          EditItemSetup text{};
          text.kind = 1;
          text.itemId = int16_t(kBarNameItem);
          Host().InitEditItem(bar, &text);
          PaletteGlobals* globals = ModuleGlobals();
          if (globals != nullptr && globals->barCollapsed != 0) {
            Host().DisableDialogItem(bar, kBarNameItem);
          }
          return 1;
        })
        .On<TM_DIALOG_POPUP_OPENING>([](DialogWindow*, int32_t item, const PaletteMenuRecord& record) {
          if (item == kBarMenuItem) GreyUnlinkUnlessOneInstance(record.menu);
          return 1;
        })
        .On<TM_DIALOG_POPUP_COMMAND>([](DialogWindow*, int32_t item, const PaletteMenuCommandRecord& chosen) {
          if (item == kBarMenuItem) RunBarCommand(chosen.command);
          return 1;
        })
        .On<TM_DIALOG_KEY_DOWN>(&BarKeyDown)
        .On<TM_DIALOG_WINDOW_MESSAGE>(&PaintBar)
        .On<TM_DIALOG_CLOSING>([](DialogWindow*, int32_t) {
          if (PaletteGlobals* globals = ModuleGlobals()) globals->macroBar = nullptr;
          return 1;
        });

int32_t MacroBarProc(DialogWindow* bar, int32_t item, uint32_t code, void* data) {
  return kBarEvents.Dispatch(code, data, 0, bar, item);
}

}  // namespace

PageGrowth CellToggleGrowth(int32_t w, int32_t h, int32_t cell) {
  const int32_t heightRest = h > cell ? h % cell : h;
  const int32_t widthRest = w > cell ? w % cell : int16_t(cell - w);
  PageGrowth growth{};
  if (heightRest > 6) growth.height = cell - heightRest + 2;
  if (widthRest > 15) growth.width = cell - widthRest + 12;
  return growth;
}

void OpenMacroBar() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  if (globals->macroBar != nullptr) {
    Host().BringWindowToFront(globals->macroBar);
    return;
  }
  globals->macroBar =
      OpenModulePalette(kMacroBarDialog, &MacroBarProc, kStrMacrosTitle, kBarWindowStateId, -4000, -4000);
}

void CloseMacroBar() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || globals->macroBar == nullptr) return;
  DialogWindow* bar = globals->macroBar;
  globals->macroBar = nullptr;
  Host().ClosePalette(bar);
}

void ShowBarMenuOf(uint8_t set) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || globals->macroBar == nullptr) return;
  if (set == kApplicationSet) {
    SetBarMenu(globals->macroBar, kApplicationMenu);
  } else {
    SetBarMenu(globals->macroBar, kDocumentMenu);
    // The Document page asks the bar to show its menu button for the set in view.
    if (globals->currentSet == kDocumentSet) {
      Host().ShowDialogItem(globals->macroBar, kBarMenuItem);
    } else {
      Host().HideDialogItem(globals->macroBar, kBarMenuItem);
    }
  }
}

void RunBarCommand(int32_t command) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  HostProcs& host = Host();
  switch (command) {
    case kBarUnlink: UnlinkSelectedMacroObject(); break;
    case kBarDelete:
    case kBarAppDelete: {
      if (IsNoEntry(globals->pickedMacro)) break;
      const MacroEntry picked = globals->pickedMacro;
      const uint8_t deleted = command == kBarDelete ? DeleteDocumentMacro(picked) : DeleteAppMacro(picked);
      if (deleted != 0) RefreshDocumentSet();
      break;
    }
    case kBarAppend: {
      const int16_t status = host.AppendMacroSet();
      status == 0 ? ShowDocumentList(*globals) : ReportLoadError(status, true);
      break;
    }
    case kBarSave: ReportSaveError(host.SaveMacroSet()); break;
    case kBarToggleCellsToo:
    case kBarToggleCells: ToggleCellSize(globals->documentPage); break;
    case kBarExportUsage: ExportMacroUsage(); break;
    case kBarClear:
      if (ClearDocumentSet() == 0) RefreshDocumentSet();
      break;
    case kBarLoad: LoadDocumentSet(*globals); break;
    case kBarLoadOldSet: {
      // The set's macros join the document's; a file that cannot be read or
      // converted has already been reported.
      const int16_t status = LoadOldMacroSet();
      if (status == 0) ShowDocumentList(*globals);
      break;
    }
    case kBarUnlinkAll:
      if (!Confirmed(kStrWarnUnlinkAll, globals->confirmations.skipUnlinkAllWarning)) break;
      UnlinkAllMacroObjects();
      RefreshDocumentSet();
      break;
    case kBarUnlinkOnCreate: SetUnlinkOnCreateForAll(); break;
    case kBarAppAppend: {
      const int16_t status = host.AppendAppMacroSet();
      status == 0 ? ShowApplicationList(*globals) : ReportLoadError(status, false);
      break;
    }
    case kBarAppSave: ReportSaveError(host.SaveAppMacroSet()); break;
    case kBarAppToggleCells: ToggleCellSize(globals->applicationPage); break;
    case kBarAppClear:
      ClearAppSet();
      RefreshDocumentSet();
      break;
    case kBarAppLoad:
      if (!Confirmed(kStrWarnLoadApplication, globals->confirmations.skipLoadWarning)) break;
      ClearAppSet();
      if (host.AppendAppMacroSet() == 0) ShowApplicationList(*globals);
      break;
    default: break;
  }
}

}  // namespace lm::macros
