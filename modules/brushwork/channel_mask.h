// Save Selection (command 7247): the edited image's selection becomes a
// new channel of the image, named "#" and its place, shown in the channels
// palette; one undo step that takes the channel out and puts it back.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::brushwork {

inline constexpr int32_t kSaveSelectionCommand = 7247;
// An image holds at most this many channels before Save Selection refuses.
inline constexpr int16_t kMaxSavedChannels = 24;

void SaveSelectionAsChannel();
// TM_MENU_ENABLE of 7247: enabled with a selection in an edited image.
void UpdateSaveSelectionItem(MenuHandle item);

}  // namespace lm::brushwork
