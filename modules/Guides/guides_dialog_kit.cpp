#include "guides_dialog_kit.h"

#include "guides_text.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::guides {

int32_t RunModuleDialog(int16_t id, DialogProc proc, void* data, int32_t titleId) {
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = id;
  record.proc = proc;
  record.data = data;
  const std::string title = ModuleText(titleId);
  title.copy(record.title, sizeof record.title - 1);
  record.placement1 = 1;
  record.sizes[0] = 3000;
  record.sizes[1] = 180;
  record.sizes[2] = 3000;
  record.sizes[3] = 180;
  record.flags[0] = 1;
  return Host().RunModalDialog(&record);
}

void InitNumberField(DialogWindow* window, const NumberField& field) {
  EditItemSetup setup{};
  setup.itemId = field.item;
  setup.kind = field.measurement ? 5 : kEditKindNumber;
  setup.step = DoubleToFixed(field.step);
  setup.decimals = field.decimals;
  setup.minimum = DoubleToFixed(field.minimum);
  setup.maximum = DoubleToFixed(field.maximum);
  if (field.measurement) setup.word32 = setup.word84 = 1;
  Host().InitEditItem(window, &setup);
  // Fixed ranges stop near 32768: the bounds are set again as reals.
  Host().SetDialogItemMinValue(window, field.item, field.minimum);
  Host().SetDialogItemMaxValue(window, field.item, field.maximum);
}

}  // namespace lm::guides
