#include "dim_dialog_fields.h"

#include "sdk/fixed.h"
#include "sdk/procs/ui_types.h"
#include "shell/module_globals.h"

namespace lm::calipers {

void InitNumberField(DialogWindow* window, int16_t item, double minimum, double maximum, double step,
                     int16_t decimals) {
  EditItemSetup setup{};
  setup.itemId = item;
  setup.kind = 2;
  setup.minimum = DoubleToFixed(minimum);
  setup.maximum = DoubleToFixed(maximum);
  setup.step = DoubleToFixed(step);
  setup.decimals = decimals;
  Host().InitEditItem(window, &setup);
  Host().SetDialogItemRange(window, item, minimum, maximum);
}

void InitMenuItem(DialogWindow* window, int16_t item, MenuHandle menu, bool combo) {
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item;
  if (combo) {
    Host().InitComboItem(window, item, &source);
  } else {
    Host().InitPopupItem(window, item, &source);
  }
}

}  // namespace lm::calipers
