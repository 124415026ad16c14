// The module's resources: its tool-list entry, the host version it needs and
// its texts and the options dialog.
#include "sdk/module_resources.h"
#include "svg_options_dialog.h"

namespace {
constexpr lm::StringResource kStrings[] = {{1, "SVG Export Filter"}, {100, "SVG Export Filter"}};
const lm::BlobResource kBlobs[] = {lm::DialogBlob(lm::vectorweb::SvgOptionsDialogTemplate())};
}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
