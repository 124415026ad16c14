// The "Comments..." command: an item of the host menu that holds "&URL
// Tag...", offered when text is selected in edit or an object is selected.
// The palette it opens is not part of this build: running it opens nothing.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::linkmarks {

inline constexpr int32_t kCommentsCommand = 2501;
inline constexpr int32_t kStrCommentsHelp = 1003;

void RegisterCommentsItem();
void EnableComments(MenuHandle item);

}  // namespace lm::linkmarks
