// The Type palette window.
#include "type_palette.h"

#include <array>
#include <memory>
#include <string>

#include "box_frame.h"
#include "fontstyler_ids.h"
#include "frame_painter.h"
#include "icon_menu.h"
#include "ink_actions.h"
#include "palette_commands.h"
#include "palette_style_lists.h"
#include "palette_view.h"
#include "palettekit/toolbar_control.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "read_attributes.h"
#include "ruler_editing.h"
#include "sdk/messages.h"
#include "sdk/procs/messages_types.h"
#include "settings_actions.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "shell/not_available.h"
#include "shell/notice_listener.h"
#include "tab_dialog.h"
#include "text_inks.h"
#include "text_ruler.h"
#include "type_changes.h"
#include "type_step_actions.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

struct ToolbarPlace {
  int32_t item;
  int32_t firstCommand;
  int32_t bitmap;
  int32_t imageWidth;
  const char* codes;  // null: a radio pair of two buttons
};
constexpr ToolbarPlace kToolbars[] = {
    {kModeBar, 1111, 2307, 10, nullptr},
    {kJustifyBar, kFirstJustifyButton, 2305, 13, "|oooo|"},
    {kStyleBar, kPlainButton, 2301, 7, "|xxxxxxxxxxxp|"},
    {kColourBar, kFillColourButton, 2303, 19, "|ccc|v"},
    {kTabBar, kTabKindButton, 2322, 11, "vv|"},
};
constexpr uint32_t kListenedCodes[] = {TM_NOTIFY_SELECTION_CHANGED, TM_NOTIFY_ATTRIBUTES_CHANGED};

// The open palette: its window, its toolbars and its listener.
struct TypePalette {
  DialogWindow* window = nullptr;
  std::array<std::unique_ptr<palettekit::ToolbarControl>, std::size(kToolbars)> bars;
  Listener* listener = nullptr;
  // What the controls show since the last refresh.
  PaletteView shown;
  // The ink each colour button shows (fill, background, frame).
  std::array<InkRef, 3> inks{};
  // The style lists in place of the font controls.
  bool styleMode = false;
  // The tab kind menu while it is shown: it draws its own items.
  const IconMenu* openMenu = nullptr;

  palettekit::ToolbarControl* Bar(int32_t item) const {
    for (size_t i = 0; i < bars.size(); ++i)
      if (kToolbars[i].item == item) return bars[i].get();
    return nullptr;
  }
};
TypePalette& Palette() {
  static TypePalette palette;
  return palette;
}

TypeAttributes& WorkingRecord() { return Module().defaults; }
void UpdateTabButton();

std::string ItemText(DialogWindow* window, int32_t item) {
  char text[256] = {};
  Host().GetDialogItemText(window, item, text, sizeof text);
  return text;
}
void SetTextWhenItDiffers(DialogWindow* window, int32_t item, const std::string& text) {
  if (ItemText(window, item) != text) Host().SetDialogItemText(window, item, text.c_str());
}

int32_t PaletteNotice(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code != TM_NOTIFY_SELECTION_CHANGED && code != TM_NOTIFY_ATTRIBUTES_CHANGED) return 0;
  if (Palette().window != nullptr) {
    RefreshTypePalette(Palette().window);
    RefreshRulers(Palette().window, false);
    UpdateTabButton();
  }
  return 0;
}

void BuildToolbars(TypePalette& palette, DialogWindow* window) {
  for (size_t i = 0; i < std::size(kToolbars); ++i) {
    const ToolbarPlace& place = kToolbars[i];
    auto* item = static_cast<platform::HWND>(Host().GetDialogItemWindow(window, place.item));
    if (item == nullptr) continue;
    const platform::HWND dialog = platform::GetParent(item);
    auto bar = std::make_unique<palettekit::ToolbarControl>(place.item, place.firstCommand, place.bitmap,
                                                            place.imageWidth, 12);
    bar->Attach(dialog);
    if (place.codes == nullptr) {
      bar->AddButtons(dialog, 2, 1);
    } else {
      bar->AddButtonsFromCodes(dialog, place.codes, 0);
    }
    if (place.item == kTabBar) {
      // The position button is wide enough for its number.
      bar->SetButtonWidth(kTabPositionButton, 58);
      bar->SetButtonText(kTabPositionButton, " 0.00");
    }
    palette.bars[i] = std::move(bar);
  }
}

