#include "paint_modes.h"

#include "brush_options.h"
#include "sdk/image_records.h"
#include "sdk/services/paint_tool_ui_suite.h"
#include "sdk/tool_string.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "stroke_renderer.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kThresholdText = 18003, kNormalText = 18004;
constexpr int16_t kModeItems = 17;

// Bitmap and indexed images take whole pixels only.
bool WholePixels(int16_t imageMode) { return imageMode == kModeBitmap || imageMode == kModeIndexed; }
bool TakesComponentModes(int16_t imageMode) {
  return imageMode == kModeRGB || imageMode == kModeCMYK || imageMode == kModeLab;
}
bool TakesArithmeticModes(int16_t imageMode) {
  switch (imageMode) {
    case kModeGray:
    case kModeRGB:
    case kModeCMYK:
    case kModeMultichannel:
    case kModeDuotone: return true;
    default: return false;  // Lab among them: its planes are not light values
  }
}

}  // namespace

int16_t ModeCommandToBlendMode(int16_t command, int16_t imageMode) {
  int16_t mode = kBlendNormal;
  if (command == 1 || command == kNoModeCommand) {
    mode = WholePixels(imageMode) ? kBlendNormalBlock : kBlendNormal;
  } else if (command == 2) {
    mode = kBlendDissolve;
  } else if (command >= 4 && command <= 8) {
    mode = command;
  } else if (command >= 10 && command <= 12) {
    mode = int16_t(command - 1);
  } else if (command >= 14 && command <= 17) {
    mode = int16_t(command - 2);
  }
  if (mode >= kBlendHue && mode <= kBlendLuminosity)
    return TakesComponentModes(imageMode) ? mode : int16_t(kBlendNormal);
  if (mode == kBlendNormalBlock || mode == kBlendDissolve) return mode;
  return WholePixels(imageMode) ? int16_t(kBlendNormalBlock) : mode;
}

int16_t BlendModeToModeCommand(int16_t blendMode) {
  if (blendMode == kBlendDissolve) return 2;
  if (blendMode >= kBlendMultiply && blendMode <= kBlendHardLight) return blendMode;
  if (blendMode >= kBlendDarken && blendMode <= kBlendDifference) return int16_t(blendMode + 1);
  if (blendMode >= kBlendHue && blendMode <= kBlendLuminosity) return int16_t(blendMode + 2);
  return 1;
}

void BuildModePopup(MenuHandle menu, int16_t command, int16_t imageMode, ModePopupRules rules) {
  const HostProcs& host = Host();
  // The Blend never paints bitmap or indexed images, so its first item stays
  // "Normal", and it lays its arithmetic modes in every other mode but Lab.
  const bool blend = rules == ModePopupRules::kBlend;
  if (menu != nullptr) {
    HeldSuite<PaintToolUiSuite> ui(kPaintToolUiSuiteName, 1);
    const int32_t count = host.CountMenuItems(menu);
    for (int32_t i = 1; i <= kModeItems && i <= count && ui; ++i) ui->SetMenuItemChecked(host.GetMenuItem(menu, i), 0);
    ToolString text;
    text.FromResource(WholePixels(imageMode) ? kThresholdText : kNormalText);
    if (count >= 1 && !blend) host.SetMenuItemText(host.GetMenuItem(menu, 1), text.Text());
  }
  const bool arithmetic = blend ? !WholePixels(imageMode) && imageMode != kModeLab : TakesArithmeticModes(imageMode);
  const bool component = TakesComponentModes(imageMode);
  for (int32_t item = 4; item <= kModeItems; ++item) {
    if (item == 9 || item == 13 || menu == nullptr || item > host.CountMenuItems(menu)) continue;
    host.SetMenuItemEnabled(host.GetMenuItem(menu, item), item < 13 ? arithmetic : component);
  }
  int16_t shown = command;
  if ((command >= 4 && command <= 12 && !arithmetic) || (command >= 14 && command <= 17 && !component))
    shown = kNoModeCommand;
  SetBrushSelection(menu);
  SetBrushAmount(shown);
}

}  // namespace lm::brushwork
