// The Column Guides dialog's pictures, as 24-bit bitmap resources: the two
// small pages of the preview (columns across on an upright page, tiers down
// on one lying on its side) the preview draws its column edges over, and
// the faces of the preset and Text Flow items, each off and on.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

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
    {19400, 19423}, {19401, 19425}, {19402, 19427}, {19403, 19429}, {19404, 19431}, {19455, 19434}, {19456, 19436},
    {19457, 19438}, {19405, 19440}, {19406, 19442}, {19447, 19450}, {19448, 19452},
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
