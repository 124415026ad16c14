// The ids of the module's strings and dialog.
#pragma once

#include <cstdint>

namespace lm::exporter {

inline constexpr uint32_t kTitleOptions = 502;
inline constexpr uint32_t kStringDescription = 503;
inline constexpr uint32_t kStringKitFolder = 506;
inline constexpr uint32_t kStringKitDriver = 507;
inline constexpr uint32_t kMessageNoDisk = 508;
inline constexpr uint32_t kMessageNoMemory = 509;
inline constexpr uint32_t kButtonOk = 510;
inline constexpr uint32_t kMessageNoBitmaps = 511;
inline constexpr uint32_t kStringPreviewNone = 512;
inline constexpr uint32_t kStringPreviewTiff = 513;
inline constexpr uint32_t kMessageNotSupported = 514;

inline constexpr int16_t kOptionsDialog = 129;
inline constexpr int16_t kItemVersion55 = 304;
inline constexpr int16_t kItemVersion6 = 305;
inline constexpr int16_t kItemVersion7 = 306;
inline constexpr int16_t kItemVersion8 = 307;
inline constexpr int16_t kItemIgnoreTransparency = 309;
inline constexpr int16_t kItemBasicStrokeOnly = 310;
inline constexpr int16_t kItemResolution = 312;
inline constexpr int16_t kItemPreview = 317;
inline constexpr int16_t kItemVersionGroup = 301;
inline constexpr int16_t kItemAttributesGroup = 313;

}  // namespace lm::exporter