void InitFields(DialogWindow* window) {
  HostProcs& host = Host();
  ItemSource font{};
  font.itemId = kFontField;
  host.InitComboItem(window, kFontField, &font);
  ItemSource size{};
  size.itemId = kSizeField;
  size.numeric = 1;
  size.minimum = 1.0;
  size.maximum = 10000.0;
  host.InitComboItem(window, kSizeField, &size);
  // The leading field also shows "auto", so it takes text; the kerning
  // field is a number field whose least value follows the size.
  EditItemSetup leading{};
  leading.itemId = int16_t(kLeadingField);
  leading.kind = kEditKindText;
  host.InitEditItem(window, &leading);
  EditItemSetup kerning{};
  kerning.itemId = int16_t(kKerningField);
  kerning.kind = kEditKindNumber;
  kerning.decimals = 2;
  kerning.minimum = Fixed(-100 * 65536);
  kerning.maximum = Fixed(100 * 65536);
  kerning.step = Fixed(65536 / 2);
  host.InitEditItem(window, &kerning);
}

// A click turns a style button over from what it showed; a mixed button
// stays mixed.
ButtonState StateAfterClick(const PaletteView& shown, int32_t button) {
  const ButtonState before = shown.StyleOf(button);
  return before == kButtonMixed ? kButtonMixed : before == kButtonOn ? kButtonOff : kButtonOn;
}

// The step a style button records, from the record before its change: the
// faces their state, the cases and shifts whether they are turned on; none
// for a mixed face, which applies nothing.
struct RecordedStep {
  uint32_t action = 0;
  double value = 0;
};
RecordedStep StepOfStyleButton(const TypeAttributes& before, int32_t button, ButtonState state) {
  switch (button) {
    case kPlainButton: return {kActionPlain, 0};
    case 1126: return {kActionBold + 6, before.textCase != 2 ? 1.0 : 0.0};
    case 1127: return {kActionBold + 7, before.textCase != 5 ? 1.0 : 0.0};
    case 1128: return {kActionBold + 8, !(before.baselineShift < 0) ? 1.0 : 0.0};
    case 1129: return {kActionSubscript, before.baselineShift <= 0 ? 1.0 : 0.0};
    case kRaiseButton: return {kActionRaise, 0};
    default:
      if (state == kButtonMixed) return {};
      return {kActionBold + uint32_t(button - 1120), double(state)};
  }
}

// A colour button: the host's ink picker under it; a new choice goes to the
// text as one undo step and is recorded, the same ink again changes nothing.
void ChooseTextColour(DialogWindow* window, int32_t button) {
  static constexpr uint32_t kSteps[] = {kActionFillInk, kActionBackgroundInk, kActionFrameInk};
  const size_t index = size_t(button - kFillColourButton);
  palettekit::ToolbarControl* bar = Palette().Bar(kColourBar);
  InkRef& shown = Palette().inks[index];
  platform::RECT rect{};
  if (bar != nullptr) bar->GetButtonRect(rect, button, false);
  InkRef chosen = -1;
  InUndoGroup(
      [&] {
        chosen = Host().ShowInkPicker(window, shown, int16_t(rect.left), int16_t(rect.bottom));
        if (chosen == shown) chosen = -1;
        if (chosen == 0 || chosen == -1) return;
        ApplyTextInk(chosen, TextInk(index + 1));
        shown = chosen;
        if (bar != nullptr) bar->SetButtonValue(button, chosen);
      },
      kStrUndoApplyColor, kStrRedoApplyColor);
  DoTextInkStep(kSteps[index], chosen, kActionContextRecordOnly);
}

// The frame button: a stroke from the host's frame picker under it, given
// to the selected text boxes and recorded.
void ChooseBoxFrame(DialogWindow* window) {
  palettekit::ToolbarControl* bar = Palette().Bar(kColourBar);
  platform::RECT rect{};
  if (bar != nullptr) bar->GetButtonRect(rect, kBoxFrameButton, false);
  const StrokeRef frame = Host().ShowFramePicker(window, 25, 0, int16_t(rect.left), int16_t(rect.bottom));
  ApplyTextBoxFrame(frame);
  DoBoxFrameStep(frame, kActionContextRecordOnly);
}

