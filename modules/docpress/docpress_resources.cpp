// The module's resources: its tool-list entry, the host version it needs,
// and the options dialog (its texts are the export messages).
#include "pdf_options_dialog.h"
#include "sdk/module_resources.h"

namespace {
const lm::BlobResource kBlobs[] = {lm::DialogBlob(lm::docpress::PdfOptionsDialogTemplate())};
}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .blobs = lm::ResourceList(kBlobs),
});
