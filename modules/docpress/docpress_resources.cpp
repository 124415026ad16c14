// The module's resources: its tool-list entry, the host version it needs,
// its texts and the options dialog.
#include "pdf_options_dialog.h"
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
const lm::BlobResource kBlobs[] = {lm::DialogBlob(lm::docpress::PdfOptionsDialogTemplate())};
}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
