// Dialog 1000: its procedure, the pane switch and the menus.
#include "color_manager_dialog.h"

#include <cstring>
#include <string>

#include "bars_pane.h"
#include "color_listeners.h"
#include "color_model_menu.h"
#include "color_panes.h"
#include "color_startup.h"
#include "color_swatches.h"
#include "color_toolbar.h"
#include "library_pane.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "selection_color.h"
#include "shell/command_item.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "swatch_pane.h"
#include "tints_pane.h"
#include "wheel_pane.h"

namespace lm::colors {
namespace {

constexpr int32_t kStateId = 1;
constexpr int32_t kToolWindowPalette = 0x10000;

bool OneOf(int32_t pane, std::initializer_list<int32_t> panes) {
  for (int32_t p : panes) {
    if (p == pane) return true;
  }
  return false;
}

bool IsLibraryPane(int32_t pane) {
  return (pane >= kPanePantoneCoated && pane <= kPanePantoneTextile) || pane == kPaneTrumatch ||
         (pane >= 20 && pane <= kLastPane);
}

// The pane dialog of a pane number; 0 for none.
int16_t PaneDialogOf(int32_t pane) {
  switch (pane) {
    case kPaneCmykBars:
    case kPaneRgbBars:
    case kPaneHslBars: return 1002;
    case kPaneCmykSwatch: return 1004;
    case kPaneCmykTints:
    case kPaneRgbTints:
    case kPaneGrayscale: return 1001;
    case kPaneHslWheel: return 1003;
    default:
      if (pane >= kPanePantoneCoated && pane <= kPanePantoneTextile) return 1006;
      if (pane >= 20 && pane <= kLastPane) return 1009;
      return 0;
  }
}

// A pane hands its OK, Cancel and Apply buttons to the dialog around it.
int32_t PaneDialogProc(DialogWindow* pane, int32_t item, uint32_t code, void*) {
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  ColorManagerState& state = GetColorState(pane);
  switch (item) {
    case kPaneApplyItem: ApplyCurrentColor(state); return 1;
    // The picker closes; typing goes back to the document's text on OK only.
    case kPaneOkItem:
      FinishPicker(state, true);
      Host().SetTextEntryFocus(1);
      return 1;
    case kPaneCancelItem:
      FinishPicker(state, false);
      Host().SetTextEntryFocus(0);
      return 1;
    default: return 0;
  }
}

// The bars pane has events of its own; the buttons it leaves are the common ones.
int32_t BarsPaneProc(DialogWindow* pane, int32_t item, uint32_t code, void* extra) {
  const int32_t handled = BarsPaneEvent(GetColorState(pane), pane, item, code, extra);
  return handled != 0 ? handled : PaneDialogProc(pane, item, code, extra);
}

int32_t LibraryPaneProc(DialogWindow* pane, int32_t item, uint32_t code, void* extra) {
  const int32_t handled = LibraryPaneEvent(GetColorState(pane), pane, item, code, extra);
  return handled != 0 ? handled : PaneDialogProc(pane, item, code, extra);
}

int32_t TintsPaneProc(DialogWindow* pane, int32_t item, uint32_t code, void* extra) {
  const int32_t handled = TintsPaneEvent(GetColorState(pane), pane, item, code, extra);
  return handled != 0 ? handled : PaneDialogProc(pane, item, code, extra);
}

int32_t WheelPaneProc(DialogWindow* pane, int32_t item, uint32_t code, void* extra) {
  const int32_t handled = WheelPaneEvent(GetColorState(pane), pane, item, code, extra);
  return handled != 0 ? handled : PaneDialogProc(pane, item, code, extra);
}

int32_t SwatchPaneProc(DialogWindow* pane, int32_t item, uint32_t code, void* extra) {
  const int32_t handled = SwatchPaneEvent(GetColorState(pane), pane, item, code, extra);
  return handled != 0 ? handled : PaneDialogProc(pane, item, code, extra);
}

DialogProc PaneProcOf(int16_t dialogId) {
  switch (dialogId) {
    case kSwatchPaneDialog: return Guarded<&SwatchPaneProc>;
    case kWheelPaneDialog: return Guarded<&WheelPaneProc>;
    case kTintsPaneDialog: return Guarded<&TintsPaneProc>;
    case kBarsPaneDialog: return Guarded<&BarsPaneProc>;
    case kPantonePaneDialog:
    case kToyoPaneDialog: return Guarded<&LibraryPaneProc>;
    default: return Guarded<&PaneDialogProc>;
  }
}

constexpr int16_t kFirstPaneDialog = 1001;

// The pane dialog shown, made the first time it is asked for; the one it
// replaces is hidden and kept for the next time.
void ShowPaneDialog(ColorManagerState& state, int16_t dialogId) {
  HostProcs& host = Host();
  if (state.paneWindow != nullptr) host.HideDialogItem(state.paneWindow, 0);
  DialogWindow*& kept = state.paneDialogs[dialogId - kFirstPaneDialog];
  if (kept == nullptr) {
    DialogRecord record{};
    record.instance = ModuleInstance;
    record.id = dialogId;
    record.proc = PaneProcOf(dialogId);
    record.data = &state;
    kept = host.CreateChildDialog(state.manager, &record);
  } else {
    host.ShowDialogItem(kept, 0);
  }
  state.paneWindow = kept;
}

void SetPaneTitle(ColorManagerState& state) {
  ToolString title;
  title.FromResource(kPaneTitleStrings + state.pane);
  Host().SetDialogItemText(state.manager, kTitleItem, title.Text());
}

// OK and Cancel belong to the picker; the palette has Apply alone.
void ShowPaneButtons(ColorManagerState& state) {
  if (state.paneWindow == nullptr) return;
  for (int16_t item : {kPaneOkItem, kPaneCancelItem}) {
    IsInPickerFrame(state) ? Host().ShowDialogItem(state.paneWindow, item)
                           : Host().HideDialogItem(state.paneWindow, item);
  }
}

}  // namespace

void ClearNameAndSpot(ColorManagerState& state, int32_t pane) {
  state.name[0] = '\0';
  Host().SetDialogItemText(state.manager, kNameItem, "");
  if (state.paneWindow != nullptr && OneOf(pane, {0, 1, 4, 7, 8})) {
    Host().SetDialogItemValue(state.paneWindow, kSpotBoxItem, 0);
  }
}

namespace {

void InitColorManager(ColorManagerState& state, DialogWindow* window) {
  HostProcs& host = Host();
  state.manager = window;
  state.opened = true;
  state.paneWindow = nullptr;
  for (DialogWindow*& pane : state.paneDialogs) pane = nullptr;
  state.shownPane = -1;
  if (!IsInPickerFrame(state)) {
    const int32_t target = host.GetInkPaletteTarget(0);
    if (target == kInkTargetPen && host.GetCurrentPenKind() == kInkSolid) {
      if (const void* pen = host.GetCurrentPenColor()) std::memcpy(&state.current, pen, sizeof state.current);
    } else if (target == kInkTargetFill && host.GetCurrentFillKind() == kInkSolid) {
      if (const void* fill = host.GetCurrentFillColor()) std::memcpy(&state.current, fill, sizeof state.current);
    }
  }
  state.starting = state.tintBase = state.current;
  // The toolbar control finds its bar among the children of the dialog's window.
  if (auto* bar = static_cast<platform::HWND>(host.GetDialogItemWindow(window, kToolbarItem))) {
    state.toolbar = CreateColorToolbar(platform::GetParent(bar)).release();
  }
  AttachPaintedItems(state);
  EditItemSetup name{};
  name.itemId = kNameItem;
  name.kind = kEditKindText;
  host.InitEditItem(window, &name);
  if (IsInPickerFrame(state)) {
    host.HideDialogItem(window, kConvertToggleItem);
    const ColorPickerRequest& request = *state.pickerRequest;
    const ColorRecord color = request.color;
    const std::string given(request.name, strnlen(request.name, kColorNameLength));
    if (ChoosePaneForColor(color, state.pane) == kPaneGrayscale) {
      SwitchPane(state, kPaneGrayscale);
    } else {
      ShowColor(state, color, given);
    }
  } else {
    SwitchPane(state, state.pane);
    PickUpSelectionColor();
  }
  CheckPrintability(state);
}

// An entry the user chose in the ink palette, when it is a solid colour.
void TakePaletteInk(ColorManagerState& state, InkRef entry) {
  HostProcs& host = Host();
  if (entry == 0 || host.GetPaletteInkKind(entry) != kInkSolid) return;
  const void* color = host.GetPaletteInkColor(entry);
  if (color == nullptr || host.GetPaletteInkDataSize(entry) < sizeof state.current) return;
  std::memcpy(&state.current, color, sizeof state.current);
  if (state.convert != 0) ConvertToPaneModel(state, state.current);
  state.starting = state.current;
  char name[256] = {};
  host.GetPaletteInkName(entry, name, sizeof name);
  const ColorRecord chosen = state.current;
  ShowColor(state, chosen, name[0] != '\0' ? std::string(name) : DescribeColor(ModuleColorState().current));
}

void CloseColorManager(ColorManagerState& state) {
  DetachPaintedItems(state);
  if (auto* toolbar = static_cast<palettekit::ToolbarControl*>(state.toolbar)) {
    DestroyColorToolbar(*toolbar);
    delete toolbar;
  }
  state.toolbar = nullptr;
  if (!IsInPickerFrame(state)) {
    StopColorListener(state);
    SaveColorPrefs();
    Host().NotifyToolWindowClosed(kColorManagerCode, kStateId, kToolWindowPalette);
  }
  // The pane dialogs go with the window.
  CloseLibraryPane(state);
  state.manager = nullptr;
  state.paneWindow = nullptr;
  for (DialogWindow*& pane : state.paneDialogs) pane = nullptr;
  state.shownPane = -1;
}

}  // namespace

ColorManagerState& GetColorState(DialogWindow* window) {
  if (window != nullptr) {
    if (auto* state = static_cast<ColorManagerState*>(Host().GetDialogUserData(window))) return *state;
  }
  return ModuleColorState();
}

namespace {

int32_t ColorManagerItemHit(DialogWindow* window, int32_t item, ColorManagerState& state, const int32_t* pressed) {
  if (item == kToolbarItem) {
    // A click names its button (an int32_t in the event's data); a value the
    // user set names a button or a model menu's command.
    const int32_t command = pressed != nullptr ? *pressed : int32_t(Host().GetDialogItemValue(window, kToolbarItem));
    OnColorManagerCommand(state, command);
    return 1;
  }
  if (item == kConvertToggleItem) {
    state.convert = state.convert != 0 ? 0 : 1;
    Host().InvalidateDialogItem(window, kConvertToggleItem);
    return 1;
  }
  if (item == kStartingSwatchItem) {
    state.current = state.starting;
    Host().InvalidateDialogItem(window, kCurrentSwatchItem);
    CheckPrintability(state);
    return 1;
  }
  if (item == kCorrectedSwatchItem) {
    TakeCorrectedColor(state);
    return 1;
  }
  if (item == kCurrentSwatchItem && !IsInPickerFrame(state)) {
    Rect16 rect{};
    Host().GetDialogItemRect(window, kCurrentSwatchItem, &rect);
    DragColorToDocument(state, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return 1;
  }
  return 0;
}

using ColorManagerEvents = ContextMessageTable<DialogWindow*, int32_t, ColorManagerState&>;
const ColorManagerEvents kColorManagerEvents =
    ColorManagerEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* window, int32_t, ColorManagerState& state) {
          if (!IsInPickerFrame(state)) {
            StartColorListener(state);
            Host().NotifyToolWindowOpened(kColorManagerCode, kStateId, kToolWindowPalette);
          }
          InitColorManager(state, window);
          return 1;
        })
        .On<TM_DIALOG_INK_CHOICE>([](DialogWindow*, int32_t, ColorManagerState& state, const InkRef& ink) {
          TakePaletteInk(state, ink);
          return 1;
        })
        .On<TM_DIALOG_TOOLBAR_DROPDOWN>(
            [](DialogWindow*, int32_t item, ColorManagerState& state, const ToolbarDropDownRecord& record) {
              if (item == kToolbarItem) ShowModelMenu(state, record.button);
              return 1;
            })
        .On<TM_DIALOG_CLOSING>([](DialogWindow*, int32_t, ColorManagerState& state) {
          CloseColorManager(state);
          return 0;
        })
        .On<TM_DIALOG_ITEM_HIT, const int32_t>(&ColorManagerItemHit)
        .On<TM_DIALOG_CHANGED>([](DialogWindow* window, int32_t item, ColorManagerState& state) {
          if (item != kNameItem) return 0;
          Host().GetDialogItemText(window, kNameItem, state.name, sizeof state.name);
          return 1;
        });

}  // namespace

