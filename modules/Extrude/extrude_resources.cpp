// The module's resources: its tool-list entry, the host version it needs and
// its texts.
#include "palette_ids.h"
#include "palettekit/bitmaps.h"
#include "preset_panels.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

#include "extrude_bitmaps.inc"

namespace {

constexpr lm::StringResource kStrings[] = {
    {150, "E&xtrude..."},
    {158, "Extrude"},
    {159, "Extrude..."},
    {205, "Parallel"},
    {206, "Circular"},
    {207, "Sweep"},
    {22001, "Extrude tool creates 3D objects from draw objects"},
    {22002, "Extruded Object"},
    {22003, "apply extrusion"},
    {22004, "the selection is locked"},
    {22005, "there are too many points. Please reduce the number of points"},
    {22006, "there are too many disjoint objects in the composite"},
    {22007, "memory is not available"},
    {22008, "You cannot us the Circular or Sweep methods to extrude text. Please select the Parallel method."},
    {22009, "You cannot circularly extrude a Composite Object. Please switch to Parallel Extrusion."},
    {22010, "You cannot circularly extrude a Group. Please switch to Parallel Extrusion."},
    {22011, "There is an Image. You cannot Extrude an Image."},
    {22012, "Extrusions cannot be applied to this object."},
    {22013, "You cannot circularly extrude this object. Please switch to Parallel Extrusion."},
    {22014, "extrude"},
    {22015, "Undo Extrude"},
    {22016, "Redo Extrude"},
    {22017, "Undo Edit Extrude"},
    {22018, "Redo Edit Extrude"},
    {22019, "Undo Exit Extrude"},
    {22020, "Redo Exit Extrude"},
    {22021, "Undo Enter Extrude"},
    {22022, "Redo Enter Extrude"},
    {22023, "Undo Apply Extrude"},
    {22024, "Redo Apply Extrude"},
    {22025, "Undo EndSurf"},
    {22026, "Redo EndSurf"},
    {22027, "Unable to extrude linked text. Use the Unlink Tool to unlink text."},
    {22028, "Extruding flow text will loose all undisplayed text. Would you like to continue?"},
    {22029, "Text that begins with a double-byte character was left out of the extrusion."},
    {22030, "The light should be applied on a 3D object"},
    {22031, "This extruded object is damaged: its 3D orientation cannot be edited."},
    {22032, "Set radius of extrusion by dragging the mirror axis."},
};

using lm::DialogItemKind;
using lm::ItemPlace;
using namespace lm::extrude;

// The palette (dialog 117); places in dialog units. The type picture and
// the light preview are drawn at their pixel sizes.
constexpr lm::DialogItemTemplate kPaletteItems[] = {
    {DialogItemKind::kToolbar, 108, ItemPlace(24, 0, 150, 44)},
    {DialogItemKind::kCheckBox, kItemExpander, ItemPlace(0, 28, 18, 22)},
    {DialogItemKind::kPopup, kItemType, ItemPlace(3, 55, 100, 115)},
    {DialogItemKind::kEdit, kItemSweepAngle, ItemPlace(115, 55, 45, 22)},
    {DialogItemKind::kText, kItemDegreeMark, ItemPlace(162, 52, 6, 13), "o"},
    {DialogItemKind::kText, 1131, ItemPlace(5, 87, 110, 13), "Smooth factor [1..100]:"},
    {DialogItemKind::kEdit, kItemSmoothing, ItemPlace(115, 84, 42, 22)},
    {DialogItemKind::kUserDrawn, kItemTypePicture, ItemPlace(113, 105, 65, 65), "", 0.0, true},
    {DialogItemKind::kText, kItemStepsLabel, ItemPlace(5, 113, 110, 13), "# of Steps:"},
    {DialogItemKind::kEdit, kItemSteps, ItemPlace(62, 111, 42, 22)},
    {DialogItemKind::kText, -1, ItemPlace(5, 138, 60, 13), "Light Color:"},
    {DialogItemKind::kColor, kItemLightColor, ItemPlace(62, 136, 35, 20)},
    {DialogItemKind::kText, -1, ItemPlace(10, 160, 40, 13), "Back"},
    {DialogItemKind::kText, -1, ItemPlace(72, 160, 30, 13), "Front"},
    {DialogItemKind::kSlider, kItemLightDepth, ItemPlace(6, 175, 100, 20)},
    {DialogItemKind::kText, -1, ItemPlace(10, 196, 80, 15), "Light intensity"},
    {DialogItemKind::kSlider, kItemDiffuse, ItemPlace(6, 211, 100, 20)},
    {DialogItemKind::kText, -1, ItemPlace(5, 233, 110, 13), "Light Source:"},
    {DialogItemKind::kText, 104, ItemPlace(5, 251, 10, 13), "X"},
    {DialogItemKind::kText, 105, ItemPlace(64, 251, 10, 13), "Y"},
    {DialogItemKind::kText, 106, ItemPlace(123, 251, 10, 13), "Z"},
    {DialogItemKind::kEdit, kItemLightX, ItemPlace(15, 249, 45, 22)},
    {DialogItemKind::kEdit, kItemLightY, ItemPlace(74, 249, 45, 22)},
    {DialogItemKind::kEdit, kItemLightZ, ItemPlace(133, 249, 45, 22)},
    {DialogItemKind::kText, -1, ItemPlace(10, 273, 120, 15), "Ambient light intensity"},
    {DialogItemKind::kSlider, kItemAmbient, ItemPlace(6, 288, 100, 20)},
    {DialogItemKind::kText, -1, ItemPlace(5, 311, 110, 13), "Rotation angles:"},
    {DialogItemKind::kText, -1, ItemPlace(5, 329, 8, 13), "X"},
    {DialogItemKind::kText, -1, ItemPlace(66, 329, 8, 13), "Y"},
    {DialogItemKind::kText, -1, ItemPlace(125, 329, 8, 13), "Z"},
    {DialogItemKind::kEdit, kItemRotationX, ItemPlace(15, 327, 51, 22)},
    {DialogItemKind::kEdit, kItemRotationY, ItemPlace(74, 327, 51, 22)},
    {DialogItemKind::kEdit, kItemRotationZ, ItemPlace(133, 327, 51, 22)},
    {DialogItemKind::kUserDrawn, kItemLightPreview, ItemPlace(113, 172, 65, 65), "", 0.0, true},
    {DialogItemKind::kButton, kItemApply, ItemPlace(118, 354, 60, 12), "Apply"},
};
// No OK or Cancel: Apply is the palette's one button.
constexpr lm::DialogTemplate kPalette = {
    kPaletteDialog, "Extrude", 178, 375, lm::ResourceList(kPaletteItems), 0, 0, true};

// The preset panels: one list of pictures filling each.
constexpr lm::DialogItemTemplate kParallelPanelItems[] = {
    {DialogItemKind::kDrawnList, kPanelPictures, ItemPlace(0, 0, 100, 50)}};
constexpr lm::DialogItemTemplate kRevolutionPanelItems[] = {
    {DialogItemKind::kDrawnList, kPanelPictures, ItemPlace(0, 0, 93, 62)}};
constexpr lm::DialogItemTemplate kLightPanelItems[] = {
    {DialogItemKind::kDrawnList, kPanelPictures, ItemPlace(0, 0, 78, 78)}};
constexpr lm::DialogTemplate kParallelPanelDialog = {
    kParallelPanel, "", 100, 50, lm::ResourceList(kParallelPanelItems), 0, 0};
constexpr lm::DialogTemplate kRevolutionPanelDialog = {
    kRevolutionPanel, "", 93, 62, lm::ResourceList(kRevolutionPanelItems), 0, 0};
constexpr lm::DialogTemplate kLightPanelDialog = {kLightPanel, "", 78, 78, lm::ResourceList(kLightPanelItems), 0, 0};

const lm::BlobResource kBlobs[] = {lm::DialogBlob(kPalette), lm::DialogBlob(kParallelPanelDialog),
                                   lm::DialogBlob(kRevolutionPanelDialog), lm::DialogBlob(kLightPanelDialog),
                                   LUMARO_EXTRUDE_BITMAPS};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
