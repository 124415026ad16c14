// What the text utilities register at start: their palette tools in the
// host's text tool group, the Wrap menu, the Show/Hide Text Flow Bars
// command and their listeners. No step's failure stops the others.
#pragma once

#include "sdk/sdk.h"

namespace lm::flowwrap {

void TextToolsInit(const ToolParams& params);

}  // namespace lm::flowwrap
