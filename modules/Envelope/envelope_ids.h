// Numbers several parts of the module share: its strings, its preference
// blocks and the largest grid.
#pragma once

#include <cstdint>

namespace lm::envelope {

inline constexpr int32_t kStrCommandName = 2002;  // "envelope", in the confirmation
inline constexpr int32_t kSettingsBlock = 1001;   // ('Enve', 1001): the settings
inline constexpr int32_t kPaletteState = 1000;    // ('Enve', 1000): the palette's place
inline constexpr int32_t kLargestGrid = 30;       // rows and columns of a Warp
inline constexpr int32_t kStrUndoEnvelope = 21024;
inline constexpr int32_t kStrRedoEnvelope = 21025;

}  // namespace lm::envelope
