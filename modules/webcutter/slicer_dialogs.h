// The "Slicer Preferences" and "Slice divider" dialogs over their stored
// records (document block, else the user's preference block, else the
// built-in defaults).
#pragma once

#include <array>
#include <cstdint>

#include "slicer_prefs.h"

namespace lm::webcutter {

inline constexpr uint32_t kSliceDividerSize = 11;
inline constexpr int32_t kSliceDividerBlockId = 0x40040001;

// The built-in records, byte for byte.
std::array<uint8_t, kSlicerPrefsSize> DefaultSlicerPrefsRecord();
std::array<uint8_t, kSliceDividerSize> DefaultSliceDividerRecord();

// The preferences dialog of the tools' options event: 1 after OK (the record
// stored; when the split preference changed the slices of the current page
// are cut again), 0 after Cancel.
int32_t RunSlicerPreferences();

// The divider dialog: 1 after OK with the two counts (1 to 9), 0 after Cancel.
int32_t RunSliceDivider(int32_t* horizontal, int32_t* vertical);

}  // namespace lm::webcutter
