// The Arrow Manager's resources: its tool-list entry, its texts and tips,
// the panel (dialog 200) and the Classic Arrows dialog (750).
#include "button_bitmaps.h"
#include "linecaps_ids.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Arrow Manager"},
    {2, "The arrowhead of the selected path is damaged and is not shown."},
    {3, "The arrowhead could not be made of this shape."},
    {1600,
     "Drag object into box to create an arrowhead. Drag arrowhead to position it. Drag handles to resize "
     "arrowhead."},
    {1601, "Ending arrowhead. Drag into scroll list to store arrowhead in palette."},
    {1602, "Starting arrowhead. Drag into scroll list to store arrowhead in palette."},
    {1603, "Preview magnification"},
    {1604, "Centers arrowhead's vertical axis on path endpoint"},
    {1605, "Centers arrowhead's horizontal axis on path"},
    {1606, "Flips arrowhead left to right"},
    {1607, "Flips arrowhead top to bottom"},
    {1608, "Draws arrowhead at each anchor point of a path"},
    {1609, "Applies a path's pen size to arrowhead"},
    {1610, "Applies a path's pen ink to arrowhead"},
    {1611, "Mirrors arrowheads at start and end points"},
    {1612, "Applies settings to selected objects, or makes settings current"},
};

using lm::DialogItemKind;
using lm::ItemPlace;
using namespace lm::linecaps;

// The panel, in its pixels; a text's tip follows "-+". Texts are a dialog
// font's cell (13 pixels) high and as wide as their labels, so none is cut.
constexpr lm::DialogItemTemplate kPanelItems[] = {
    {DialogItemKind::kUserDrawn, kStartWell, ItemPlace(8, 14, kWellWidth, kWellHeight), "-+1602"},
    {DialogItemKind::kUserDrawn, kEndWell, ItemPlace(52, 14, kWellWidth, kWellHeight), "-+1601"},
    {DialogItemKind::kUserDrawn, kEditBoxItem, ItemPlace(104, 4, kEditBoxWidth, kEditBoxHeight), "-+1600"},
    {DialogItemKind::kEdit, kMagnificationItem, ItemPlace(104, 88, 46, 14), "200%-+1603"},
    {DialogItemKind::kText, -1, ItemPlace(8, 66, 88, 13), "Mimic Pen"},
    {DialogItemKind::kCheckBox, kColorItem, ItemPlace(8, 80, 46, 13), "Color-+1610"},
    {DialogItemKind::kCheckBox, kSizeItem, ItemPlace(56, 80, 44, 13), "Size-+1609"},
    {DialogItemKind::kCheckBox, kSegmentsItem, ItemPlace(8, 108, 124, 13), "Place on segments-+1608"},
    {DialogItemKind::kCheckBox, kMirrorItem, ItemPlace(8, 94, 60, 13), "Mirror-+1611"},
    {DialogItemKind::kText, -1, ItemPlace(152, 86, 40, 13), "Center"},
    {DialogItemKind::kText, -1, ItemPlace(152, 99, 40, 13), "Flip"},
    {DialogItemKind::kText, -1, ItemPlace(192, 112, 64, 13), "Horizontal"},
    {DialogItemKind::kText, -1, ItemPlace(192, 125, 48, 13), "Vertical"},
    {DialogItemKind::kUserDrawn, kCenterAlongItem, ItemPlace(192, 86, 12, 12), "-+1604"},
    {DialogItemKind::kUserDrawn, kCenterAcrossItem, ItemPlace(206, 86, 12, 12), "-+1605"},
    {DialogItemKind::kUserDrawn, kFlipLeftRightItem, ItemPlace(192, 98, 12, 12), "-+1606"},
    {DialogItemKind::kUserDrawn, kFlipTopBottomItem, ItemPlace(206, 98, 12, 12), "-+1607"},
    {DialogItemKind::kButton, kApplyItem, ItemPlace(8, 124, 44, 14), "Apply-+1612"},
    {DialogItemKind::kButton, kClassicArrowsItem, ItemPlace(54, 124, 90, 14), "Classic Arrows"},
    // Set by the host when the panel is to serve one end only.
    {DialogItemKind::kEdit, kPanelModeCommand, ItemPlace(0, 0, 0, 0), "3", 3},
    // Last, so that the wells lie over it.
    {DialogItemKind::kUserDrawn, kWellBracketsItem, ItemPlace(0, 6, 100, 58), ""},
};
// No item answers Return or Escape: the panel applies only when Apply is pressed.
constexpr lm::DialogTemplate kPanel = {kPanelDialog, "Arrow Manager", 258, 142, lm::ResourceList(kPanelItems), 0, 0};

constexpr lm::DialogItemTemplate kClassicItems[] = {
    {DialogItemKind::kRadio, kTriangleItem, ItemPlace(12, 16, 70, 12), "Triangle"},
    {DialogItemKind::kRadio, kPieItem, ItemPlace(12, 30, 70, 12), "Pie", 1},
    {DialogItemKind::kRadio, kDiamondItem, ItemPlace(12, 44, 70, 12), "Diamond"},
    {DialogItemKind::kRadio, kCircleItem, ItemPlace(12, 58, 70, 12), "Circle"},
    {DialogItemKind::kRadio, kLineItem, ItemPlace(12, 72, 70, 12), "Line"},
    {DialogItemKind::kCheckBox, kWitnessItem, ItemPlace(92, 8, 60, 12), "Witness"},
    {DialogItemKind::kCheckBox, kHollowItem, ItemPlace(92, 22, 60, 12), "Hollow"},
    {DialogItemKind::kRadio, kFullItem, ItemPlace(92, 40, 60, 12), "Full", 1},
    {DialogItemKind::kRadio, kTopItem, ItemPlace(92, 54, 60, 12), "Top"},
    {DialogItemKind::kRadio, kBottomItem, ItemPlace(92, 68, 60, 12), "Bottom"},
    {DialogItemKind::kUserDrawn, kPreviewItem, ItemPlace(160, 8, 80, 80), ""},
    {DialogItemKind::kButton, 1, ItemPlace(130, 96, 50, 14), "OK"},
    {DialogItemKind::kButton, 2, ItemPlace(190, 96, 50, 14), "Cancel"},
    // Last, so that its radio buttons lie over it.
    {DialogItemKind::kGroupBox, -1, ItemPlace(6, 4, 80, 84), "Basic Types:"},
};
constexpr lm::DialogTemplate kClassic = {kClassicDialog, "Arrow Manager", 248, 116, lm::ResourceList(kClassicItems)};

constexpr ButtonBitmap kButtonUp = MakeButtonBitmap(false);
constexpr ButtonBitmap kButtonDown = MakeButtonBitmap(true);

constexpr lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kPanel),
    lm::DialogBlob(kClassic),
    {"BITMAP", kButtonUpBitmap, kButtonUp.data(), kButtonUp.size()},
    {"BITMAP", kButtonDownBitmap, kButtonDown.data(), kButtonDown.size()},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
