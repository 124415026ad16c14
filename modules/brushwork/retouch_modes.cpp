#include "retouch_modes.h"

#include "brush_options.h"
#include "paint_modes.h"
#include "sdk/image_records.h"
#include "shell/module_globals.h"
#include "stroke_renderer.h"

namespace lm::brushwork {
namespace {

constexpr int16_t kModeOfPosition[] = {0, kBlendNormal, 0, kBlendDarken, kBlendLighten, 0, 12, 13, 14, 15};

bool TakesColourEntries(int16_t imageMode) {
  return imageMode == kModeRGB || imageMode == kModeCMYK || imageMode == kModeLab;
}

}  // namespace

int16_t KernelModeOfPosition(int16_t position, int16_t imageMode) {
  if (position < 1 || position > 9 || kModeOfPosition[position] == 0) return kBlendNormal;
  if (position >= 6 && !TakesColourEntries(imageMode)) return kBlendNormal;
  return kModeOfPosition[position];
}

int16_t KernelPositionOfMode(int16_t blendMode) {
  for (int16_t position = 1; position <= 9; ++position) {
    if (kModeOfPosition[position] != 0 && kModeOfPosition[position] == blendMode) return position;
  }
  return 1;
}

void BuildKernelModePopup(MenuHandle menu, int16_t position, int16_t imageMode, KernelMenu tool) {
  const HostProcs& host = Host();
  const bool lab = imageMode == kModeLab, smudge = tool == KernelMenu::kSmudge;
  const bool colour = TakesColourEntries(imageMode) && !(tool == KernelMenu::kBlur && lab) && !smudge;
  const bool tones = !lab && !smudge;
  const auto enable = [&](int32_t item, bool on) {
    if (menu != nullptr && item <= host.CountMenuItems(menu)) host.SetMenuItemEnabled(host.GetMenuItem(menu, item), on);
  };
  for (int32_t item = 6; item <= 9; ++item) enable(item, colour);
  enable(3, tones);
  enable(4, tones);
  int16_t shown = position;
  if ((position >= 6 && position <= 9 && !colour) || ((position == 3 || position == 4) && !tones))
    shown = kNoModeCommand;
  SetBrushSelection(menu);
  SetBrushAmount(shown);
}

}  // namespace lm::brushwork
