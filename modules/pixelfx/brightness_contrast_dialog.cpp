// Brightness/Contrast's dialog: a slider and a field for each setting, the
// preview started again whenever a value is committed.
#include <cmath>

#include "brightness_contrast.h"
#include "filter_dialog.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kBrightnessContrastDialog = 5241;
constexpr int32_t kBrightnessContrastTitle = 18025;
constexpr SliderField kBrightnessItems{101, 102, -100, 100};
constexpr SliderField kContrastItems{104, 105, -100, 100};

void InitBrightnessContrastDialog(FilterRecord& record, DialogWindow* window) {
  const BrightnessContrastSettings& s = BrightnessContrastOf(record);
  InitSliderField(window, kBrightnessItems);
  InitSliderField(window, kContrastItems);
  ShowSliderField(window, kBrightnessItems, s.brightness);
  ShowSliderField(window, kContrastItems, s.contrast);
  InitPreviewBox(window, record, s.previewOn);
}

bool BrightnessContrastChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  const bool brightness = IsSliderFieldItem(kBrightnessItems, item);
  if (!brightness && !IsSliderFieldItem(kContrastItems, item)) return false;
  BrightnessContrastSettings& s = BrightnessContrastOf(record);
  record.hostProc->RestartPreview();
  const double setting = SliderFieldChanged(window, brightness ? kBrightnessItems : kContrastItems, item);
  (brightness ? s.brightness : s.contrast) = int16_t(std::trunc(setting));
  BuildBrightnessContrastTable(s.brightness, s.contrast, s.table);
  return true;
}

// A committed value starts the run, and its preview, again.
bool BrightnessContrastCommitted(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (!IsSliderFieldItem(kBrightnessItems, item) && !IsSliderFieldItem(kContrastItems, item)) return false;
  if (const int16_t status = RerunBrightnessContrast(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kBrightnessContrastEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &BrightnessContrastOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitBrightnessContrastDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&BrightnessContrastChanged)
        .On<TM_DIALOG_ITEM_HIT>(&BrightnessContrastCommitted);

int32_t BrightnessContrastDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kBrightnessContrastEvents.Dispatch(window, item, code, extra);
}

}  // namespace

int16_t RunBrightnessContrastDialog(FilterRecord& record) {
  return RunFilterDialog(kBrightnessContrastDialog, kBrightnessContrastTitle, &BrightnessContrastDialogProc, &record);
}

}  // namespace lm::pixelfx
