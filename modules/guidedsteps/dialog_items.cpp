#include "dialog_items.h"

#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm::guidedsteps {

DialogItems::DialogItems() {
  SuiteBroker* broker = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr) return;
  void* table = nullptr;
  if (broker->AcquireSuite(kDialogItemsSuiteName, kDialogItemsSuiteVersion, &table) == kSuiteOk)
    suite_ = static_cast<const DialogItemsSuite*>(table);
}

DialogItems::~DialogItems() {
  SuiteBroker* broker = nullptr;
  if (suite_ != nullptr && Host().GetSuiteBroker(&broker) == 0 && broker != nullptr)
    broker->ReleaseSuite(kDialogItemsSuiteName, kDialogItemsSuiteVersion);
}

bool DialogItems::New(DialogWindow* dialog, int32_t id, DialogItemKind kind, const Rect16& rect,
                      const char* text) const {
  return suite_ != nullptr && suite_->NewDialogItem(dialog, id, int32_t(kind), &rect, text) != 0;
}

bool DialogItems::NewPushButton(DialogWindow* dialog, int32_t id, const char* label, int16_t x, int16_t y,
                                int16_t height, int16_t width) const {
  return suite_ != nullptr && suite_->NewDialogPushButton(dialog, id, label, x, y, height, width) != 0;
}

void DialogItems::Dispose(DialogWindow* dialog, int32_t id) const {
  if (suite_ != nullptr) suite_->DisposeDialogItem(dialog, id);
}

void DialogItems::SetRadioGroup(DialogWindow* dialog, int32_t first, int32_t last, int32_t checked) const {
  if (suite_ != nullptr) suite_->SetRadioGroup(dialog, first, last, checked);
}

}  // namespace lm::guidedsteps