int32_t ColorManagerDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kColorManagerEvents.Dispatch(code, extra, 0, window, item, GetColorState(window));
}

bool SwitchPane(ColorManagerState& state, int32_t pane) {
  HostProcs& host = Host();
  const int32_t shown = ShownPaneFor(pane);
  if (state.manager != nullptr) {
    if (IsLibraryPane(shown)) {
      host.DisableDialogItem(state.manager, kNameItem);
    } else {
      host.EnableDialogItem(state.manager, kNameItem);
    }
    ClearNameAndSpot(state, shown);
  }
  if (state.manager != nullptr && IsPane(ShownPaneFor(pane)) && ShownPaneFor(pane) != state.pane) {
    LeaveTintsPane(state);
  }
  if (!SelectPane(state, pane)) return false;
  if (state.manager == nullptr) return true;
  bool made = false;
  if (state.paneWindow == nullptr || state.shownPane != state.pane) {
    ShowPaneDialog(state, PaneDialogOf(state.pane));
    made = state.paneWindow != nullptr;
  }
  state.shownPane = state.pane;
  RefreshBarsPane(state);
  RefreshLibraryPane(state);
  RefreshTintsPane(state);
  RefreshWheelPane(state);
  RefreshSwatchPane(state);
  SetPaneTitle(state);
  ShowPaneButtons(state);
  CheckPrintability(state);
  return made;
}

