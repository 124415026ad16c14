// The module's resources: its tool-list entry, the host version it needs, its
// texts and the options dialog.
#include "html_options_dialog.h"
#include "sdk/module_resources.h"

namespace {
constexpr lm::StringResource kStrings[] = {{1, "HTML Export Filter"}, {100, "HTML Export Filter"}};
const lm::BlobResource kBlobs[] = {lm::DialogBlob(lm::webpage::HtmlOptionsDialogTemplate())};
}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
