// The Lasso's options dialog: the feather radius, anti-aliasing and which
// colour, if any, is left out of the outline, saved when the dialog ends
// with OK.
#include <algorithm>
#include <cmath>

#include "lasso_tool.h"
#include "sdk/messages.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "tool_dialogs.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

constexpr int16_t kLassoOptionsDialog = 5270;
constexpr int32_t kItemFeather = 100, kItemAntiAliased = 101, kItemOmit = 102, kItemBackground = 105,
                  kItemClickColour = 106;

void EnableColourChoice(DialogWindow* window, const LassoOptions& edit) {
  const auto enable = (edit.colourFlags & kOmitColour) != 0 ? Host().EnableDialogItem : Host().DisableDialogItem;
  enable(window, kItemBackground);
  enable(window, kItemClickColour);
}

int32_t LassoOptionsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* edit = static_cast<LassoOptions*>(Host().GetDialogUserData(window));
  if (edit == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    const EditItemSetup setup = WholeNumberField(kItemFeather, 0, kMaxLassoFeather);
    Host().InitEditItem(window, &setup);
    Host().InitCheckBoxItem(window, kItemAntiAliased);
    Host().InitCheckBoxItem(window, kItemOmit);
    Host().InitRadioButtonItem(window, kItemBackground);
    Host().InitRadioButtonItem(window, kItemClickColour);
    if ((edit->colourFlags & (kOmitBackground | kOmitClickColour)) == 0) edit->colourFlags |= kOmitBackground;
    Host().SetDialogItemValue(window, kItemFeather, edit->featherRadius);
    Host().SetDialogItemValue(window, kItemAntiAliased, edit->antiAliased);
    Host().SetDialogItemValue(window, kItemOmit, (edit->colourFlags & kOmitColour) != 0 ? 1 : 0);
    Host().SetDialogItemValue(window, kItemBackground, (edit->colourFlags & kOmitBackground) != 0 ? 1 : 0);
    Host().SetDialogItemValue(window, kItemClickColour, (edit->colourFlags & kOmitClickColour) != 0 ? 1 : 0);
    EnableColourChoice(window, *edit);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_ITEM_CHANGED) return 0;
  const double value = std::trunc(Host().GetDialogItemValue(window, item));
  const auto choose = [&](bool background) {
    edit->colourFlags = uint8_t((edit->colourFlags & ~(kOmitBackground | kOmitClickColour)) |
                                (background ? kOmitBackground : kOmitClickColour));
  };
  switch (item) {
    case kItemFeather: edit->featherRadius = int16_t(std::clamp(value, 0.0, double(kMaxLassoFeather))); return 1;
    case kItemAntiAliased: edit->antiAliased = value != 0.0 ? 1 : 0; return 1;
    case kItemOmit:
      edit->colourFlags = uint8_t(value != 0.0 ? edit->colourFlags | kOmitColour : edit->colourFlags & ~kOmitColour);
      EnableColourChoice(window, *edit);
      return 1;
    case kItemBackground:
      choose(value != 0.0);
      if (value != 0.0) Host().SetDialogItemValue(window, kItemClickColour, 0);
      return 1;
    case kItemClickColour:
      choose(value == 0.0);
      if (value != 0.0) Host().SetDialogItemValue(window, kItemBackground, 0);
      return 1;
    default: return 0;
  }
}

}  // namespace

int32_t RunLassoOptions(PaintToolInstance& instance) {
  LassoOptions edit = LassoOptionsOf(instance.settings);
  DialogRecord record = ToolOptionsDialog(kLassoOptionsDialog, Guarded<&LassoOptionsProc>, &edit, "Lasso");
  if (Host().RunModalDialog(&record) == 1) {
    SaveToolSettings(kLassoPipl, kLassoSettingsVersion, &edit, sizeof edit);
    StoreLassoOptions(instance.settings, edit);
  }
  return 1;
}

}  // namespace lm::brushwork
