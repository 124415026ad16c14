// The align module's resources: its tool-list entry, its texts, the palette,
// its button pictures and the F6 accelerator.
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"

#include "align_pictures.inc"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Align"},
    {97, "Align..."},
    {119, "Align"},
    {120, "Each Other"},
    {121, "Grid"},
    {122, "Printable Area"},
    {123, "Document"},
    {1501, "Sets reference for align/distribute"},
    {1502, "Align objects by moving up or down"},
    {1503, "Distribute objects by moving up or down"},
    {1504, "No vertical alignment"},
    {1505, "Align top edges"},
    {1506, "Align centers"},
    {1507, "Align bottom edges"},
    {1508, "Distribute space between items"},
    {1509, "Distribute space from top edges"},
    {1510, "Distribute space from centers"},
    {1511, "Distribute space from bottom edges"},
    {1512, "No horizontal alignment"},
    {1513, "Align left edges"},
    {1514, "Align centers"},
    {1515, "Align right edges"},
    {1516, "Distribute space between items"},
    {1517, "Distribute space from left edges"},
    {1518, "Distribute space from centers"},
    {1519, "Distribute space from right edges"},
    {1520, "Includes stroke size in placement"},
    {1521, "Align objects by moving left or right"},
    {1522, "Distribute objects by moving left or right"},
    {1523, "Show Palette... \tF6"},
    {19001, "align selected objects"},
    {19002, "distribute selected objects"},
    {19003, "Align"},
    {19004, "Top"},
    {19005, "Bottom"},
    {19006, "Center Horizontal"},
    {19007, "Left"},
    {19008, "Right"},
    {19009, "Center Vertical"},
    {19010, "Center"},
    {19011, "Undo Align"},
    {19012, "Redo Align"},
    {19013, "Align object(s)."},
    {19014, "This page doesn't have a grid. Would you like to create one and continue?"},
    {19015, "Align Top"},
    {19016, "Align top"},
    {19017, "Align bottom"},
    {19018, "Align horizontal centers"},
    {19019, "Align left"},
    {19020, "Align right"},
    {19021, "Align vertical centers"},
    {19022, "Align vertical/horizontal centers"},
    {19023, "align objects"},
    {19024, "objects in the selection are on locked layers"},
};

using lm::DialogItemKind;
using lm::ItemPlace;

// The palette, in dialog units; a button's text is "-+" and its tip.
constexpr lm::DialogItemTemplate kPaletteItems[] = {
    {DialogItemKind::kText, -1, ItemPlace(7, 6, 46, 10), "Align to:"},
    {DialogItemKind::kPopup, 200, ItemPlace(56, 3, 121, 14), "-+1501", 1},
    {DialogItemKind::kGroupBox, 242, ItemPlace(6, 24, 168, 64), " Vertical "},
    {DialogItemKind::kText, -1, ItemPlace(12, 46, 46, 10), "Align-+1502"},
    {DialogItemKind::kText, -1, ItemPlace(12, 66, 46, 10), "Distribute-+1503"},
    {DialogItemKind::kRadio, 210, ItemPlace(62, 39, 21, 21), "-+1504", 1},
    {DialogItemKind::kRadio, 211, ItemPlace(84, 39, 21, 21), "-+1505"},
    {DialogItemKind::kRadio, 212, ItemPlace(106, 39, 21, 21), "-+1506"},
    {DialogItemKind::kRadio, 213, ItemPlace(128, 39, 21, 21), "-+1507"},
    {DialogItemKind::kRadio, 218, ItemPlace(150, 39, 21, 21), "-+1502"},
    {DialogItemKind::kRadio, 214, ItemPlace(84, 63, 21, 21), "-+1508"},
    {DialogItemKind::kRadio, 215, ItemPlace(106, 63, 21, 21), "-+1509"},
    {DialogItemKind::kRadio, 216, ItemPlace(128, 63, 21, 21), "-+1510"},
    {DialogItemKind::kRadio, 217, ItemPlace(150, 63, 21, 21), "-+1511"},
    {DialogItemKind::kGroupBox, 241, ItemPlace(6, 92, 168, 64), " Horizontal "},
    {DialogItemKind::kText, -1, ItemPlace(12, 113, 46, 10), "Align-+1521"},
    {DialogItemKind::kText, -1, ItemPlace(12, 137, 46, 10), "Distribute-+1522"},
    {DialogItemKind::kRadio, 230, ItemPlace(62, 106, 21, 21), "-+1512", 1},
    {DialogItemKind::kRadio, 233, ItemPlace(84, 106, 21, 21), "-+1513"},
    {DialogItemKind::kRadio, 232, ItemPlace(106, 106, 21, 21), "-+1514"},
    {DialogItemKind::kRadio, 231, ItemPlace(128, 106, 21, 21), "-+1515"},
    {DialogItemKind::kRadio, 238, ItemPlace(150, 106, 21, 21), "-+1521"},
    {DialogItemKind::kRadio, 234, ItemPlace(84, 130, 21, 21), "-+1516"},
    {DialogItemKind::kRadio, 235, ItemPlace(106, 130, 21, 21), "-+1517"},
    {DialogItemKind::kRadio, 236, ItemPlace(128, 130, 21, 21), "-+1518"},
    {DialogItemKind::kRadio, 237, ItemPlace(150, 130, 21, 21), "-+1519"},
    {DialogItemKind::kButton, 240, ItemPlace(122, 167, 50, 14), "Apply"},
    {DialogItemKind::kCheckBox, 243, ItemPlace(6, 170, 80, 10), "Outside Pen-+1520", 1},
};
// No item answers Return or Escape: a palette applies only when Apply is pressed.
constexpr lm::DialogTemplate kPalette = {300, "Align", 180, 190, lm::ResourceList(kPaletteItems), 0, 0, true};

// F6 shows the palette (the host's command 10004: the item of number 4).
constexpr lm::AcceleratorEntry kAccelerators[] = {{0x75 /* F6 */, 0, 10004}};

constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kPalette),
                                       {lm::kAcceleratorTableType, 724, kAccelerators, sizeof kAccelerators},
                                       LUMARO_ALIGN_PICTURES};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
