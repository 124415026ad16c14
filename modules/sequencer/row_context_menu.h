// The menu a right click opens on a row of the Sequences list: a sequence
// row offers Info, which edits its comment; other rows show nothing.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

inline constexpr int32_t kRowMenuId = 1000, kRowMenuInfo = 1001;

// Answers whether a menu was shown.
bool ShowRowContextMenu(DialogWindow* palette, const ListContextClickRecord& click);

}  // namespace lm::sequencer
