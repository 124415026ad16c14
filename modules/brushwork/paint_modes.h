// The blend modes of the colour-painting tools: a modes-menu command and the
// stroke's blend mode each way, and the option bar's mode popup prepared for
// the image mode.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::brushwork {

// The option bar shows no mode.
inline constexpr int16_t kNoModeCommand = -1;

// The stroke's blendMode (1..15) for a command of the modes menu (1 Normal,
// 2 Dissolve, 4..8, 10..12, 14..17; -1 none) in an image of that mode.
int16_t ModeCommandToBlendMode(int16_t command, int16_t imageMode);
// The modes-menu command of a blend mode; 1 for any mode outside 1..15.
int16_t BlendModeToModeCommand(int16_t blendMode);
// Which items a tool's modes menu enables: the painting tools' rules, or the
// Blend's, which keep the first item's text and enable the arithmetic modes
// in every image mode but bitmap, indexed and Lab.
enum class ModePopupRules { kPainting, kBlend };
// Checks, names and enables the seventeen items of a tool's modes menu for
// the image mode and hands it to the option bar with `command` shown (or
// none when the image cannot paint in it). The command itself stays.
void BuildModePopup(MenuHandle menu, int16_t command, int16_t imageMode,
                    ModePopupRules rules = ModePopupRules::kPainting);

}  // namespace lm::brushwork
