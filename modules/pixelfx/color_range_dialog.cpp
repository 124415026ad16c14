// Color Range's dialog: opening, the rule and Selection Preview pop-ups,
// the fuzziness slider and field, the Selection / Image switch, Load...
// and Save..., and the mask pass advanced one tile per idle event.
#include "color_range_dialog.h"

#include <algorithm>
#include <cmath>

#include "color_range_menus.h"
#include "color_range_view.h"
#include "filter_dialog.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/tool_string.h"
#include "settings_file.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kColorRangeDialog = 5263;
constexpr int32_t kColorRangeTitleText = 18121;
constexpr int32_t kColorRangeSaveFailedText = 18006;
constexpr int32_t kColorRangeLoadFailedText = 18007;
constexpr int32_t kColorRangeFilterText = 18037;
constexpr int32_t kColorRangeLoadTitleText = 18094;
constexpr int32_t kColorRangeSaveTitleText = 18095;
constexpr SliderField kFuzzinessItems{kColorRangeSlider, kColorRangeField, 0, kMaxFuzziness};

// The mask channel's display colour and opacity for each preview mode.
struct MaskOverlay {
  bool set;
  uint8_t red, green, blue, opacity;
};
constexpr MaskOverlay kMaskOverlays[5] = {
    {false, 0, 0, 0, 0}, {false, 0, 0, 0, 0}, {true, 0, 0, 0, 255}, {true, 255, 255, 255, 255}, {true, 255, 0, 0, 128}};

const MenuTemplate* ColorRangeMenuOf(int32_t id) {
  for (const MenuTemplate& menu : kColorRangeMenus) {
    if (menu.id == id) return &menu;
  }
  return nullptr;
}

void RedrawColorRangeItem(DialogWindow* window, int32_t item) {
  Host().InvalidateDialogItem(window, item);
  Host().UpdateDialogItem(window, item);
}

// The fuzziness and Save... serve Sampled Colors only.
void ShowSamplingControls(DialogWindow* window, const ColorRangeState& state) {
  for (const int32_t item : {kColorRangeField, kColorRangeSlider, kColorRangeSave})
    state.samplingOff == 0 ? Host().EnableDialogItem(window, item) : Host().DisableDialogItem(window, item);
}

// The rule chosen: the preview mask again and the pass from its start.
void ChooseColorRangeRule(DialogWindow* window, ColorRangeState& state, int16_t select) {
  if (select == 0) return;
  state.selectMode = select;
  state.samplingOff = select == kSelectSampled ? 0 : 1;
  ShowSamplingControls(window, state);
  ComputePreviewMask(state);
  RedrawColorRangeItem(window, kColorRangeStrip);
  RedrawColorRangeItem(window, kColorRangePreview);
  RestartMaskPass(state);
}

void FuzzinessChanged(DialogWindow* window, ColorRangeState& state, int32_t item) {
  const double setting = SliderFieldChanged(window, kFuzzinessItems, item);
  state.fuzziness = int16_t(std::clamp(int32_t(std::trunc(setting)), 0, int32_t(kMaxFuzziness)));
  ComputePreviewMask(state);
  if (state.showImage != 1) RedrawColorRangeItem(window, kColorRangePreview);
}

void ShowImageOrMask(DialogWindow* window, ColorRangeState& state, int16_t showImage) {
  state.showImage = showImage;
  Host().SetDialogItemValue(window, kColorRangeShowImage, showImage == 1 ? 1 : 0);
  Host().SetDialogItemValue(window, kColorRangeShowMask, showImage == 1 ? 0 : 1);
  Host().InvalidateDialogItem(window, kColorRangePreview);
}

void SaveColorRangeFile(const ColorRangeState& state) {
  SettingsFileRequest save(kColorRangeFilterText, kColorRangeSaveTitleText, ".AXT", FourCC("8BXT"));
  FileSpec chosen = 0;
  if (Services().fileSystem->SaveFileDialog(&save.request, &chosen) != 0) return;
  ColorRangeFile file;
  std::copy(std::begin(state.ranges), std::end(state.ranges), file.ranges);
  file.fuzziness = state.fuzziness;
  if (const int16_t status = WriteColorRangeFile(chosen, file, state.imageMode); status != 0)
    Host().ShowErrorAlert(status, ToolString().FromResource(kColorRangeSaveFailedText), ToolString());
  Services().fileSystem->DisposeFileSpec(chosen);
}