void OnColorManagerCommand(ColorManagerState& state, int32_t command) {
  switch (command) {
    case kModelButtons[0]: SwitchPane(state, kPaneCmykBars); return;
    case kModelButtons[1]: SwitchPane(state, kPaneRgbBars); return;
    case kModelButtons[2]: SwitchPane(state, kPaneHslWheel); return;
    case kModelButtons[3]: SwitchPane(state, kPanePantoneCoated); return;
    default: break;
  }
  if (command < kPaneTitleStrings || command > kPaneTitleStrings + kLastPane) return;
  // The menus' separators carry numbers of their own; they choose nothing.
  const int32_t pane = command - kPaneTitleStrings;
  if (OneOf(pane, {3, 6, 9, 11, 17, 19})) return;
  SwitchPane(state, pane);
}

void ShowNameAndSpot(ColorManagerState& state) {
  if (state.manager == nullptr) return;
  Host().SetDialogItemText(state.manager, kNameItem, state.name);
  const int32_t pane = state.pane;
  const bool hasBox = OneOf(pane, {0, 1, 2, 4, 5, 7, 8, 14, 15, 18}) || (pane >= 20 && pane <= kLastPane);
  if (state.paneWindow != nullptr && hasBox) {
    Host().SetDialogItemValue(state.paneWindow, kSpotBoxItem, (state.current.flags & kSpotColorFlag) != 0 ? 1 : 0);
  }
}

