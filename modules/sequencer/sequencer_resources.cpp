// The sequencer's resources: its tool-list entry, its texts and the
// Sequences palette (dialog 100), which opens empty for now.
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sequencer_ids.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Sequences Palette"},
    {100, "Sequences Palette"},
    {1213, "Save Sequences Set"},
    {1214, "Save Sequences Set"},
    {1215, "Load Sequences Set"},
    {1216, "Load Sequences Set"},
    {1217, "Sequences..."},
    {1230, "Stop"},
    {1231, "Continue"},
    {1240, "Save changes to Sequence Set: "},
    {1241, "Yes"},
    {1242, "No"},
    {1249, "Display Sequences palette"},
    {1250, "Sequences\\Standard.LMA"},
    {1251, "Set 1"},
    {1252, "Sequence 1"},
    {1253, "The sequence set file's path is too long to be remembered; choose a shorter one."},
};

constexpr lm::DialogTemplate kPalette = {lm::sequencer::kPaletteDialog, "Sequences", 200, 240, {}, 0, 0};

const lm::BlobResource kBlobs[] = {lm::DialogBlob(kPalette)};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
