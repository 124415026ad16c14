// The module's resources: its tool-list entry, the host version it needs and
// its texts.
#include "sdk/module_resources.h"

namespace {
constexpr lm::StringResource kStrings[] = {{1, "SVG Export Filter"}, {100, "SVG Export Filter"}};
}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = {lm::FourCC(LUMARO_MODULE_CODE), {0, 0, 0, 0, 0, 0}},
    .requiredHostVersion = {0x00, 0x08, 0x00, 0x00, 0x20},
    .strings = lm::ResourceList(kStrings),
    .blobs = {},
});
