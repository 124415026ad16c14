// The shadow module's numbers: its strings, menu and command.
#pragma once

#include <cstdint>

namespace lm::shadow {

inline constexpr int32_t kStrMenuHelp = 16001;
inline constexpr int32_t kStrMenuItem = 16002;
inline constexpr int32_t kStrInkName = 16003;
inline constexpr int32_t kStrUnsupported = 16005;
inline constexpr int32_t kStrCopyOperation = 16006;
inline constexpr int32_t kStrConfirmPhrase = 16007;
inline constexpr int32_t kStrApplyOperation = 16008;
inline constexpr int32_t kStrUndo = 16009;
inline constexpr int32_t kStrRedo = 16010;
inline constexpr int32_t kStrBadOldStep = 16011;
inline constexpr int32_t kHostStrOk = 10004;

inline constexpr int32_t kHostEffectsMenu = 1185;
inline constexpr uint32_t kShadowCommand = 16009;
inline constexpr uint32_t kShadowItemNumber = 1;

// The status a cancelled or declined step ends with; not worth an alert.
inline constexpr int32_t kStatusQuiet = -34;

}  // namespace lm::shadow