void DescribePanelDialog(PanelDialogRecord& record) {
  record.dialogProc = reinterpret_cast<void*>(Guarded<&ColorManagerDialogProc>);
  record.dialogId = kManagerDialog;
  record.instance = ModuleInstance;
}

DialogWindow* OpenColorManager() {
  HostProcs& host = Host();
  if (DialogWindow* open = host.FindPalette(kColorManagerCode, kStateId)) {
    host.BringWindowToFront(open);
    return open;
  }
  PanelDialogRecord panel{};
  DescribePanelDialog(panel);
  PaletteRecord record{};
  record.dialog.instance = panel.instance;
  record.dialog.id = panel.dialogId;
  record.dialog.proc = reinterpret_cast<DialogProc>(panel.dialogProc);
  record.owner = kColorManagerCode;
  record.stateId = kStateId;
  return host.OpenPaletteDialog(&record, 600, 40);
}

void CloseColorManagerWindow() {
  if (DialogWindow* open = Host().FindPalette(kColorManagerCode, kStateId)) Host().ClosePalette(open);
}

void AddColorManagerMenuItem() {
  ToolString text;
  text.FromResource(kManagerMenuString);
  AddModuleCommandToHostMenu(kPalettesMenu, text.Text(), kColorManagerCode, kManagerMenuCommand, kManagerMenuCommand);
}

}  // namespace lm::colors
