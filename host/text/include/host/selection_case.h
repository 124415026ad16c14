// The case run flags the whole text selection carries, which the host hands
// to modules (HostGlobals::selectionCaseFlags) before a menu command.
#pragma once

#include <cstdint>

namespace lm::host {

class Text;

// The small caps, upper and lower case run flags every selected character
// of the text in edit has (with a caret, the style typed there takes);
// 0 with nothing in edit.
uint32_t SelectionCaseFlags(Text& text);

}  // namespace lm::host
