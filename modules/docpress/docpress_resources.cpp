// The module's resources: its tool-list entry and the host version it needs.
#include "sdk/module_resources.h"

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = {lm::FourCC(LUMARO_MODULE_CODE), {0, 0, 0, 0, 0, 0}},
    .requiredHostVersion = {0x00, 0x08, 0x00, 0x00, 0x20},
    .strings = {},
    .blobs = {},
});
