// The Column Guides dialog's pictures, as 24-bit bitmap resources: the two
// small pages of the preview (columns across on an upright page, tiers down
// on one lying on its side) the preview draws its column edges over, and
// the faces of the preset and Text Flow items, each off and on.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "guides_ids.h"

namespace lm::guides {

inline constexpr const char* kBitmapResourceType = "BITMAP";
inline constexpr int32_t kAcrossPagePicture = 19433;
inline constexpr int32_t kVerticalPagePicture = 19444;
inline constexpr int32_t kPagePictureLong = 80;
inline constexpr int32_t kPagePictureShort = 62;

// The bitmap's bytes (header, then bottom-up rows): white, framed in gray.
std::vector<uint8_t> PagePicture(int32_t width, int32_t height);

// A picture item of the dialog and its face when off; the face when on is
// the next bitmap.
struct PictureItem {
  int16_t item;
  int32_t offPicture;
};
// Across: one, two, three equal columns, two with a narrow left, two with a
// narrow right; vertical: one to five tiers; then the Text Flow pair.
inline constexpr PictureItem kPictureItems[] = {
    {kItemOneColumn, 19423},   {kItemTwoColumns, 19425}, {kItemThreeColumns, 19427},    {kItemNarrowLeft, 19429},
    {kItemNarrowRight, 19431}, {kItemOneTier, 19434},    {kItemTwoTiers, 19436},        {kItemThreeTiers, 19438},
    {kItemFourTiers, 19440},   {kItemFiveTiers, 19442},  {kItemFlowLeftToRight, 19450}, {kItemFlowRightToLeft, 19452},
};
inline constexpr int32_t kPresetFaceSize = 30;
inline constexpr int32_t kFlowFaceWidth = 30, kFlowFaceHeight = 18;
// The faces' grays: the paper, a column and the ground of a face that is on.
inline constexpr uint8_t kFacePaper = 255, kFaceColumn = 0, kFaceOnGround = 64;

// A preset's face: a page whose columns (across) or tiers (stacked) have
// the relative sizes `parts`.
std::vector<uint8_t> PresetPicture(std::span<const int32_t> parts, bool vertical, bool on);
// A Text Flow face: two columns and an arrow that points the way text runs.
std::vector<uint8_t> FlowPicture(bool leftToRight, bool on);

}  // namespace lm::guides
