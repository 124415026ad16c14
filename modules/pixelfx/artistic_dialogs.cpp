// The dialogs of Crystallize, Oil Painting, Stained Glass, Mosaic, Lens Flare and Bevel.
#include "artistic_dialogs.h"

#include "sdk/dialog_template.h"

namespace lm::pixelfx {
namespace {

using Kind = DialogItemKind;

constexpr DialogItemTemplate kCrystallizeItems[] = {
    {Kind::kButton, 1, ItemPlace(276, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(301, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 16, ItemPlace(276, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 90, 13), "Crystal Size:"},
    {Kind::kSlider, 10, ItemPlace(100, 12, 110, 14), ""},
    {Kind::kEdit, 11, ItemPlace(215, 10, 45, 16), ""},
    {Kind::kText, 902, ItemPlace(10, 36, 115, 13), "Crystal Saturation:"},
    {Kind::kSlider, 12, ItemPlace(125, 36, 110, 14), ""},
    {Kind::kEdit, 13, ItemPlace(240, 34, 45, 16), ""},
    {Kind::kCheckBox, 14, ItemPlace(10, 60, 160, 13), "Use White Background"},
    {Kind::kCheckBox, 15, ItemPlace(10, 78, 160, 13), "Anti-alias Crystals"},
};

constexpr DialogItemTemplate kOilPaintingItems[] = {
    {Kind::kButton, 1, ItemPlace(276, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(276, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 12, ItemPlace(276, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 70, 12), "Brush Size:"},
    {Kind::kSlider, 10, ItemPlace(80, 12, 130, 14), ""},
    {Kind::kEdit, 11, ItemPlace(215, 10, 45, 16), ""},
};

// Mosaic's items, then the border's that Stained Glass adds.
constexpr DialogItemTemplate kTileItems[] = {
    {Kind::kButton, 1, ItemPlace(276, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(276, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 14, ItemPlace(276, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 100, 12), "Tile Size:"},
    {Kind::kSlider, 10, ItemPlace(112, 12, 98, 14), ""},
    {Kind::kEdit, 11, ItemPlace(215, 10, 45, 16), ""},
    {Kind::kText, 902, ItemPlace(10, 36, 100, 13), "Tile shape:"},
    {Kind::kRadio, 12, ItemPlace(112, 36, 65, 13), "Square"},
    {Kind::kRadio, 13, ItemPlace(180, 36, 75, 13), "Hexagon"},
    {Kind::kCheckBox, 15, ItemPlace(10, 56, 160, 12), "Anti-alias Tiles"},
    {Kind::kText, 903, ItemPlace(10, 80, 110, 12), "Border Thickness:"},
    {Kind::kSlider, 16, ItemPlace(121, 80, 98, 14), ""},
    {Kind::kEdit, 17, ItemPlace(224, 78, 45, 16), ""},
};
constexpr size_t kMosaicItemCount = 10;

constexpr DialogItemTemplate kLensFlareItems[] = {
    {Kind::kButton, 1, ItemPlace(290, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(290, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 17, ItemPlace(290, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 10, 145, 13), "Light Source Position:"},
    {Kind::kText, 902, ItemPlace(10, 28, 14, 12), "X:"},
    {Kind::kEdit, 10, ItemPlace(26, 26, 45, 16), ""},
    {Kind::kText, 903, ItemPlace(80, 28, 14, 12), "Y:"},
    {Kind::kEdit, 11, ItemPlace(96, 26, 45, 16), ""},
    {Kind::kText, 904, ItemPlace(10, 54, 40, 12), "Zoom:"},
    {Kind::kSlider, 12, ItemPlace(10, 70, 80, 14), ""},
    {Kind::kEdit, 13, ItemPlace(95, 68, 40, 16), ""},
    {Kind::kText, 905, ItemPlace(138, 70, 10, 12), "%"},
    {Kind::kUserDrawn, 14, ItemPlace(160, 10, 98, 98), ""},
    {Kind::kText, 906, ItemPlace(10, 92, 90, 13), "Light Intensity:"},
    {Kind::kSlider, 15, ItemPlace(10, 108, 80, 14), ""},
    {Kind::kEdit, 16, ItemPlace(95, 106, 40, 16), ""},
    {Kind::kText, 907, ItemPlace(138, 108, 10, 12), "%"},
};

// Each setting's label, slider and field in a row, the light picture on the
// right under its group's caption (a group box drawn over it would hide it).
constexpr DialogItemTemplate kBevelItems[] = {
    {Kind::kButton, 1, ItemPlace(340, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(340, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 20, ItemPlace(340, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 112, 12), "Direction"},
    {Kind::kSlider, 12, ItemPlace(124, 12, 88, 14), ""},
    {Kind::kEdit, 13, ItemPlace(216, 10, 40, 16), ""},
    {Kind::kText, 902, ItemPlace(10, 34, 112, 12), "Elevation"},
    {Kind::kSlider, 10, ItemPlace(124, 34, 88, 14), ""},
    {Kind::kEdit, 11, ItemPlace(216, 32, 40, 16), ""},
    {Kind::kText, 903, ItemPlace(10, 56, 112, 13), "Brightness"},
    {Kind::kSlider, 17, ItemPlace(124, 56, 88, 14), ""},
    {Kind::kEdit, 18, ItemPlace(216, 54, 40, 16), ""},
    {Kind::kText, 904, ItemPlace(10, 78, 112, 12), "Bevel Width"},
    {Kind::kSlider, 14, ItemPlace(124, 78, 88, 14), ""},
    {Kind::kEdit, 15, ItemPlace(216, 76, 40, 16), ""},
    {Kind::kText, 905, ItemPlace(10, 100, 112, 13), "Edge Smoothness"},
    {Kind::kSlider, 22, ItemPlace(124, 100, 88, 14), ""},
    {Kind::kEdit, 23, ItemPlace(216, 98, 40, 16), ""},
    {Kind::kText, 906, ItemPlace(10, 122, 112, 12), "Corner Smoothness"},
    {Kind::kSlider, 24, ItemPlace(124, 122, 88, 14), ""},
    {Kind::kEdit, 25, ItemPlace(216, 120, 40, 16), ""},
    {Kind::kGroupBox, 19, ItemPlace(264, 4, 70, 14), " Light "},
    {Kind::kUserDrawn, 16, ItemPlace(270, 20, 58, 58), ""},
};

constexpr DialogTemplate kArtisticDialogs[kArtisticDialogCount] = {
    {8020, "", 358, 100, ResourceList(kCrystallizeItems)}, {8010, "", 340, 80, ResourceList(kOilPaintingItems)},
    {8040, "", 340, 104, ResourceList(kTileItems)},        {8030, "", 340, 80, {kTileItems, kMosaicItemCount}},
    {8050, "", 355, 130, ResourceList(kLensFlareItems)},   {8060, "", 405, 146, ResourceList(kBevelItems)},
};

}  // namespace

std::span<const DialogTemplate> ArtisticDialogs() { return kArtisticDialogs; }

}  // namespace lm::pixelfx
