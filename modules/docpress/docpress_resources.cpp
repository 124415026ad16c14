// The module's resources: its tool-list entry and the host version it needs.
#include "sdk/module_resources.h"

namespace {
constexpr lm::StringResource kStrings[] = {
    {4116,
     "Embedding of font %s has been forbidden by its vendor, meaning that the font must not be modified, embedded or "
     "exchanged in any matter without first obtaining permission of the legal owner of the font.  Do you have "
     "permission to embed %s font?"},
    {24579, "&Yes"},
    {24580, "&No"},
};
}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = {},
});
