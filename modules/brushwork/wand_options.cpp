// The Wand's options dialog: the tolerance, anti-aliasing and whether the
// click selects throughout the image, saved when the dialog ends with OK.
#include <algorithm>
#include <cmath>

#include "sdk/messages.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "tool_dialogs.h"
#include "tool_records.h"
#include "wand_tool.h"

namespace lm::brushwork {
namespace {

constexpr int16_t kWandOptionsDialog = 5390;
constexpr int32_t kWandItemTolerance = 101, kItemAntiAlias = 102, kItemThroughout = 103;

int32_t WandOptionsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* edit = static_cast<WandSettings*>(Host().GetDialogUserData(window));
  if (edit == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    const EditItemSetup setup = WholeNumberField(kWandItemTolerance, 0, 255);
    Host().InitEditItem(window, &setup);
    Host().InitCheckBoxItem(window, kItemAntiAlias);
    Host().InitCheckBoxItem(window, kItemThroughout);
    Host().SetDialogItemValue(window, kWandItemTolerance, edit->tolerance);
    Host().SetDialogItemValue(window, kItemAntiAlias, edit->antiAlias);
    Host().SetDialogItemValue(window, kItemThroughout, edit->selectThroughout);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_ITEM_CHANGED) return 0;
  const double value = std::trunc(Host().GetDialogItemValue(window, item));
  switch (item) {
    case kWandItemTolerance: edit->tolerance = uint16_t(std::clamp(value, 0.0, 255.0)); return 1;
    case kItemAntiAlias: edit->antiAlias = value != 0.0 ? 1 : 0; return 1;
    case kItemThroughout: edit->selectThroughout = value != 0.0 ? 1 : 0; return 1;
    default: return 0;
  }
}

}  // namespace

int32_t RunWandOptions(PaintToolInstance& instance) {
  WandSettings edit = WandSettingsOf(instance.settings);
  DialogRecord record = ToolOptionsDialog(kWandOptionsDialog, Guarded<&WandOptionsProc>, &edit, "Wand");
  if (Host().RunModalDialog(&record) == 1) {
    SaveToolSettings(kWandPipl, kWandSettingsVersion, &edit, sizeof edit);
    StoreWandSettings(instance.settings, edit);
  }
  return 1;
}

}  // namespace lm::brushwork