// The tab kind menu under its button: the kind chosen is the one that
// clicks on the ruler add.
void ChooseTabKind(DialogWindow* window) {
  palettekit::ToolbarControl* bar = Palette().Bar(kTabBar);
  if (bar == nullptr) return;
  platform::RECT rect{};
  bar->GetButtonRect(rect, kTabKindButton, false);
  bar->PressButton(kTabKindButton, true);
  IconMenu menu = MakeTabKindMenu();
  auto* owner = static_cast<platform::HWND>(Host().GetDialogItemWindow(window, kTabBar));
  Palette().openMenu = &menu;
  const int32_t chosen = menu.Show(owner != nullptr ? platform::GetParent(owner) : nullptr, rect.left, rect.bottom);
  Palette().openMenu = nullptr;
  bar->PressButton(kTabKindButton, false);
  if (chosen >= kTabKindCommand && chosen <= kTabKindCommand + kTabComma) {
    SetCurrentTabKind(int16_t(chosen - kTabKindCommand));
    bar->SetButtonImage(kTabKindButton, chosen - kTabKindCommand);
  }
}

// The position of the selected tab stop (or the first) in the document's
// units on its button; " 0.00", disabled, without tab stops.
void UpdateTabButton() {
  palettekit::ToolbarControl* bar = Palette().Bar(kTabBar);
  if (bar == nullptr) return;
  RulerReading reading = ReadCurrentRuler();
  if (!reading.shown) reading = ReadCurrentRuler(true);
  const std::vector<TabStop>& tabs = reading.tabs.tabs;
  char text[32] = " 0.00";
  if (!tabs.empty()) {
    const int32_t index = Module().rulerSelected - kTabMarker - 1;
    const TabStop& tab = tabs[index >= 0 && size_t(index) < tabs.size() ? size_t(index) : 0];
    std::snprintf(text, sizeof text, "%5.2f", FixedToDouble(tab.position) / DocumentUnitLength());
    bar->SetButtonImage(kTabPositionButton, tab.kind);
  }
  bar->SetButtonText(kTabPositionButton, text);
  bar->EnableButton(kTabPositionButton, !tabs.empty());
}

// A click names its button; a value the user set names one too.
int32_t ToolbarHit(DialogWindow* window, int32_t item, const int32_t* command) {
  TypeAttributes& record = WorkingRecord();
  if (item == kParagraphStyleList || item == kCharacterStyleList) {
    PaletteStyleChosen(window, item, record);
    return 1;
  }
  if (Palette().Bar(item) == nullptr) return 0;
  const int32_t button = command != nullptr ? *command : int32_t(Host().GetDialogItemValue(window, item));
  if (item == kModeBar) {
    if (button != kFontModeButton && button != kStyleModeButton) return 1;
    Palette().styleMode = button == kStyleModeButton;
    Palette().Bar(kModeBar)->CheckButton(kFontModeButton, !Palette().styleMode);
    Palette().Bar(kModeBar)->CheckButton(kStyleModeButton, Palette().styleMode);
    ShowPaletteStyleMode(window, Palette().styleMode);
    RefreshTypePalette(window);
    return 1;
  }
  if (item == kStyleBar) {
    if (button < kPlainButton || button > kRaiseButton) return 1;
    const ButtonState state = StateAfterClick(Palette().shown, button);
    const RecordedStep step = StepOfStyleButton(record, button, state);
    if (!ChangeForStyleButton(record, button, state)) return 1;
    const bool applied = SubmitTypeChange(record, true);
    RefreshTypePalette(window);
    if (applied && step.action != 0) DoTypeStep(step.action, step.value, kActionContextRecordOnly);
    return 1;
  }
  if (item == kColourBar && button >= kFillColourButton && button < kBoxFrameButton) {
    ChooseTextColour(window, button);
    return 1;
  }
  if (item == kTabBar) {
    if (button == kTabKindButton) ChooseTabKind(window);
    return 1;
  }
  if (item == kColourBar && button == kBoxFrameButton) {
    ChooseBoxFrame(window);
    return 1;
  }
  if (item == kJustifyBar && button >= kFirstJustifyButton && button < kFirstJustifyButton + 4) {
    // The host hears of the justification as its own command, and records it.
    static constexpr int32_t kJustifyCommands[] = {15, 16, 14, 17};
    record.justification = button - kFirstJustifyButton + 1;
    record.paraChangedA |= kParaAJustify;
    const bool applied = SubmitTypeChange(record, true);
    RefreshTypePalette(window);
    if (applied) Host().NotifyTextCommand(kJustifyCommands[button - kFirstJustifyButton], 0);
    return 1;
  }
  return 1;
}

