// The module's resources: its tool-list entry, the host version it needs and
// its texts.
#include "sdk/module_resources.h"

namespace {
constexpr lm::StringResource kStrings[] = {{1, "SVG Export Filter"}, {100, "SVG Export Filter"}};
}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = {},
});
