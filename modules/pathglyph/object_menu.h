// The object menu of a selected curve text: Hide Path or Show Path, and
// Vertical Text or Tangent Text, each one undo step.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::pathglyph {

inline constexpr int32_t kHidePathCommand = 2;
inline constexpr int32_t kVerticalTextCommand = 3;

// The two items put in the menu for the object (tool state word 27).
void BuildCurveTextMenu(const ObjectMenuRecord& record);
// The command chosen from that menu; false when it is not the module's.
bool RunCurveTextMenuCommand(const ObjectCommandRecord& record);

}  // namespace lm::pathglyph
