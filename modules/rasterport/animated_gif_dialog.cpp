#include "animated_gif_dialog.h"

#include "palettekit/dialogs.h"
#include "rasterport_ids.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

bool On(DialogWindow* window, int32_t item) { return Host().GetDialogItemValue(window, item) != 0.0; }

void SetEnabled(DialogWindow* window, int32_t item, bool enabled) {
  if (enabled) {
    Host().EnableDialogItem(window, item);
  } else {
    Host().DisableDialogItem(window, item);
  }
}

int32_t AnimationDialogProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  const HostProcs& host = Host();
  if (code == TM_DIALOG_INIT) {
    for (int16_t box : kAnimationFlagItems) host.InitCheckBoxItem(window, box);
    host.InitCheckBoxItem(window, kAnimationInfiniteItem);
    EditItemSetup setup{};
    setup.itemId = kAnimationLoopCountItem;
    setup.kind = 2;
    setup.minimum = kFixedOne;
    setup.maximum = IntToFixed(100);
    setup.step = kFixedOne;
    host.InitEditItem(window, &setup);
    host.SetDialogItemValue(window, kAnimationLoopCountItem, 1.0);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  switch (item) {
    case 1: {
      auto& options = *static_cast<GifAnimationOptions*>(host.GetDialogUserData(window));
      for (int i = 0; i < 8; ++i) options.flags[i] = On(window, kAnimationFlagItems[i]) ? 1 : 0;
      options.loopCount =
          On(window, kAnimationInfiniteItem) ? 0 : int16_t(host.GetDialogItemValue(window, kAnimationLoopCountItem));
      host.CloseDialog(window, 1);
      return 1;
    }
    case 2: host.CloseDialog(window, 0); return 1;
    case kAnimationInfiniteItem:
      SetEnabled(window, kAnimationLoopCountItem, !On(window, kAnimationInfiniteItem));
      return 1;
    case kAnimationEraseItem:
      // Differential frames need the previous frame kept on screen.
      if (On(window, kAnimationEraseItem)) host.SetDialogItemValue(window, kAnimationDifferentialItem, 0);
      SetEnabled(window, kAnimationDifferentialItem, !On(window, kAnimationEraseItem));
      return 1;
    default: return 0;
  }
}

}  // namespace

bool AskAnimationOptions(GifAnimationOptions& options) {
  GifAnimationOptions asked = options;
  const int32_t answer = palettekit::RunToolDialog(kOwner, kAnimationDialogId, Guarded<&AnimationDialogProc>, &asked,
                                                   ToolString().FromResource(kStrAnimationOptions).Text());
  if (answer == 0) return false;
  options = asked;
  return true;
}

}  // namespace lm::rasterport
