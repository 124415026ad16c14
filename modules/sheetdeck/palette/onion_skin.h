// Onion skinning in an animation document: the palette's button opens a
// menu of ranges of neighbouring frames the document window shows faintly,
// and its custom entry asks for the numbers of frames before and after.
// The range is the document's, kept by the host.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr int16_t kOnionSkinRangeDialogId = 1230;
inline constexpr int16_t kOnionSkinPreviousItem = 1200;
inline constexpr int16_t kOnionSkinNextItem = 1220;

inline constexpr int32_t kOnionSkinNone = 7002;
inline constexpr int32_t kOnionSkinPrevious = 7003;
inline constexpr int32_t kOnionSkinNext = 7004;
inline constexpr int32_t kOnionSkinBoth = 7005;
inline constexpr int32_t kOnionSkinCustom = 7006;

struct OnionSkinRange {
  int16_t previousFrames;
  int16_t nextFrames;
};

// The menu of the five choices; null when an item could not be added.
MenuHandle MakeOnionSkinMenu();
// 1 when the command wrote the document's range, 0 otherwise (no choice, a
// number of no entry, a cancelled custom range, or a refused range).
int32_t RunOnionSkinCommand(int32_t command);
// The custom range dialog on `range`: nonzero after OK, with the numbers in it.
uint8_t RunOnionSkinRangeDialog(OnionSkinRange* range);
// The button let go: its menu, the choice run, and the document and the
// rows shown anew when the range was written. -1 when no menu could be made
// or nothing was chosen.
int32_t OnionSkinButtonClick(DialogWindow* dialog);

}  // namespace lm::sheetdeck