// Enter, Return or Tab in a field applies it; Escape shows the selection's
// value again.
int32_t FieldKey(DialogWindow* window, int32_t item, const DialogKeyRecord& key) {
  if (item != kSizeField && item != kFontField && item != kLeadingField && item != kKerningField) return 0;
  if (key.key == kKeyEscape) {
    RefreshTypePalette(window);
    return 1;
  }
  if (key.key != kKeyReturn && key.key != kKeyEnter && key.key != kKeyTab) return 0;
  TypeAttributes& record = WorkingRecord();
  const std::string text = ItemText(window, item);
  const double value = Host().StringToDouble(text.c_str());
  bool changed = false;
  switch (item) {
    case kSizeField: changed = ChangeForSizeText(record, text.c_str()); break;
    case kFontField: changed = ChangeForFontText(record, text.c_str()); break;
    case kLeadingField: changed = SetLeading(record, value); break;
    case kKerningField: changed = SetKerning(record, value); break;
    default: break;
  }
  // Each is recorded as a step once it went through: leading and kerning as
  // their own, a font or size as the type settings it changed.
  // The record is read again from the selection as the change is told: the
  // step keeps the change as it was made.
  const TypeAttributes made = record;
  if (changed && SubmitTypeChange(record, true)) {
    if (item == kLeadingField || item == kKerningField) {
      DoTypeStep(item == kLeadingField ? kActionLeading : kActionKerning, value, kActionContextRecordOnly);
    } else {
      DoApplyTypeSettings(made, kActionContextRecordOnly);
    }
  }
  // A refused value gives way to the selection's.
  RefreshTypePalette(window);
  return 1;
}

// Typing in the font field completes the name from the host's fonts.
int32_t FieldChanged(DialogWindow* window, int32_t item) {
  if (item != kFontField) return 0;
  const std::string typed = ItemText(window, kFontField);
  if (typed.empty()) return 1;
  const FontCompletion completion = CompleteFontName(typed.c_str());
  if (!completion.name.empty() && completion.matched == int32_t(typed.size()) && completion.name != typed) {
    Host().SetDialogItemText(window, kFontField, completion.name.c_str());
  }
  return 1;
}

void InitTypePalette(DialogWindow* window) {
  TypePalette& palette = Palette();
  palette.window = window;
  if (auto* divider = static_cast<platform::HWND>(Host().GetDialogItemWindow(window, kPaletteDivider)))
    platform::SetWindowLongPtrA(divider, platform::GWLP_WNDPROC,
                                platform::LONG_PTR(reinterpret_cast<uintptr_t>(&FrameWindowProc)));
  BuildToolbars(palette, window);
  InitFields(window);
  if (palettekit::ToolbarControl* mode = palette.Bar(kModeBar)) mode->CheckButton(kFontModeButton, true);
  palette.styleMode = false;
  ShowPaletteStyleMode(window, false);
  palette.listener = StartNoticeListener(Guarded<&PaletteNotice>, kListenedCodes);
  RefreshTypePalette(window);
  RefreshRulers(window, true);
  UpdateTabButton();
}

void CloseTypePalette() {
  TypePalette& palette = Palette();
  StopNoticeListener(palette.listener, kListenedCodes);
  for (auto& bar : palette.bars) {
    if (bar) bar->DestroyButtons();
    bar.reset();
  }
  palette.window = nullptr;
}

}  // namespace

void RefreshTypePalette(DialogWindow* window) {
  TypePalette& palette = Palette();
  if (window == nullptr) return;
  TypeAttributes& record = WorkingRecord();
  ReadTypeAttributes(record, false);
  palette.shown = ViewOfRecord(record);
  const PaletteView& view = palette.shown;
  if (palettekit::ToolbarControl* justify = palette.Bar(kJustifyBar); justify && view.justifyButton != 0) {
    for (int32_t button = kFirstJustifyButton; button < kFirstJustifyButton + 4; ++button)
      justify->CheckButton(button, button == view.justifyButton);
  }
  SetTextWhenItDiffers(window, kFontField, view.fontName);
  if (view.sizeText) SetTextWhenItDiffers(window, kSizeField, *view.sizeText);
  if (palettekit::ToolbarControl* styles = palette.Bar(kStyleBar)) {
    for (int32_t button = kPlainButton; button <= kRaiseButton; ++button) {
      const ButtonState state = view.StyleOf(button);
      styles->SetIndeterminate(button, state == kButtonMixed);
      styles->CheckButton(button, state == kButtonOn);
    }
  }
  SetTextWhenItDiffers(window, kLeadingField, view.leadingText);
  Host().SetDialogItemMinValue(window, kKerningField, view.kerningMinimum);
  char kerning[64];
  std::snprintf(kerning, sizeof kerning, "%.2f", view.kerning);
  SetTextWhenItDiffers(window, kKerningField, kerning);
  if (palette.styleMode) RefreshPaletteStyleLists(window, record);
}

