// The neon module's resources: its tool-list entry, its texts, the manager
// palette (dialog 250), its pop-ups' and buttons' pictures (drawn by
// tests/data/make_neon_pictures.py at build time) and the stroke style's dialog (200).
#include "neon_palette.h"
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

namespace {

#include "neon_pictures.inc"

// Each miter angle is followed by U+FF70, as the pop-up has always shown it.
constexpr lm::StringResource kStrings[] = {
    {1, "Neon Stroke"},
    {100, "Lumitube Manager..."},
    {300, "Neon"},
    {136, "5\xB0"},
    {137, "10\xB0"},
    {138, "15\xB0"},
    {139, "30\xB0"},
    {140, "45\xB0"},
    {141, "60\xB0"},
    {142, "90\xB0"},
    {150, "Standard"},
    {151, "Calligraphic"},
    // The names of the join, cap and tapered-end pop-ups' pictures, as the
    // item lists and scripts give their entries.
    {118, "Miter join"},
    {119, "Round join"},
    {120, "Bevel join"},
    {121, "Cap 1"},
    {122, "Cap 2"},
    {123, "Cap 3"},
    {154, "No taper"},
    {155, "Taper 1"},
    {156, "Taper 2"},
    {157, "Taper 3"},
};

using lm::DialogItemKind;
using lm::ItemPlace;
using namespace lm::neon;

constexpr lm::DialogItemTemplate kPaletteItems[] = {
    {DialogItemKind::kPopup, kItemPen, ItemPlace(8, 6, 90, 14)},
    {DialogItemKind::kText, kItemWeightLabel, ItemPlace(100, 8, 46, 13), " Weight"},
    {DialogItemKind::kEdit, kItemWeight, ItemPlace(146, 6, 40, 14)},
    {DialogItemKind::kText, kItemHeightLabel, ItemPlace(100, 24, 46, 12), " Width"},
    {DialogItemKind::kEdit, kItemHeight, ItemPlace(146, 22, 40, 14)},
    {DialogItemKind::kText, kItemAngleLabel, ItemPlace(100, 40, 46, 12), " Angle"},
    {DialogItemKind::kEdit, kItemAngle, ItemPlace(146, 38, 40, 14)},
    {DialogItemKind::kUserDrawn, kItemNib, ItemPlace(8, 24, 76, 76)},
    {DialogItemKind::kEdit, kItemZoom, ItemPlace(8, 102, 40, 14)},
    {DialogItemKind::kPopup, kItemJoin, ItemPlace(104, 56, 80, 14)},
    {DialogItemKind::kPopup, kItemMiter, ItemPlace(104, 72, 50, 14)},
    {DialogItemKind::kPopup, kItemCap, ItemPlace(104, 88, 80, 14)},
    {DialogItemKind::kText, kItemTaperLabel, ItemPlace(8, 104, 80, 13), "Tapered End:"},
    {DialogItemKind::kPopup, kItemTaper, ItemPlace(90, 102, 70, 14)},
    {DialogItemKind::kPicture, kItemFullOuter, ItemPlace(8, 122, 16, 16)},
    {DialogItemKind::kPicture, kItemFullCore, ItemPlace(8, 142, 16, 16)},
    {DialogItemKind::kPicture, kItemPartialOuter, ItemPlace(8, 122, 16, 16)},
    {DialogItemKind::kPicture, kItemPartialCore, ItemPlace(8, 142, 16, 16)},
    {DialogItemKind::kColor, kItemOuterColor, ItemPlace(28, 122, 60, 16)},
    {DialogItemKind::kColor, kItemCoreColor, ItemPlace(28, 142, 60, 16)},
    {DialogItemKind::kCheckBox, kItemPartial, ItemPlace(104, 124, 60, 12), "Partial"},
    {DialogItemKind::kUserDrawn, kItemSample, ItemPlace(8, 162, 180, 40)},
    {DialogItemKind::kButton, kItemApply, ItemPlace(136, 206, 50, 16), "Apply"},
};
constexpr lm::DialogTemplate kPalette = {
    kPaletteDialog, "Lumitube Manager", 196, 228, lm::ResourceList(kPaletteItems), kItemApply, 0};

constexpr lm::DialogItemTemplate kStyleItems[] = {{DialogItemKind::kUserDrawn, 200, ItemPlace(4, 4, 120, 40)}};
constexpr lm::DialogTemplate kStyle = {kStyleDialog, "Neon", 48, 128, lm::ResourceList(kStyleItems)};

const lm::BlobResource kBlobs[] = {LUMARO_NEON_PICTURES lm::DialogBlob(kPalette), lm::DialogBlob(kStyle)};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
