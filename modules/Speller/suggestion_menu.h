// The pop-up menu of suggested spellings for the misspelled word under a
// window point, as another module or the host's right click asks for it.
#pragma once

#include <cstdint>

#include "sdk/procs/pointer_types.h"

namespace lm::speller {

// Up to five suggestions, "&Add Word", "&Ignore Word" and "&Cancel"; the
// choice is carried out. 1 when the menu was shown, else 0.
uint8_t ShowSuggestionMenu(WindowPoint point);

}  // namespace lm::speller
