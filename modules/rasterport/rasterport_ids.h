// Ids the module's code and its resources share: strings, dialogs and items.
#pragma once

#include <cstdint>

namespace lm::rasterport {

inline constexpr uint32_t kOwner = 0x67656172;  // 'gear'

// Dialogs and their items.
inline constexpr int16_t kRangeDialogId = 16310;
inline constexpr int16_t kRangeMessageItem = 16340;
inline constexpr int16_t kRangeFromItem = 16330;
inline constexpr int16_t kRangeToItem = 16331;
inline constexpr int16_t kResolutionDialogId = 17110;
inline constexpr int16_t kResolutionField = 17210;
inline constexpr int16_t kResolutionMessageItem = 16340;
// The animated GIF options: one check box per flag, in flag order, and the
// loop count with its "Infinite Loop" box.
inline constexpr int16_t kAnimationDialogId = 10000;
inline constexpr int16_t kAnimationFlagItems[8] = {100, 110, 120, 130, 140, 180, 190, 200};
inline constexpr int16_t kAnimationLoopCountItem = 150;
inline constexpr int16_t kAnimationInfiniteItem = 160;
inline constexpr int16_t kAnimationEraseItem = 180;
inline constexpr int16_t kAnimationDifferentialItem = 200;
// The BMP options: one radio button per compression.
inline constexpr int16_t kBmpDialogId = 1000;
inline constexpr int16_t kBmpNoneItem = 4010;
inline constexpr int16_t kBmpCompressedItem = 4020;

// The TIFF options: compression and strip radio buttons.
inline constexpr int16_t kTiffDialogId = 3000;

// The export preview of the GIF/JPEG export.
inline constexpr int16_t kExportPreviewDialogId = 100;

// Texts.
inline constexpr int32_t kStrProxyFailure = 233;
inline constexpr int32_t kStrOk = 5010;
inline constexpr int32_t kStrCancel = 5011;
inline constexpr int32_t kStrExportedAsRgb = 231;
inline constexpr int32_t kStrAcquireImages = 6001;
inline constexpr int32_t kStrPlaceImages = 6002;
inline constexpr int32_t kStrOpenImages = 6003;
inline constexpr int32_t kStrRangeAcquire = 6004;
inline constexpr int32_t kStrRangePlace = 6005;
inline constexpr int32_t kStrRangeOpen = 6006;
inline constexpr int32_t kStrChooseResolution = 7001;
inline constexpr int32_t kStrCurrentResolution = 7002;
inline constexpr int32_t kStrAnimationOptions = 9001;
inline constexpr int32_t kStrExportBmp = 8001;
inline constexpr int32_t kStrReading = 8005;
inline constexpr int32_t kStrWriting = 8007;
inline constexpr int32_t kStrAppendingImage = 10001;
inline constexpr int32_t kStrReadingImage = 8006;
inline constexpr int32_t kStrSelectFiles = 8010;
inline constexpr int32_t kStrOpenTheFile = 8012;
inline constexpr int32_t kStrUnsupportedMode = 8013;
inline constexpr int32_t kStrWriteToTheFile = 8014;
inline constexpr int32_t kStrExportUnknown = 8015;
inline constexpr int32_t kStrAlreadyOpen = 8016;
inline constexpr int32_t kStrImportUnknown = 8017;
inline constexpr int32_t kStrCameraCommand = 14013;
inline constexpr int32_t kStrCameraHelp = 14014;
inline constexpr int32_t kStrShowCameraData = 14015;

// The camera-data command and the host menu it goes in.
inline constexpr int32_t kCameraCommand = 220;
inline constexpr int32_t kImagesHostMenu = 1238;

// The camera information dialog: its frame, the row of tabs and the five
// pages shown under it, and the items the dialog fills or reads.
namespace camera {
inline constexpr int16_t kFrameDialog = 26030, kFirstPageDialog = 26002;
inline constexpr int32_t kPageCount = 5;
inline constexpr int32_t kTabsItem = 26001, kOkItem = 26031, kCancelItem = 26032;
inline constexpr int32_t kExifVersionItem = 26013, kFlashpixItem = 26014, kSoundNameItem = 26015, kPlayItem = 26016,
                         kChangeItem = 26017;
inline constexpr int32_t kWidthItem = 26018, kHeightItem = 26019, kColourSpaceItem = 26020, kComponentsItem = 26021,
                         kCompressionItem = 26022;
inline constexpr int32_t kMakerNoteItem = 26023, kUserCommentItem = 26024;
inline constexpr int32_t kOriginalItem = 26025, kDigitizedItem = 26026, kOriginalSubSecItem = 26027,
                         kDigitizedSubSecItem = 26028;
inline constexpr int32_t kConditionsItem = 26062;
inline constexpr int32_t kStrTitle = 26007, kStrFirstTab = 26008, kStrNone = 26063, kStrProperty = 26064,
                         kStrValue = 26065, kStrBitsPerPixel = 26115, kStrWavFilter = 26116, kStrChooseSound = 26117,
                         kStrUndo = 26118, kStrRedo = 26119, kStrSoundNotFound = 26120;
}  // namespace camera

}  // namespace lm::rasterport
