// Fine kerning: the characters before the caret (or the selected ones) move
// closer together or further apart by a configured step, from two menu
// commands whose texts show the step.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/sdk.h"

namespace lm::fontstyler {

inline constexpr Fixed kDefaultFineKerningStep = 0x4000;  // 0.25 point

// The step of preference block ('type', 3); the default when it cannot be kept.
Fixed GetFineKerningStep();
// Keeps the step and rewrites both menu texts.
void SetFineKerningStep(Fixed step);
// The menu text with " %.2f" of the current step in front of its first tab.
std::string InsertFineKerningStep(const std::string& text);
// Commands 2 (tighten) and 3 (loosen), inside the caller's undo group: the
// text in edit (the character before a caret, or the selected ones).
void FineKerningCommand(int32_t command);
// The Kerning Specifications dialog on `step` (0.01 to 5 points); true on
// OK, when `step` holds the choice, false on Cancel with `step` as it was.
bool ConfigureFineKerning(Fixed& step);
// Command 4: the dialog, the chosen (or, after Cancel, the kept) step stored
// and recorded.
void ConfigureFineKerningCommand();

}  // namespace lm::fontstyler
