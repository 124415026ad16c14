#include "units_dialog.h"

#include "import_ids.h"
#include "platform/strings.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::import {
namespace {

enum UnitChoice : int32_t { kInches = 1, kMeters = 2, kCentimeters = 3, kMillimeters = 4, kAutoScale = 5 };

constexpr int32_t kRadioItems[] = {kItemInches, kItemMeters, kItemCentimeters, kItemMillimeters, kItemAutoScale};
constexpr int32_t kOkItem = 1;
constexpr int32_t kCancelItem = 2;

void InitUnitsDialog(DialogWindow* window, int32_t, int32_t& choice) {
  HostProcs& host = Host();
  for (int32_t radio : kRadioItems) host.InitRadioButtonItem(window, radio);
  host.InitGroupBoxItem(window, kItemUnitsGroup);
  host.InitPushButtonItem(window, kCancelItem);
  host.InitPushButtonItem(window, kOkItem);
  const int32_t on = choice >= kInches && choice <= kMillimeters ? kRadioItems[choice - 1] : kItemAutoScale;
  host.SetDialogItemValue(window, on, 1.0);
  host.SetDialogItemFocus(window, kOkItem);
}

int32_t UnitsItemHit(int32_t& choice, DialogWindow* window, int32_t item) {
  HostProcs& host = Host();
  if (item == kOkItem) {
    choice = kAutoScale;
    for (int32_t i = 0; i < 4; ++i) {
      if (host.GetDialogItemValue(window, kRadioItems[i]) != 0) {
        choice = i + 1;
        break;
      }
    }
    return 0;  // the host ends the dialog as confirmed
  }
  if (item == kCancelItem) return 0;
  for (int32_t radio : kRadioItems) {
    if (radio == item) {
      for (int32_t other : kRadioItems) host.SetDialogItemValue(window, other, other == item ? 1.0 : 0.0);
      break;
    }
  }
  return 1;
}

// A dialog without its choice takes no event.
const DialogTable<int32_t> kUnitsDialogEvents =
    DialogTable<int32_t>{}
        .On<TM_DIALOG_INIT>([](int32_t& choice, DialogWindow* window, int32_t item) {
          InitUnitsDialog(window, item, choice);
          return 1;
        })
        .On<TM_DIALOG_CLOSING>([] { return 1; })
        .On<TM_DIALOG_ITEM_HIT>(&UnitsItemHit)
        .On<TM_DIALOG_ITEM_CHANGED>(&UnitsItemHit);

int32_t CadOptionsProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kUnitsDialogEvents.Dispatch(window, item, code, extra);
}

}  // namespace

void RunCadOptionsDialog(int32_t* unitMode, double* millimetresPerUnit) {
  int32_t choice = kInches;
  char title[sizeof DialogRecord::title] = {};
  platform::LoadStringA(ModuleInstance, kTitleCadOptions, title, 51);  // 50 characters
  DialogRecord record = ModuleDialogRecord(kCadOptionsDialog, Guarded<&CadOptionsProc>, &choice, title);
  record.flags[0] = 1;
  if (Host().RunModalDialog(&record) == 0) return;
  static constexpr double kMillimetres[] = {25.4, 1000.0, 10.0, 1.0};
  if (choice >= kInches && choice <= kMillimeters) {
    *unitMode = 1;
    *millimetresPerUnit = kMillimetres[choice - 1];
  }
}

}  // namespace lm::import
