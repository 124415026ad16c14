// The Type palette's style mode: in place of the font controls, a list of
// the paragraph styles and one of the character styles, which show the
// selection's styles and give the selection the style picked.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"
#include "type_attributes.h"

namespace lm::fontstyler {

inline constexpr int32_t kFontModeButton = 1111;
inline constexpr int32_t kStyleModeButton = 1112;
inline constexpr int32_t kParagraphStyleList = 1139;
inline constexpr int32_t kCharacterStyleList = 1141;

// Shows the style lists (true) or the font controls.
void ShowPaletteStyleMode(DialogWindow* window, bool styleMode);
// The lists filled again, each showing the record's style of its kind.
void RefreshPaletteStyleLists(DialogWindow* window, const TypeAttributes& record);
// A list's entry picked: the selection takes the style (or none), as one
// undo step, recorded as a Set Type Style step.
void PaletteStyleChosen(DialogWindow* window, int32_t list, TypeAttributes& record);

}  // namespace lm::fontstyler