namespace {

int32_t RulerPress(DialogWindow* window, int32_t item, uint32_t code, const DialogMouseRecord& press) {
  if (item != kRulerItem) return 0;
  RulerMouseDown(window, press.rect, press.point, code == TM_DIALOG_ITEM_DOUBLE_CLICK);
  RefreshTypePalette(window);
  UpdateTabButton();
  return 1;
}

int32_t PaletteWindowMessage(DialogWindow*, int32_t, const WindowMessageRecord& message) {
  const IconMenu* menu = Palette().openMenu;
  if (menu == nullptr || message.lParam == 0) return 0;
  if (message.message == platform::WM_MEASUREITEM)
    return menu->MeasureItem(*reinterpret_cast<platform::MEASUREITEMSTRUCT*>(message.lParam)) ? 1 : 0;
  if (message.message == platform::WM_DRAWITEM)
    return menu->DrawItem(*reinterpret_cast<const platform::DRAWITEMSTRUCT*>(message.lParam)) ? 1 : 0;
  return 0;
}

using PaletteEvents = ContextMessageTable<DialogWindow*, int32_t>;
const PaletteEvents kPaletteEvents =
    PaletteEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* window, int32_t) {
          InitTypePalette(window);
          return 1;
        })
        .On<TM_DIALOG_CLOSING>([] { CloseTypePalette(); })
        // A toolbar click names its button in the event's data; a hit without it reads the bar's value.
        .On<TM_DIALOG_ITEM_HIT, const int32_t>(&ToolbarHit)
        .On<TM_DIALOG_CHANGED>(&FieldChanged)
        .On<TM_DIALOG_KEY_DOWN>(&FieldKey)
        .On<TM_DIALOG_DRAW_ITEM>([](DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
          if (item != kRulerItem) return 0;
          DrawHorizontalRuler(draw.target, draw.rect, 0);
          return 1;
        })
        .On<TM_DIALOG_MOUSE_DOWN>(&RulerPress)
        .On<TM_DIALOG_ITEM_DOUBLE_CLICK>(&RulerPress)
        .On<TM_DIALOG_ADJUST_CURSOR>([](DialogWindow*, int32_t item, const DialogMouseRecord& at) {
          if (item != kRulerItem) return 0;
          return RulerMouseMove(at.rect, at.point) ? 1 : 0;
        })
        .On<TM_DIALOG_WINDOW_MESSAGE>(&PaletteWindowMessage)
        .On<TM_DIALOG_TOOLBAR_DROPDOWN>([](DialogWindow* window, int32_t item, const ToolbarDropDownRecord& press) {
          if (item != kTabBar || press.button != kTabKindButton) return 0;
          ChooseTabKind(window);
          return 1;
        });

}  // namespace

int32_t TypePaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kPaletteEvents.Dispatch(code, extra, 0, window, item);
}

void RefreshPaletteAfterRulerEdit() {
  if (DialogWindow* window = Palette().window) {
    RefreshTypePalette(window);
    UpdateTabButton();
  }
}

DialogWindow* OpenTypeModulePalette(int16_t dialog, lm::DialogProc proc, int32_t stateId) {
  HostProcs& host = Host();
  if (Module().data == nullptr || !host.HasActiveDocument()) return nullptr;
  if (DialogWindow* open = host.FindPalette(kTypeOwner, stateId)) {
    host.BringWindowToFront(open);
    return open;
  }
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = dialog;
  record.dialog.proc = proc;
  record.owner = kTypeOwner;
  record.stateId = stateId;
  return host.OpenPaletteDialog(&record, 0, 0);
}

DialogWindow* OpenTypePalette() {
  return OpenTypeModulePalette(kTypePaletteDialog, Guarded<&TypePaletteProc>, kTypePaletteState);
}

void CreateTypePalette(CreatePaletteRecord& record) {
  record.opened = 0;
  if (DialogWindow* window = OpenTypePalette()) {
    record.window = window;
    record.opened = 1;
  }
}

}  // namespace lm::fontstyler
