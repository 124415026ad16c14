// The EPSF module's string, dialog, item and command numbers.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm::postframe {

// The raster module, which reads the TIFF previews.
inline constexpr uint32_t kRasterToolCode = FourCC("gear");

// Strings (500 + n are loaded by LoadEpsfString(n)).
inline constexpr int32_t kStringTypeName = 501;       // "EPSF (*.EPS)"
inline constexpr int32_t kStringExtension = 502;      // "eps"
inline constexpr int32_t kStringPatterns = 503;       // "*.eps;*.txt"
inline constexpr int32_t kStringObjectName = 504;     // "EPSF Object"
inline constexpr int32_t kStringImportOptions = 521;  // dialog titles
inline constexpr int32_t kStringEmbed = 522;
inline constexpr int32_t kStringConvert = 523;
inline constexpr int32_t kStringInfo = 524;
inline constexpr int32_t kStringFound = 525;
inline constexpr int32_t kStringNotFound = 526;
inline constexpr int32_t kStringNoFilter = 527;

// Dialogs: the import choice with and without conversion, and the info.
inline constexpr int16_t kImportDialog = 129;
inline constexpr int16_t kImportDialogNoConvert = 130;
inline constexpr int16_t kInfoDialog = 131;

// Items.
inline constexpr int16_t kItemOk = 1;
inline constexpr int16_t kItemCancel = 2;
inline constexpr int16_t kItemLocationText = 100;
inline constexpr int16_t kItemPath = 101;
inline constexpr int16_t kItemFile = 200;
inline constexpr int16_t kItemGroup = 301;
inline constexpr int16_t kItemEmbed = 304;
inline constexpr int16_t kItemConvert = 305;
inline constexpr int16_t kItemReference = 306;

// The import choice.
enum ImportChoice : int32_t { kChoiceEmbed = 0, kChoiceConvert = 1, kChoiceReference = 2, kChoiceOpi = 3 };

// Object commands of a placed reference.
inline constexpr int32_t kCommandEmbed = 1;
inline constexpr int32_t kCommandConvert = 2;
inline constexpr int32_t kCommandInfo = 3;

}  // namespace lm::postframe
