#include "filter_dialog.h"

#include <cstring>

#include "sdk/fixed.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr double kIdleSeconds = 0.25;

// The error that ended the dialog: the dialog's own code is one signed
// byte, too narrow for most of the host's errors.
int16_t gEndingError = 0;

void EndWithError(DialogWindow* window, int16_t status) {
  gEndingError = status;
  Host().CloseDialog(window, status);
}

}  // namespace

int16_t RunFilterDialog(int16_t dialogId, int32_t titleId, DialogProc proc, void* context) {
  DialogRecord dialog{};
  dialog.instance = ModuleInstance;
  dialog.id = dialogId;
  dialog.proc = proc;
  dialog.data = context;
  std::strncpy(dialog.title, ToolString().FromResource(titleId).Text(), sizeof dialog.title - 1);
  dialog.placement0 = 0;
  dialog.placement1 = 1;
  dialog.sizes[0] = dialog.sizes[2] = 3000;
  dialog.sizes[1] = dialog.sizes[3] = 180;
  dialog.flags[2] = 1;  // the byte 90 bytes in
  const int16_t outer = gEndingError;
  gEndingError = 0;
  const int16_t code = int16_t(Host().RunModalDialog(&dialog));
  const int16_t error = gEndingError;
  gEndingError = outer;
  return code != 0 && error != 0 ? error : code;
}

void InitUnitSlider(DialogWindow* window, int32_t item, int16_t style22, int16_t style24) {
  SliderItemSetup setup{};
  setup.style22 = style22;
  setup.style24 = style24;
  setup.reserved26[14] = 1;  // the word 40 bytes in
  setup.minimum = DoubleToFixed(0.0);
  setup.maximum = DoubleToFixed(1.0);
  Host().InitSliderItem(window, item, &setup);
}

void InitNumberField(DialogWindow* window, int32_t item, double minimum, double maximum, double step, int16_t decimals,
                     bool mayBeEmpty) {
  EditItemSetup setup{};
  setup.minimum = DoubleToFixed(minimum);
  setup.maximum = DoubleToFixed(maximum);
  setup.step = DoubleToFixed(step);
  setup.word32 = setup.word36 = 1;
  setup.kind = 2;
  setup.decimals = decimals;
  setup.itemId = int16_t(item);
  setup.word84 = 1;
  setup.mayBeEmpty = mayBeEmpty ? 1 : 0;
  Host().InitEditItem(window, &setup);
  Host().SetDialogItemRange(window, item, minimum, maximum);
}

bool IsSliderFieldItem(const SliderField& pair, int32_t item) { return item == pair.slider || item == pair.field; }

void InitSliderField(DialogWindow* window, const SliderField& pair) {
  InitUnitSlider(window, pair.slider, 2, 5);
  InitNumberField(window, pair.field, pair.minimum, pair.maximum, 1);
}

namespace {

// The slider's position of a setting, and the setting of a position; the
// slider's origin is where the setting 0 stands.
double SliderPosition(const SliderField& pair, double setting) {
  const double span = pair.maximum - pair.minimum;
  return setting / span + -pair.minimum / span;
}
double SliderSetting(const SliderField& pair, double position) {
  const double span = pair.maximum - pair.minimum;
  return (position - -pair.minimum / span) * span;
}

}  // namespace

void ShowSliderField(DialogWindow* window, const SliderField& pair, double setting) {
  Host().SetDialogItemValue(window, pair.slider, SliderPosition(pair, setting));
  Host().SetDialogItemValue(window, pair.field, setting);
}

void RedrawItem(DialogWindow* window, int32_t item) {
  Host().InvalidateDialogItem(window, item);
  Host().UpdateDialogItem(window, item);
}

double SliderFieldChanged(DialogWindow* window, const SliderField& pair, int32_t item) {
  const double value = Host().GetDialogItemValue(window, item);
  const bool slider = item == pair.slider;
  const double setting = slider ? SliderSetting(pair, value) : value;
  const int32_t partner = slider ? pair.field : pair.slider;
  Host().SetDialogItemValue(window, partner, slider ? setting : SliderPosition(pair, setting));
  Host().UpdateDialogItem(window, partner);
  return setting;
}

void InitPreviewBox(DialogWindow* window, FilterRecord& record, uint32_t previewOn) {
  Host().InitCheckBoxItem(window, kPreviewItem);
  Host().SetDialogItemValue(window, kPreviewItem, previewOn);
  if (previewOn) record.hostProc->RefreshPreview(1);
}

void EndFilterDialog(DialogWindow* window, int16_t status) { EndWithError(window, status); }

int32_t DigitKeyEntry(DialogWindow* window, int32_t popup, const DialogKeyRecord& key) {
  constexpr uint32_t kDigitModifier = 0x1000;
  const int32_t c = key.character != 0 ? key.character : key.key;
  if (key.modifiers != kDigitModifier || c < '0' || c > '9') return -1;
  const int32_t entry = c - '0';
  MenuHandle menu = Host().GetDialogItemMenu(window, popup);
  if (menu == nullptr || Host().CountMenuItems(menu) < entry + 1) return -1;
  Host().SetDialogItemValue(window, popup, entry + 1);
  return entry;
}

bool HandleOkOrCancel(DialogWindow* window, int32_t item) {
  if (item == 1 && Host().CommitDialogEdits(window, 1)) Host().CloseDialog(window, 0);
  if (item == 2) Host().CloseDialog(window, kResultCancelled);
  return item == 1 || item == 2;
}

bool HandleCommonDialogEvent(DialogWindow* window, int32_t item, uint32_t code, FilterRecord& record,
                             uint32_t* previewOn) {
  FilterHostExtension& host = *record.hostProc;
  if (code == TM_DIALOG_ITEM_HIT) {
    if (HandleOkOrCancel(window, item)) return true;
    switch (item) {
      case kPreviewItem:
        *previewOn = uint32_t(int32_t(Host().GetDialogItemValue(window, kPreviewItem)));
        host.RefreshPreview(*previewOn != 0 ? 1 : 0);
        return true;
      default: return false;
    }
  }
  if (code == TM_DIALOG_IDLE) {
    const double deadline = Host().GetTimeSeconds() + kIdleSeconds;
    int16_t status = 0;
    do {
      status = host.PreviewIdle();
    } while (status == 0 && Host().GetTimeSeconds() < deadline);
    if (status != 0) EndWithError(window, status);
    return true;
  }
  if (code == TM_DIALOG_PREVIEW_STEP) {
    if (const int16_t status = host.PreviewIdle(); status != 0) EndWithError(window, status);
    return true;
  }
  return false;
}

}  // namespace lm::pixelfx
