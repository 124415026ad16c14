// The "Insert Picture" command: the clipboard's picture put into the text
// being edited as an inline picture.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/ui_types.h"

namespace lm::linkmarks {

inline constexpr int32_t kInsertPictureCommand = 2500;
inline constexpr int32_t kStrInsertPicture = 817;

// A copy of the clipboard's picture and its frame's height and width;
// false when the clipboard holds no picture.
bool TakeClipboardPicture(std::vector<uint8_t>& picture, Fixed* height, Fixed* width);
// A command's item (its text a module string, `value` the host's value of
// the item) in host menu `menu` (start-up); a failure leaves it out.
void RegisterModuleMenuItem(int32_t menu, uint32_t value, int32_t textString, int32_t command);
// The same in the Links menu.
void RegisterLinksMenuItem(int32_t textString, int32_t command);
void RegisterInsertPictureItem();
void EnableInsertPicture(MenuHandle item);
void InsertClipboardPicture();

}  // namespace lm::linkmarks
