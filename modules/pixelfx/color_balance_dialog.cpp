// Color Balance's dialog: three sliders with their fields for the tonal
// range the radios pick (two in Lab), the preview restarted on every change.
#include <algorithm>
#include <cmath>

#include "color_balance.h"
#include "filter_dialog.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kColorBalanceDialog = 5249, kColorBalanceLabDialog = 5250;
constexpr int32_t kColorBalanceTitle = 18028;
constexpr SliderField kBalancePairs[] = {{101, 104, -100, 100}, {102, 105, -100, 100}, {103, 106, -100, 100}};
constexpr int32_t kFirstToneRadio = 107;

// The pairs of the selected range: three in RGB and CMYK, two in Lab.
void FillBalancePairs(FilterRecord& record, DialogWindow* window) {
  const ColorBalanceSettings& s = ColorBalanceOf(record);
  const int32_t shown = record.imageMode == kModeLab ? 2 : 3;
  for (int32_t c = 0; c < 3; ++c) {
    const SliderField& pair = kBalancePairs[c];
    for (int32_t item : {pair.slider, pair.field}) {
      if (c < shown) {
        Host().ShowDialogItem(window, item);
      } else {
        Host().HideDialogItem(window, item);
      }
    }
    ShowSliderField(window, pair, s.values[s.tone][c]);
  }
  for (int32_t t = 0; t < 3; ++t) Host().SetDialogItemValue(window, kFirstToneRadio + t, t == s.tone ? 1 : 0);
}

void InitColorBalanceDialog(FilterRecord& record, DialogWindow* window) {
  for (const SliderField& pair : kBalancePairs) InitSliderField(window, pair);
  for (int32_t t = 0; t < 3; ++t) Host().InitRadioButtonItem(window, kFirstToneRadio + t);
  FillBalancePairs(record, window);
  InitPreviewBox(window, record, ColorBalanceOf(record).previewOn);
}

const SliderField* BalancePairOf(int32_t item) {
  for (const SliderField& pair : kBalancePairs)
    if (IsSliderFieldItem(pair, item)) return &pair;
  return nullptr;
}

bool ColorBalanceChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  const SliderField* pair = BalancePairOf(item);
  if (pair == nullptr) return false;
  ColorBalanceSettings& s = ColorBalanceOf(record);
  record.hostProc->RestartPreview();
  const double setting = std::trunc(SliderFieldChanged(window, *pair, item));
  s.values[s.tone][pair - kBalancePairs] = int16_t(std::clamp(setting, -100.0, 100.0));
  BuildColorBalanceTablesFor(s, record.imageMode);
  return true;
}

// A committed value runs the filter again; a tonal radio only shows that range.
bool ColorBalanceHit(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (BalancePairOf(item) != nullptr) {
    if (const int16_t status = RerunColorBalance(record); status != 0) EndFilterDialog(window, status);
    return true;
  }
  if (item < kFirstToneRadio || item > kFirstToneRadio + 2) return false;
  ColorBalanceOf(record).tone = uint8_t(item - kFirstToneRadio);
  FillBalancePairs(record, window);
  return true;
}

const DialogTable<FilterRecord> kColorBalanceEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &ColorBalanceOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitColorBalanceDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&ColorBalanceChanged)
        .On<TM_DIALOG_ITEM_HIT>(&ColorBalanceHit);

int32_t ColorBalanceDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kColorBalanceEvents.Dispatch(window, item, code, extra);
}

}  // namespace

int16_t RunColorBalanceDialog(FilterRecord& record) {
  const int16_t dialog = record.imageMode == kModeLab ? kColorBalanceLabDialog : kColorBalanceDialog;
  return RunFilterDialog(dialog, kColorBalanceTitle, &ColorBalanceDialogProc, &record);
}

}  // namespace lm::pixelfx
