// The slicer's resources: its tool-list entry and its two strings (every
// other text is in the message table).
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Image Slicer"},
    {100, "Image Slicer"},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = {lm::FourCC(LUMARO_MODULE_CODE), {0x01000040, 0x00010080, 0x02010000, 0, 0, 0}},
    .strings = lm::ResourceList(kStrings),
});
