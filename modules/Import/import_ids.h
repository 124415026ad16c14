// The ids of the module's strings and dialogs.
#pragma once

#include <cstdint>

namespace lm::import {

// The raster module, which reads the TIFF files and previews the kit cannot.
inline constexpr uint32_t kRasterTool = 0x67656172;  // 'gear'
// The kit's answer for a file its filter cannot read (the raster module may).
inline constexpr int32_t kKitCannotRead = 14;

// The kit's file names and folder.
inline constexpr int32_t kStringKitDriver = 531;      // "ISGDI32.DLL"
inline constexpr int32_t kStringFilterPattern = 532;  // "*.FLT"
inline constexpr int32_t kStringKitFolder = 533;      // "Image Stream\"
inline constexpr int32_t kStringTypeDetector = 534;   // "imstype.dll"
inline constexpr int32_t kStringPowerPointBackground = 535;

// The Acquire TIFF command.
inline constexpr int32_t kStringAcquireTiffItem = 201;  // "TIFF..."
inline constexpr int32_t kStringAcquireTiffHelp = 202;  // "Acquire TIFF"
inline constexpr int32_t kMessageFilesNotAcquired = 203;
inline constexpr int32_t kStringSelectTiffFiles = 537;
inline constexpr int32_t kStringTiffFilter = 538;

// Messages and buttons.
inline constexpr int32_t kMessageNoDriver = 701;
inline constexpr int32_t kMessageMissingFilter = 702;
inline constexpr int32_t kMessageCancelQuestion = 703;
inline constexpr int32_t kButtonCancel = 704;
inline constexpr int32_t kButtonContinue = 706;
inline constexpr int32_t kButtonOk = 707;
inline constexpr int32_t kMessageLoadFailed = 708;
inline constexpr int32_t kMessageNoMemory = 709;
inline constexpr int32_t kMessageBadData = 710;
inline constexpr int32_t kMessageFilterError = 711;
inline constexpr int32_t kMessageEncryptedPdf = 712;
inline constexpr int32_t kMessageInvalidFormat = 713;
inline constexpr int32_t kMessageMeshObjects = 714;
inline constexpr int32_t kMessageFileInUse = 715;
inline constexpr int32_t kMessageType3Fonts = 716;
inline constexpr int32_t kMessageEmbeddedFonts = 717;
inline constexpr int32_t kMessageType3AndEmbeddedFonts = 718;
inline constexpr int32_t kMessageVersionUnsupported = 719;
inline constexpr int32_t kMessagePdfEncodedAi = 720;
inline constexpr int32_t kMessageProgressiveJpeg = 721;
inline constexpr int32_t kMessageTiff16Bit = 722;
inline constexpr int32_t kTitleCadOptions = 723;
inline constexpr int32_t kMessageInterpolatedImages = 724;
inline constexpr int32_t kMessageUninterpreted = 725;
inline constexpr int32_t kMessagePngImages = 726;

// The units dialog of CAD imports.
inline constexpr int16_t kCadOptionsDialog = 1003;
inline constexpr int32_t kItemInches = 2103;
inline constexpr int32_t kItemMeters = 2104;
inline constexpr int32_t kItemCentimeters = 2105;
inline constexpr int32_t kItemMillimeters = 2106;
inline constexpr int32_t kItemAutoScale = 2107;
inline constexpr int32_t kItemUnitsGroup = 2108;

}  // namespace lm::import
