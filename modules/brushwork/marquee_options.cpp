// The options dialog of the Marquee and the Oval Marquee: a fixed size for
// the shape, saved for all four tools when the dialog ends with OK.
#include <cmath>

#include "marquee_tool.h"
#include "sdk/messages.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "tool_dialogs.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

constexpr int16_t kMarqueeOptionsDialog = 5290;
constexpr int32_t kItemFixed = 900, kItemHeight = 901, kItemWidth = 902;
constexpr int32_t kMarqueeSettingsKey = 16090;
constexpr uint32_t kMarqueeSettingsVersion = 0x100;

// The copy the dialog edits, with the variant it edits for.
struct OptionsEdit {
  MarqueeOptions options;
  int16_t shape;
};

void EnableSizes(DialogWindow* window, bool enabled) {
  for (const int32_t item : {kItemHeight, kItemWidth}) {
    if (enabled) {
      Host().EnableDialogItem(window, item);
    } else {
      Host().DisableDialogItem(window, item);
    }
  }
}

int32_t& WidthOf(OptionsEdit& edit) { return edit.shape == kMarqueeOval ? edit.options.ovalWidth : edit.options.width; }
int32_t& HeightOf(OptionsEdit& edit) {
  return edit.shape == kMarqueeOval ? edit.options.ovalHeight : edit.options.height;
}

int32_t MarqueeOptionsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* edit = static_cast<OptionsEdit*>(Host().GetDialogUserData(window));
  if (edit == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    Host().InitCheckBoxItem(window, kItemFixed);
    for (const int32_t field : {kItemWidth, kItemHeight}) {
      const EditItemSetup setup = WholeNumberField(field, 1, kMaxMarqueeFixedSize);
      Host().InitEditItem(window, &setup);
    }
    Host().SetDialogItemValue(window, kItemFixed, edit->options.fixedSize != 0 ? 1.0 : 0.0);
    Host().SetDialogItemValue(window, kItemWidth, WidthOf(*edit));
    Host().SetDialogItemValue(window, kItemHeight, HeightOf(*edit));
    EnableSizes(window, edit->options.fixedSize != 0);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_ITEM_CHANGED) return 0;
  const double value = Host().GetDialogItemValue(window, item);
  switch (item) {
    case kItemFixed:
      edit->options.fixedSize = value != 0.0 ? 1 : 0;
      EnableSizes(window, edit->options.fixedSize != 0);
      return 1;
    case kItemWidth: WidthOf(*edit) = int32_t(std::trunc(value)); return 1;
    case kItemHeight: HeightOf(*edit) = int32_t(std::trunc(value)); return 1;
    default: return 0;
  }
}

}  // namespace

int32_t RunMarqueeOptions(PaintToolInstance& instance) {
  OptionsEdit edit{MarqueeOptionsOf(instance.settings), instance.toolMenuId};
  DialogRecord record = ToolOptionsDialog(kMarqueeOptionsDialog, Guarded<&MarqueeOptionsProc>, &edit, "Marquee");
  if (Host().RunModalDialog(&record) == 1) {
    edit.options.reserved = 0;
    SaveToolSettings(kMarqueeSettingsKey, kMarqueeSettingsVersion, &edit.options, sizeof edit.options);
    StoreMarqueeOptions(instance.settings, edit.options);
  }
  return 1;
}

}  // namespace lm::brushwork
