// The module's string-table numbers of the version 3 reader's texts.
#pragma once

#include <cstdint>

namespace lm::legacydoc {

inline constexpr int16_t kTextUnsupportedWindowsVersion = 3;
inline constexpr int16_t kTextMacCompressionType1 = 4;
inline constexpr int16_t kTextReadingObjects = 6;
inline constexpr int16_t kTextReadingObjectData = 7;
inline constexpr int16_t kTextReadingLayers = 12;
inline constexpr int16_t kTextReadingPatterns = 13;
inline constexpr int16_t kTextReadingColors = 14;
inline constexpr int16_t kTextReadingClusters = 15;
inline constexpr int16_t kTextEarlierThanVersion3 = 19;
// The import, the export and the writer.
inline constexpr int16_t kTextTypeName = 1;
inline constexpr int16_t kTextExtension = 2;
inline constexpr int16_t kTextInitializing = 8;
inline constexpr int16_t kTextWritingObjects = 9;
inline constexpr int16_t kTextWritingObjectData = 10;
inline constexpr int16_t kTextSelection = 11;
inline constexpr int16_t kTextImportOptions = 17;
inline constexpr int16_t kTextEmbeddedMacrosFailed = 20;
inline constexpr int16_t kTextUnrecognisedData = 21;
inline constexpr int16_t kTextLeftOut = 22;
inline constexpr int16_t kTextConnectorNotJoined = 23;
// Old macro sets.
inline constexpr int16_t kTextLoadingMacroSet = 24;
inline constexpr int16_t kTextConvertingMacroData = 25;
inline constexpr int16_t kTextParsingObjects = 26;
// The host's own button texts: "Yes", "No" and "OK".
inline constexpr int32_t kHostStringYes = 10001;
inline constexpr int32_t kHostStringNo = 10002;
inline constexpr int32_t kHostStringOk = 10004;

}  // namespace lm::legacydoc
