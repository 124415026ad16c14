// Feather's dialog: the radius in one number field, OK and Cancel.
#include <algorithm>
#include <cmath>

#include "feather.h"
#include "filter_dialog.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kFeatherDialog = 5399;
constexpr int32_t kFeatherTitleText = 18051;
constexpr int32_t kFeatherRadiusItem = 101;

struct FeatherDialogData {
  int16_t radius;
};

const DialogTable<FeatherDialogData> kFeatherEvents =
    DialogTable<FeatherDialogData>{}
        .On<TM_DIALOG_INIT>([](FeatherDialogData& data, DialogWindow* window, int32_t) {
          InitNumberField(window, kFeatherRadiusItem, 1, kFeatherMaxRadius, 0.1, 1);
          Host().SetDialogItemValue(window, kFeatherRadiusItem, data.radius);
          return true;
        })
        .On<TM_DIALOG_ITEM_CHANGED>([](FeatherDialogData& data, DialogWindow* window, int32_t item) {
          if (item != kFeatherRadiusItem) return false;
          const double value = std::trunc(Host().GetDialogItemValue(window, kFeatherRadiusItem));
          data.radius = int16_t(std::clamp(value, 1.0, double(kFeatherMaxRadius)));
          return true;
        })
        .On<TM_DIALOG_ITEM_HIT>(
            [](FeatherDialogData&, DialogWindow* window, int32_t item) { return HandleOkOrCancel(window, item); });

int32_t FeatherDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kFeatherEvents.Dispatch(window, item, code, extra);
}

}  // namespace

int16_t RunFeatherDialog(int16_t& radius) {
  FeatherDialogData data{radius};
  const int16_t status = RunFilterDialog(kFeatherDialog, kFeatherTitleText, &FeatherDialogProc, &data);
  if (status == 0) radius = data.radius;
  return status;
}

}  // namespace lm::pixelfx
