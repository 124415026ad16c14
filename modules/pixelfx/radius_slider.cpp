// The radius slider and field of the Gaussian filters' dialogs.
#include "radius_slider.h"

#include "filter_dialog.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

void ShowRadiusItems(DialogWindow* window, const RadiusItems& items, int32_t tenths, int32_t except) {
  if (except != items.slider) Host().SetDialogItemValue(window, items.slider, SliderOfRadius(tenths, items.lastScale));
  if (except != items.field) Host().SetDialogItemValue(window, items.field, tenths / 10.0);
}

void InitRadiusItems(DialogWindow* window, const RadiusItems& items, int32_t tenths) {
  InitUnitSlider(window, items.slider, 2, 5);
  InitNumberField(window, items.field, 0.1, 250.0, items.fieldStep, 1);
  ShowRadiusItems(window, items, tenths, 0);
}

bool RadiusItemChanged(DialogWindow* window, const RadiusItems& items, int32_t item, int16_t* tenths) {
  if (item != items.slider && item != items.field) return false;
  const double value = Host().GetDialogItemValue(window, item);
  *tenths = int16_t(item == items.slider ? RadiusOfSlider(value, items.lastScale, items.most)
                                         : std::clamp(int32_t(std::trunc(value * 10)), 1, 2500));
  ShowRadiusItems(window, items, *tenths, item);
  Host().UpdateDialogItem(window, item == items.slider ? items.field : items.slider);
  return true;
}

}  // namespace lm::pixelfx
