// The module's resources: its tool-list entry, its texts, the Blend palette
// and its accelerator.
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Blend"},
    {10, "Choose Points"},
    {11, "Choose Path"},
    {12, "Blend Objects"},
    {13, "Blen&d...\tCtrl+Alt+B"},
    {14, "Displays the Blend palette"},
    {15, "Blend..."},
    {1102, "Blending objects"},
    {1108, "blend"},
    {1109, "Could not blend objects because of insufficient memory."},
    {1110, "OK"},
    {1111, "Reverting changes"},
    {1112, " "},
    {1113, "Undo Blend"},
    {1114, "Redo Blend"},
    {1116, "Tops"},
    {1117, "Centers"},
    {1118, "Bottom"},
    {1120, "Bind to Path"},
    {1235, "Bind To &Path"},
    {1236, "Bind the selected object to the selected path"},
    {1237, "bind to path"},
    {1238, "bind object to the path"},
    {1239, "of invalid selection"},
    {1240, "selection includes a complex object not converted to a path"},
    {1241, "Undo Bind To Path"},
    {1242, "Redo Bind To Path"},
    {1243, "the path has no length"},
    {1244, "the selection is neither two or more objects that can be blended nor a blend group"},
    {1500, "Set the number of objects to create"},
    {1501, "Circles color wheel to assign blend colors"},
    {1502, "Circle color wheel clockwise"},
    {1503, "Circle color wheel counter-clockwise"},
    {1504, "Binds the blend objects to path you select"},
    {1505, "Lets you select blend points on 2 objects (Ctrl+click points to reverse direction)"},
    {1506, "Lets you re-blend by editing with Direct Selection tool"},
};

using lm::DialogItemKind;
using lm::ItemPlace;

// The Blend palette; an item's text ends in "-+" and the string of its tip.
constexpr lm::DialogItemTemplate kPaletteItems[] = {
    {DialogItemKind::kText, -1, ItemPlace(6, 8, 50, 10), "# of shapes:"},
    {DialogItemKind::kEdit, 21, ItemPlace(60, 6, 40, 13), "-+1500"},
    {DialogItemKind::kCheckBox, 22, ItemPlace(6, 24, 80, 10), "Rainbow colors-+1501"},
    {DialogItemKind::kRadio, 24, ItemPlace(100, 22, 20, 14), "-+1502"},
    {DialogItemKind::kRadio, 25, ItemPlace(124, 22, 20, 14), "-+1503"},
    {DialogItemKind::kCheckBox, 26, ItemPlace(6, 40, 90, 10), "Bind to a path-+1504"},
    {DialogItemKind::kCheckBox, 27, ItemPlace(6, 54, 90, 10), "Point to point-+1505"},
    {DialogItemKind::kCheckBox, 28, ItemPlace(6, 68, 90, 10), "Dynamic-+1506"},
    {DialogItemKind::kButton, 3, ItemPlace(120, 82, 50, 14), "Apply"},
};
constexpr lm::DialogTemplate kPalette = {1, "Blend Objects", 180, 101, lm::ResourceList(kPaletteItems), 3, 0, true};

// The Bind To Path dialog.
constexpr lm::DialogItemTemplate kBindItems[] = {
    {DialogItemKind::kText, -1, ItemPlace(6, 8, 50, 10), "# of copies "},
    {DialogItemKind::kEdit, 21, ItemPlace(60, 6, 40, 13), ""},
    {DialogItemKind::kCheckBox, 31, ItemPlace(6, 26, 120, 10), "Rotate objects to path"},
    {DialogItemKind::kText, 29, ItemPlace(6, 44, 60, 10), "Align to Object:"},
    {DialogItemKind::kPopup, 30, ItemPlace(70, 42, 70, 14), ""},
    {DialogItemKind::kButton, 2, ItemPlace(66, 70, 50, 14), "Cancel"},
    {DialogItemKind::kButton, 1, ItemPlace(122, 70, 50, 14), "OK"},
};
constexpr lm::DialogTemplate kBindDialog = {2, "Bind to Path", 180, 91, lm::ResourceList(kBindItems), 1, 2, true};

// Ctrl+Alt+B opens the palette.
constexpr lm::AcceleratorEntry kAccelerators[] = {{'B', lm::kModifierControl | lm::kModifierAlt, 10001}};

constexpr lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kPalette),
    lm::DialogBlob(kBindDialog),
    {lm::kAcceleratorTableType, 285, kAccelerators, sizeof kAccelerators},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
