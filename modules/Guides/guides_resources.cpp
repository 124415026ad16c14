// The guides module's resources: its tool-list entry, texts, the Grids and
// Guide dialogs and the F9 accelerator of the Grids command.
#include "guides_ids.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"

namespace {

using namespace lm::guides;

constexpr lm::StringResource kStrings[] = {
    {1, "Guides"},
    {kStrGridsHelp, "Restrict the size and placement of objects"},
    {kStrGridsItem, "&Grids...\tF9"},
    {kStrGridsTitle, "Grids"},
    {kStrUndoGrid, "Undo Grid Changes"},
    {kStrRedoGrid, "Redo Grid Changes"},
    {kStrChangeGrid, "change grid"},
    {kStrColumnGuidesItem, "&Column Guides..."},
    {kStrSectionToolName, "Section tool"},
    {kStrColumnGuidesHelp, "Define column guides"},
    {kStrGuideTitle, "Guides"},
    {kStrHorizontal, "Horizontal"},
    {kStrVertical, "Vertical"},
    {kStrUndoGuide, "Undo Guide Changes"},
    {kStrRedoGuide, "Redo Guide Changes"},
    {kStrChangeGuide, "change guide"},
};

using lm::DialogItemKind;
using lm::ItemPlace;

constexpr lm::DialogItemTemplate kGridsItems[] = {
    {DialogItemKind::kText, -1, ItemPlace(10, 12, 90, 14), "Line distance X: "},
    {DialogItemKind::kEdit, kItemLineDistanceX, ItemPlace(105, 10, 60, 16)},
    {DialogItemKind::kText, -1, ItemPlace(10, 34, 90, 14), "Line distance Y: "},
    {DialogItemKind::kEdit, kItemLineDistanceY, ItemPlace(105, 32, 60, 16)},
    {DialogItemKind::kText, -1, ItemPlace(10, 56, 90, 14), "Snap factor X: "},
    {DialogItemKind::kEdit, kItemSnapFactorX, ItemPlace(105, 54, 60, 16)},
    {DialogItemKind::kText, -1, ItemPlace(10, 78, 90, 14), "Snap factor Y: "},
    {DialogItemKind::kEdit, kItemSnapFactorY, ItemPlace(105, 76, 60, 16)},
    {DialogItemKind::kCheckBox, kItemSnapToX, ItemPlace(10, 100, 80, 14), "Snap to X "},
    {DialogItemKind::kCheckBox, kItemSnapToY, ItemPlace(95, 100, 80, 14), "Snap to Y"},
    {DialogItemKind::kButton, kItemCancel, ItemPlace(50, 124, 55, 18), "Cancel"},
    {DialogItemKind::kButton, kItemOk, ItemPlace(110, 124, 55, 18), "OK"},
};
constexpr lm::DialogTemplate kGridsDialogTemplate = {kGridsDialog, "Grids", 180, 150, lm::ResourceList(kGridsItems)};

constexpr lm::DialogItemTemplate kGuideItems[] = {
    {DialogItemKind::kText, -1, ItemPlace(10, 12, 90, 14), "Guide type: "},
    {DialogItemKind::kPopup, kItemGuideType, ItemPlace(105, 10, 80, 16)},
    {DialogItemKind::kText, -1, ItemPlace(10, 34, 90, 14), "Guide position: "},
    {DialogItemKind::kEdit, kItemGuidePosition, ItemPlace(105, 32, 80, 16)},
    {DialogItemKind::kButton, kItemCancel, ItemPlace(70, 58, 55, 18), "Cancel"},
    {DialogItemKind::kButton, kItemOk, ItemPlace(130, 58, 55, 18), "OK"},
};
constexpr lm::DialogTemplate kGuideDialogTemplate = {kGuideDialog, "Guides", 195, 84, lm::ResourceList(kGuideItems)};

// F9 runs the Grids command (the host's command 10001: the item of number 1).
constexpr lm::AcceleratorEntry kAccelerators[] = {{0x78 /* F9 */, 0, 10001}};

constexpr lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kGridsDialogTemplate),
    lm::DialogBlob(kGuideDialogTemplate),
    {lm::kAcceleratorTableType, uint32_t(kAcceleratorTable), kAccelerators, sizeof kAccelerators},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
