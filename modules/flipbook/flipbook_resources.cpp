// The module's resources: its tool-list entry and its strings.
#include "flipbook_ids.h"
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Animated GIF"},
    {lm::flipbook::kStringObjectName, "Animated GIF"},
    {lm::flipbook::kStringTypeName, "GIF Animated"},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = {lm::FourCC(LUMARO_MODULE_CODE), {0x00000010, 0x00000014, 0x02000000, 0x00004000, 0, 0}},
    .strings = lm::ResourceList(kStrings),
});