void LoadColorRangeFile(DialogWindow* window, ColorRangeState& state) {
  SettingsFileRequest open(kColorRangeFilterText, kColorRangeLoadTitleText, ".AXT", FourCC("\0AXT"));
  FileSpec chosen = 0;
  if (Services().fileSystem->OpenFileDialog(&open.request, &chosen) != 0) return;
  ColorRangeFile file;
  if (const int16_t status = ReadColorRangeFile(chosen, file); status != 0) {
    Host().ShowErrorAlert(status, ToolString().FromResource(kColorRangeLoadFailedText), ToolString());
  } else {
    std::copy(std::begin(file.ranges), std::end(file.ranges), state.ranges);
    state.fuzziness = file.fuzziness;
    ShowSliderField(window, kFuzzinessItems, state.fuzziness);
    if (state.selectMode != kSelectSampled) {
      state.selectMode = kSelectSampled;
      state.samplingOff = 0;
      Host().SetDialogItemValue(window, kColorRangeSelectPopup, 1);
      ShowSamplingControls(window, state);
      for (const int32_t item : {kColorRangeSlider, kColorRangeField, kColorRangeStrip})
        RedrawColorRangeItem(window, item);
    }
    ComputePreviewMask(state);
    RedrawColorRangeItem(window, kColorRangePreview);
  }
  Services().fileSystem->DisposeFileSpec(chosen);
}

void AttachColorRangeMenu(DialogWindow* window, int32_t item, MenuHandle menu) {
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item;
  Host().SetDialogItemSource(window, item, &source);
}

// The rules' menu of the image's mode and the Selection Preview menu work
// together: without the second the first goes too, and both pop-ups stay
// empty.
void AttachColorRangeMenus(DialogWindow* window, int16_t imageMode) {
  const int32_t rules = SelectMenuResource(imageMode);
  MenuHandle select = rules != 0 ? Host().LoadMenuResource(ModuleInstance, rules, 0) : nullptr;
  MenuHandle preview = select != nullptr ? Host().LoadMenuResource(ModuleInstance, kColorRangePreviewMenu, 0) : nullptr;
  if (select == nullptr || preview == nullptr) {
    if (select != nullptr) Host().DisposeMenu(select);
    return;
  }
  AttachColorRangeMenu(window, kColorRangeSelectPopup, select);
  AttachColorRangeMenu(window, kColorRangePreviewPopup, preview);
}

void InitColorRangeDialog(DialogWindow* window, ColorRangeState& state) {
  const ItemSource none{};
  Host().InitPopupItem(window, kColorRangeSelectPopup, &none);
  Host().InitPopupItem(window, kColorRangePreviewPopup, &none);
  InitSliderField(window, kFuzzinessItems);
  Host().InitUserDrawnItem(window, kColorRangePreview);
  Host().InitUserDrawnItem(window, kColorRangeStrip);
  Host().InitGroupBoxItem(window, kColorRangeFrame);
  Host().InitRadioButtonItem(window, kColorRangeShowMask);
  Host().InitRadioButtonItem(window, kColorRangeShowImage);
  for (const int32_t item : {int32_t(kColorRangeLoad), int32_t(kColorRangeSave), 1, 2})
    Host().InitPushButtonItem(window, item);
  ShowSamplingControls(window, state);
  AttachColorRangeMenus(window, state.imageMode);
  if (const int32_t entry = SelectModeToMenuItem(state.selectMode, state.imageMode); entry != 0)
    Host().SetDialogItemValue(window, kColorRangeSelectPopup, entry);
  Host().SetDialogItemValue(window, kColorRangePreviewPopup, PreviewModeToEntry(state.previewMode));
  state.previewMode = ApplySelectionPreview(state, PreviewModeToEntry(state.previewMode));
  ShowSliderField(window, kFuzzinessItems, state.fuzziness);
  ShowImageOrMask(window, state, state.showImage == 1 ? 1 : 0);
}

bool ColorRangeItemHit(ColorRangeState& state, DialogWindow* window, int32_t item) {
  const auto value = [&](int32_t of) { return int32_t(std::trunc(Host().GetDialogItemValue(window, of))); };
  if (HandleOkOrCancel(window, item)) return true;
  switch (item) {
    case kColorRangeSlider:
    case kColorRangeField: RestartMaskPass(state); return true;
    case kColorRangeSelectPopup:
      ChooseColorRangeRule(window, state, SelectMenuItemToMode(value(item), state.imageMode));
      return true;
    case kColorRangeLoad:
      if (Host().CommitDialogEdits(window, 1)) {
        LoadColorRangeFile(window, state);
        RestartMaskPass(state);
      }
      return true;
    case kColorRangeSave:
      if (Host().CommitDialogEdits(window, 1)) SaveColorRangeFile(state);
      return true;
    case kColorRangeShowMask: ShowImageOrMask(window, state, 0); return true;
    case kColorRangeShowImage: ShowImageOrMask(window, state, 1); return true;
    case kColorRangePreviewPopup: state.previewMode = ApplySelectionPreview(state, value(item)); return true;
    default: return false;
  }
}

