// The presenter's resources: its tool-list entry, texts, the Slide Show
// panel and the accelerator of its command.
#include "platform/windows_types.h"
#include "presenter_ids.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"

namespace {

using lm::DialogItemKind;
using namespace lm::presenter;

constexpr lm::StringResource kStrings[] = {
    {2000, "sec."},
    {19002, "Slide Show...\tF12"},
    {19003, "create %d bit %ldx%ld Slide Show"},
    {19004, "create Slide Show"},
    {19005, "Slide Show"},
    {19006, "Best"},
    {19007, "Fine"},
    {19008, "Good"},
    {19009, "Draft"},
};

constexpr lm::DialogItemTemplate kPanelItems[] = {
    {DialogItemKind::kCheckBox, kItemFit, {8, 8, 24, 180}, "Fit to screen"},
    {DialogItemKind::kCheckBox, kItemPointer, {28, 8, 44, 180}, "Show pointer"},
    {DialogItemKind::kCheckBox, kItemLoop, {48, 8, 64, 180}, "Loop"},
    {DialogItemKind::kCheckBox, kItemBuild, {68, 8, 84, 180}, "Progressive Build"},
    {DialogItemKind::kCheckBox, kItemMovie, {88, 8, 104, 180}, "Auto-Play QuickTime Movie"},
    {DialogItemKind::kCheckBox, kItemAdvance, {108, 8, 124, 110}, "Advance every "},
    {DialogItemKind::kEdit, kItemSeconds, {108, 112, 124, 150}, "0", 0.0},
    {DialogItemKind::kText, 2000, {108, 152, 124, 180}, "sec."},
    {DialogItemKind::kCheckBox, kItemAntiAlias, {128, 8, 144, 180}, "Anti-Aliased Play Quality"},
    {DialogItemKind::kCheckBox, kItemFromSelected, {148, 8, 164, 180}, "Start from Selected Slide"},
    {DialogItemKind::kButton, kItemPrev, {172, 8, 192, 60}, "Prev"},
    {DialogItemKind::kButton, kItemPlay, {172, 66, 192, 118}, "Play"},
    {DialogItemKind::kButton, kItemNext, {172, 124, 192, 176}, "Next"},
};
constexpr lm::DialogTemplate kPanel = {kPanelDialog, "Slide Show", 188, 200, lm::ResourceList(kPanelItems), 0, 0};

constexpr lm::AcceleratorEntry kAccelerators[] = {{0x7B /* F12 */, 0, kShowCommand}};

constexpr lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kPanel),
    {lm::kAcceleratorTableType, uint32_t(kAcceleratorTable), kAccelerators, sizeof kAccelerators},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
