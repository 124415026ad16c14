// The module's resources: its tool-list entry, the host version it needs and
// its texts.
#include "gradient_editor.h"
#include "level_popup.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Gradient Fills"},
    {2, "Gradient"},
    {10, "Radial"},
    {11, "Directional"},
    {12, "Shape"},
    {13, "Rectangular"},
    {14, "Elliptical"},
    {19001, "Gradient Fills"},
    {19003, "Untitled Gradient Fill"},
    {19102, "Vector Transparency"},
    {19103, "Directional Transparency Tool"},
    {19104, "Radial Transparency tool"},
    {19105, "Rectangular Transparency Tool"},
    {19106, "Elliptical Transparency Tool"},
    {19107, "Spiral Transparency Tool"},
    {19201, "Undo Vector Transparency"},
    {19202, "Redo Vector Transparency"},
    {19203, "Undo Vector Gradient"},
    {19204, "Redo Vector Gradient"},
    {19205, "Generating Gradient"},
    {19206, "Generating Transparency"},
    {19210,
     "The tool does not apply to the current selection. Either no object is selected or the selection contains an "
     "object not valid for this tool."},
};

using lm::DialogItemKind;
using lm::ItemPlace;
using namespace lm::gradient;

// The gradient panel, in dialog units.
constexpr lm::DialogItemTemplate kEditorItems[] = {
    {DialogItemKind::kText, -1, ItemPlace(2, 7, 50, 18), "Gradient"},
    {DialogItemKind::kEdit, kEditorName, ItemPlace(62, 5, 113, 16), ""},
    {DialogItemKind::kUserDrawn, kEditorRamp, ItemPlace(0, 27, 180, 28), ""},
    {DialogItemKind::kColor, kEditorStopColor, ItemPlace(0, 60, 32, 18), ""},
    {DialogItemKind::kUserDrawn, kEditorPreview, ItemPlace(63, 58, 57, 57), ""},
    {DialogItemKind::kUserDrawn, kEditorSwatch, ItemPlace(125, 59, 55, 55), ""},
    {DialogItemKind::kCheckBox, kEditorRainbow, ItemPlace(0, 85, 61, 13), "Rainbow"},
    {DialogItemKind::kRadio, kEditorClockwise, ItemPlace(5, 100, 22, 17), ""},
    {DialogItemKind::kRadio, kEditorCounterClockwise, ItemPlace(29, 100, 22, 17), "", 1},
    {DialogItemKind::kText, -1, ItemPlace(0, 121, 25, 18), "Style"},
    {DialogItemKind::kPopup, kEditorStyle, ItemPlace(40, 119, 84, 14), "", 1},
    {DialogItemKind::kEdit, kEditorAngle, ItemPlace(135, 119, 40, 18), "0"},
    {DialogItemKind::kText, kEditorDegreeSign, ItemPlace(177, 118, 10, 18), "\xB0"},
    {DialogItemKind::kCheckBox, kEditorFullTurn, ItemPlace(5, 142, 40, 13), "360\xB0"},
    {DialogItemKind::kCheckBox, kEditorTurnDirection, ItemPlace(47, 141, 22, 17), ""},
    {DialogItemKind::kButton, kEditorEdit, ItemPlace(130, 140, 50, 18), "Edit"},
    {DialogItemKind::kButton, kEditorApply, ItemPlace(138, 152, 40, 18), "Apply"},
};
// Neither Return nor Escape acts: the panel applies only through Apply.
constexpr lm::DialogTemplate kEditor = {kEditorDialog, "", 180, 158, lm::ResourceList(kEditorItems), 0, 0};

// The level pop-up of the transparency tools.
constexpr lm::DialogItemTemplate kLevelItems[] = {
    {DialogItemKind::kSlider, kLevelPopupSlider, ItemPlace(4, 6, 100, 14), ""},
    {DialogItemKind::kText, kLevelPopupText, ItemPlace(106, 6, 36, 14), ""},
};
constexpr lm::DialogTemplate kLevelPopup = {kLevelPopupDialog, "", 145, 25, lm::ResourceList(kLevelItems), 0, 0};

constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kEditor), lm::DialogBlob(kLevelPopup)};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
