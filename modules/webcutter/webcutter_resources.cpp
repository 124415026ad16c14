// The slicer's resources: its tool-list entry, its two strings and its
// dialog layouts (every other text is in the message table).
#include "sdk/module_resources.h"
#include "slicer_dialog_templates.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Image Slicer"},
    {100, "Image Slicer"},
};
const lm::BlobResource kBlobs[] = {
    lm::DialogBlob(lm::webcutter::ExportDialogTemplate()),
    lm::DialogBlob(lm::webcutter::PropertiesDialogTemplate()),
    lm::DialogBlob(lm::webcutter::PrefsDialogTemplate()),
    lm::DialogBlob(lm::webcutter::DividerDialogTemplate()),
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = {lm::FourCC(LUMARO_MODULE_CODE), {0x01000040, 0x00010080, 0x02010000, 0, 0, 0}},
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
