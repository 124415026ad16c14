// The ids of the module's strings and dialogs.
#pragma once

#include <cstdint>

namespace lm::import {

// The kit's file names and folder.
inline constexpr int32_t kStringKitDriver = 531;      // "ISGDI32.DLL"
inline constexpr int32_t kStringFilterPattern = 532;  // "*.FLT"
inline constexpr int32_t kStringKitFolder = 533;      // "Image Stream\"
inline constexpr int32_t kStringTypeDetector = 534;   // "imstype.dll"

// Messages and buttons.
inline constexpr int32_t kMessageNoDriver = 701;
inline constexpr int32_t kMessageMissingFilter = 702;
inline constexpr int32_t kButtonContinue = 706;
inline constexpr int32_t kButtonOk = 707;
inline constexpr int32_t kMessageNoMemory = 709;
inline constexpr int32_t kMessageBadData = 710;
inline constexpr int32_t kTitleCadOptions = 723;

// The units dialog of CAD imports.
inline constexpr int16_t kCadOptionsDialog = 1003;
inline constexpr int32_t kItemInches = 2103;
inline constexpr int32_t kItemMeters = 2104;
inline constexpr int32_t kItemCentimeters = 2105;
inline constexpr int32_t kItemMillimeters = 2106;
inline constexpr int32_t kItemAutoScale = 2107;
inline constexpr int32_t kItemUnitsGroup = 2108;

}  // namespace lm::import
