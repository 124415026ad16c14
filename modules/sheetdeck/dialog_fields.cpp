#include "dialog_fields.h"

#include "shell/module_globals.h"

namespace lm::sheetdeck {

void EnableItem(DialogWindow* dialog, int16_t item, bool on) {
  if (on) {
    Host().EnableDialogItem(dialog, item);
  } else {
    Host().DisableDialogItem(dialog, item);
  }
}

void InitTextField(DialogWindow* dialog, int16_t item, int32_t maximum, bool masked) {
  EditItemSetup setup{};
  setup.kind = kEditKindText;
  setup.itemId = item;
  setup.maximum = IntToFixed(maximum);
  setup.masked = masked ? 1 : 0;
  Host().InitEditItem(dialog, &setup);
}

void InitNumberField(DialogWindow* dialog, int16_t item, int32_t minimum, int32_t maximum) {
  EditItemSetup setup{};
  setup.kind = kEditKindNumber;
  setup.itemId = item;
  setup.minimum = IntToFixed(minimum);
  setup.maximum = IntToFixed(maximum);
  setup.step = IntToFixed(1);
  Host().InitEditItem(dialog, &setup);
}

}  // namespace lm::sheetdeck
