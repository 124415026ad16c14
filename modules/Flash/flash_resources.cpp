// The module's resources: its tool-list entry, the host version it needs and
// the options dialog.
#include "flash_options_dialog.h"
#include "sdk/module_resources.h"

namespace {
const lm::BlobResource kBlobs[] = {lm::DialogBlob(lm::flash::OptionsDialogTemplate())};
}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = {},
    .blobs = lm::ResourceList(kBlobs),
});
