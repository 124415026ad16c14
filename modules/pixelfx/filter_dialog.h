// The filter dialogs' shared machinery: the dialog record, the set-up of
// sliders and number fields, and the events every filter dialog answers
// alike (OK, Cancel, Preview, idle time and preview steps).
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

// Runs the module's dialog `dialogId` with `proc`, the title string
// `titleId` and `context` as user data; the code the procedure closed it
// with (0 OK, -128 Cancel, or the error that ended it).
int16_t RunFilterDialog(int16_t dialogId, int32_t titleId, DialogProc proc, void* context);

// Ends the dialog with an error (of any width): RunFilterDialog answers it.
void EndFilterDialog(DialogWindow* window, int16_t status);

// Sliders of these dialogs run from 0.0 to 1.0.
void InitUnitSlider(DialogWindow* window, int32_t item, int16_t style22, int16_t style24);
// A number field of [minimum, maximum] with that step and decimals; one
// that `mayBeEmpty` is accepted empty (and reads 0).
void InitNumberField(DialogWindow* window, int32_t item, double minimum, double maximum, double step,
                     int16_t decimals = 0, bool mayBeEmpty = false);

// A slider of 0.0..1.0 beside a number field of [minimum, maximum] that
// show one setting.
struct SliderField {
  int32_t slider;
  int32_t field;
  double minimum;
  double maximum;
};
bool IsSliderFieldItem(const SliderField& pair, int32_t item);
// Both items set up, the slider styled 2 and 5 with step 1 in the field.
void InitSliderField(DialogWindow* window, const SliderField& pair);
void ShowSliderField(DialogWindow* window, const SliderField& pair, double setting);
// A drawn item (a dial) marked for redrawing and drawn again at once.
void RedrawItem(DialogWindow* window, int32_t item);
// The setting the changed item (one of the pair) now shows, with the other
// item moved to it.
double SliderFieldChanged(DialogWindow* window, const SliderField& pair, int32_t item);

inline constexpr int32_t kPreviewItem = 1000;
// The Preview box set up and showing `previewOn`, the preview drawn when it is on.
void InitPreviewBox(DialogWindow* window, FilterRecord& record, uint32_t previewOn);

// The pop-up entry (from 0) that a digit key with the modifier 0x1000 names
// when the pop-up `popup` has it, selected; -1 for any other key.
int32_t DigitKeyEntry(DialogWindow* window, int32_t popup, const DialogKeyRecord& key);

// OK (once the typed entries are accepted) closes with 0, Cancel with
// -128; true when the item was one of them.
bool HandleOkOrCancel(DialogWindow* window, int32_t item);

// OK, Cancel, the Preview box (into *previewOn), idle time and preview
// steps. True when the event was one of them (it is then handled).
bool HandleCommonDialogEvent(DialogWindow* window, int32_t item, uint32_t code, FilterRecord& record,
                             uint32_t* previewOn);

}  // namespace lm::pixelfx
