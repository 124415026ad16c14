// The module's dialog ids, item ids and string ids.
#pragma once

#include <cstdint>

namespace lm::cadbridge {

inline constexpr int16_t kExportDialogId = 2029;
inline constexpr int16_t kImportDialogId = 2030;

// Import options dialog.
inline constexpr int32_t kItemFitToPage = 30, kItemOneToOne = 31, kItemSetScale = 32, kItemCentre = 33;
inline constexpr int32_t kItemScaleGroup = 34, kItemUnit = 35, kItemScale = 36, kItemArcs = 49;
// Export options dialog.
inline constexpr int32_t kItemMac = 11, kItemUnix = 12, kItemDos = 13;
inline constexpr int32_t kItemLines = 16, kItemLinesAsPoly = 17, kItemCircles = 20, kItemCirclesAsPoly = 21;

inline constexpr int32_t kStringInch = 50, kStringCentimetre = 51;
inline constexpr int32_t kStringBadData = 1052, kStringPaintSkipped = 1053;
inline constexpr int32_t kString3D = 1135, kStringParallelLines = 1137;
inline constexpr int32_t kStringExportTitle = 1139, kStringImportTitle = 1140;
inline constexpr int32_t kStringBadScale = 1141, kStringTooManyObjects = 1142, kStringBinaryDxf = 1143;
inline constexpr int32_t kStringTooLarge = 1144, kStringScaledToFit = 1145;
inline constexpr int32_t kStringDegreeSign = 1054, kStringPlusMinusSign = 1055, kStringDiameterSign = 1056;
inline constexpr int32_t kHostStringOk = 10004;

}  // namespace lm::cadbridge
