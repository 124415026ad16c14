#include "guides_dialog_kit.h"

#include "guides_text.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::guides {

int32_t RunModuleDialog(int16_t id, DialogProc proc, void* data, int32_t titleId) {
  DialogRecord record = ModuleDialogRecord(id, proc, data, ModuleText(titleId).c_str());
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

int32_t RunUndoStep(const StepTexts& texts, const std::function<int32_t()>& change) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status == 0) {
    status = change();
    if (status == 0) undo.SetUndoText(ModuleText(texts.undo).c_str(), ModuleText(texts.redo).c_str());
    status = undo.EndUndoGroup(status);
  }
  if (status != 0)
    Host().ShowErrorAlert(int16_t(status), ToolString(ModuleText(texts.operation).c_str()), ToolString(""));
  return status;
}

int32_t RefreshWhenShown(PageRef page, int32_t (*shownNow)(PageRef, int32_t*),
                         int32_t (*objectOf)(PageRef, int32_t*, ObjectRef*)) {
  int32_t shown = 0;
  const int32_t status = shownNow(page, &shown);
  if (status != 0 || shown == 0) return status;
  int32_t present = 0;
  ObjectRef object = kNoObject;
  objectOf(page, &present, &object);
  if (present != 0) Services().document->RefreshObject(object);
  return 0;
}

}  // namespace lm::guides
