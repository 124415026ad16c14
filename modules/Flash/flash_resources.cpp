// The module's resources: its tool-list entry, the host version it needs and
// the options dialog.
#include "flash_options_dialog.h"
#include "sdk/module_resources.h"

namespace {
const lm::BlobResource kBlobs[] = {lm::DialogBlob(lm::flash::OptionsDialogTemplate())};
}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = {lm::FourCC(LUMARO_MODULE_CODE), {0, 0, 0, 0, 0, 0}},
    .requiredHostVersion = {0x00, 0x08, 0x00, 0x00, 0x20},
    .strings = {},
    .blobs = lm::ResourceList(kBlobs),
});
