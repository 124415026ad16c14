// The module's resources: its tool-list entry and the host version it needs.
#include "sdk/module_resources.h"

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = {},
    .blobs = {},
});