const DialogTable<ColorRangeState> kColorRangeEvents =
    DialogTable<ColorRangeState>{}
        .On<TM_DIALOG_INIT>([](ColorRangeState& state, DialogWindow* window, int32_t) {
          InitColorRangeDialog(window, state);
          RestartMaskPass(state);
          return true;
        })
        .On<TM_DIALOG_ITEM_HIT>(&ColorRangeItemHit)
        .On<TM_DIALOG_ITEM_CHANGED>([](ColorRangeState& state, DialogWindow* window, int32_t item) {
          if (!IsSliderFieldItem(kFuzzinessItems, item)) return false;
          FuzzinessChanged(window, state, item);
          return true;
        })
        .On<TM_DIALOG_IDLE>([](ColorRangeState& state, DialogWindow* window, int32_t) {
          if (const int16_t status = ProcessMaskTile(state); status != 0) EndFilterDialog(window, status);
          return true;
        })
        .On<TM_DIALOG_DRAW_ITEM>(&DrawColorRangeItem)
        .On<TM_DIALOG_MOUSE_DOWN>(&ColorRangeMouseDown)
        .On<TM_DIALOG_ADJUST_CURSOR>(&AdjustColorRangeCursor)
        .On<TM_DIALOG_KEY_DOWN>([](ColorRangeState& state, DialogWindow* window, int32_t, const DialogKeyRecord& key) {
          return ColorRangeModifierKey(state, window, key, true);
        })
        .On<TM_DIALOG_KEY_UP>([](ColorRangeState& state, DialogWindow* window, int32_t, const DialogKeyRecord& key) {
          return ColorRangeModifierKey(state, window, key, false);
        });

int32_t ColorRangeDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kColorRangeEvents.Dispatch(window, item, code, extra);
}

int16_t MenuEntryNumber(int32_t id, int32_t entry) {
  const MenuTemplate* menu = ColorRangeMenuOf(id);
  if (menu == nullptr || entry < 1 || size_t(entry) > menu->items.count) return 0;
  return int16_t(menu->items.items[entry - 1].number);
}

}  // namespace

int32_t SelectMenuResource(int16_t imageMode) {
  switch (imageMode) {
    case kRangeModeGray:
    case kRangeModeDuotone: return kColorRangeGrayMenu;
    case kRangeModeIndexed:
    case kRangeModeCMYK: return kColorRangeHueMenu;
    case kRangeModeRGB: return kColorRangeRgbMenu;
    case kRangeModeLab: return kColorRangeLabMenu;
    default: return 0;
  }
}

int16_t SelectMenuItemToMode(int32_t entry, int16_t imageMode) {
  return MenuEntryNumber(SelectMenuResource(imageMode), entry);
}

int32_t SelectModeToMenuItem(int16_t select, int16_t imageMode) {
  const MenuTemplate* menu = ColorRangeMenuOf(SelectMenuResource(imageMode));
  for (size_t k = 0; menu != nullptr && select != 0 && k < menu->items.count; ++k) {
    if (menu->items.items[k].number == select) return int32_t(k + 1);
  }
  return 0;
}

int32_t PreviewModeToEntry(int16_t previewMode) { return previewMode == 0 ? 1 : previewMode + 2; }

int16_t PreviewEntryToMode(int32_t entry) {
  const int16_t number = MenuEntryNumber(kColorRangePreviewMenu, entry);
  return number == 0 ? int16_t(-1) : number == 1 ? int16_t(0) : int16_t(number - 2);
}

int16_t ApplySelectionPreview(ColorRangeState& state, int32_t entry) {
  const int16_t mode = PreviewEntryToMode(entry);
  if (mode < 0 || state.maskIndex < 0) return mode < 0 ? state.previewMode : mode;
  ImageRecord& record = *Host().GetImageRecord(state.image);
  for (int32_t i = 0; i < state.channelCount; ++i)
    record.channels[i].shown = mode == 1 ? 0 : uint8_t(state.savedShown[i]);
  record.channels[state.maskIndex].shown = mode != 0 ? 1 : 0;
  if (const MaskOverlay& overlay = kMaskOverlays[mode]; overlay.set) {
    ChannelEntry& mask = state.image->channels[state.maskIndex];
    mask.overlayRed = overlay.red;
    mask.overlayGreen = overlay.green;
    mask.overlayBlue = overlay.blue;
    mask.overlayOpacity = overlay.opacity;
  }
  state.peSession->ChannelListChanged(state.image);
  const Rect16 all{0, 0, int16_t(state.image->height), int16_t(state.image->width)};
  state.peSession->InvalidateImageRect(state.image, &all);
  return mode;
}

int16_t RunColorRangeDialog(ColorRangeState& state) {
  return RunFilterDialog(kColorRangeDialog, kColorRangeTitleText, &ColorRangeDialogProc, &state);
}

}  // namespace lm::pixelfx
