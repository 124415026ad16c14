// The two small page pictures of the Column Guides preview: a page with its
// columns across (portrait) and one with its tiers down (landscape), as
// 24-bit bitmap resources the preview draws its column edges over.
#pragma once

#include <cstdint>
#include <vector>

namespace lm::guides {

inline constexpr const char* kBitmapResourceType = "BITMAP";
inline constexpr int32_t kAcrossPagePicture = 19433;
inline constexpr int32_t kVerticalPagePicture = 19444;
inline constexpr int32_t kPagePictureLong = 80;
inline constexpr int32_t kPagePictureShort = 62;

// The bitmap's bytes (header, then bottom-up rows): white, framed in gray.
std::vector<uint8_t> PagePicture(int32_t width, int32_t height);

}  // namespace lm::guides
