// The dialogs of Spherize, Twirl, Ripple and De-Interlace.
#include "distort_dialogs.h"

#include "sdk/dialog_template.h"

namespace lm::pixelfx {
namespace {

using Kind = DialogItemKind;

constexpr DialogItemTemplate kSpherizeItems[] = {
    {Kind::kButton, 1, ItemPlace(276, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(276, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(276, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 50, 12), "Amount"},
    {Kind::kSlider, 101, ItemPlace(65, 12, 140, 14), ""},
    {Kind::kEdit, 102, ItemPlace(210, 10, 50, 16), ""},
    {Kind::kCheckBox, 103, ItemPlace(10, 36, 100, 13), "Vignette"},
    {Kind::kGroupBox, 5269, ItemPlace(10, 56, 250, 80), "Projection Mode"},
    {Kind::kRadio, 104, ItemPlace(20, 72, 140, 14), "Spherical / Ellipsoid"},
    {Kind::kGroupBox, 108, ItemPlace(20, 88, 170, 30), "Cylindrical"},
    {Kind::kRadio, 105, ItemPlace(28, 100, 88, 14), "Horizontal"},
    {Kind::kRadio, 106, ItemPlace(118, 100, 65, 14), "Vertical"},
    {Kind::kRadio, 107, ItemPlace(20, 120, 140, 14), "Hyperboloid"},
    {Kind::kCheckBox, 109, ItemPlace(10, 144, 120, 12), "No Anti-Alias"},
};

constexpr DialogItemTemplate kTwirlItems[] = {
    {Kind::kButton, 1, ItemPlace(276, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(276, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 6744, ItemPlace(276, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 50, 13), "Angle: "},
    {Kind::kSlider, 6743, ItemPlace(65, 12, 140, 14), ""},
    {Kind::kEdit, 6745, ItemPlace(210, 10, 50, 16), ""},
    {Kind::kCheckBox, 6751, ItemPlace(10, 36, 120, 12), "No Anti-Alias"},
};

constexpr DialogItemTemplate kRippleItems[] = {
    {Kind::kButton, 1, ItemPlace(276, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(276, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 7644, ItemPlace(276, 60, 60, 12), " Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 70, 13), "Spin: "},
    {Kind::kSlider, 7643, ItemPlace(85, 12, 120, 14), ""},
    {Kind::kEdit, 7645, ItemPlace(210, 10, 50, 16), ""},
    {Kind::kText, 902, ItemPlace(10, 36, 70, 13), "Frequency: "},
    {Kind::kSlider, 7647, ItemPlace(85, 36, 120, 14), ""},
    {Kind::kEdit, 7648, ItemPlace(210, 34, 50, 16), ""},
    {Kind::kText, 903, ItemPlace(10, 60, 70, 13), "Clustering: "},
    {Kind::kSlider, 7649, ItemPlace(85, 60, 120, 14), ""},
    {Kind::kEdit, 7650, ItemPlace(210, 58, 50, 16), ""},
    {Kind::kText, 904, ItemPlace(10, 84, 88, 13), " Wave Decay: "},
    {Kind::kSlider, 7658, ItemPlace(99, 84, 120, 14), ""},
    {Kind::kEdit, 7657, ItemPlace(224, 82, 50, 16), ""},
    {Kind::kGroupBox, 7653, ItemPlace(10, 106, 250, 50), ""},
    {Kind::kCheckBox, 7655, ItemPlace(20, 112, 120, 13), "Modifier Options"},
    {Kind::kGroupBox, 7654, ItemPlace(20, 126, 230, 26), ""},
    {Kind::kRadio, 7652, ItemPlace(28, 134, 100, 14), " High Frequency"},
    {Kind::kRadio, 7651, ItemPlace(135, 134, 100, 14), " Bullseye Mode"},
    {Kind::kCheckBox, 7656, ItemPlace(10, 162, 120, 12), " Include Corners"},
};

constexpr DialogItemTemplate kDeInterlaceItems[] = {
    {Kind::kButton, 1, ItemPlace(200, 10, 60, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(200, 34, 60, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(200, 60, 60, 12), "Preview"},
    {Kind::kGroupBox, 105, ItemPlace(10, 8, 180, 40), " Eliminate "},
    {Kind::kRadio, 101, ItemPlace(20, 24, 75, 14), "Odd fields"},
    {Kind::kRadio, 102, ItemPlace(100, 24, 80, 14), "Even fields"},
    {Kind::kGroupBox, 106, ItemPlace(10, 56, 180, 40), " Create new fields by "},
    {Kind::kRadio, 103, ItemPlace(20, 72, 75, 14), "Duplication"},
    {Kind::kRadio, 104, ItemPlace(100, 72, 85, 14), "Interpolation"},
};

constexpr DialogTemplate kDistortDialogs[kDistortDialogCount] = {
    {5267, "", 340, 164, ResourceList(kSpherizeItems)},
    {6742, "", 340, 78, ResourceList(kTwirlItems)},
    {7642, "", 340, 184, ResourceList(kRippleItems)},
    {5261, "", 270, 104, ResourceList(kDeInterlaceItems)},
};

}  // namespace

std::span<const DialogTemplate> DistortDialogs() { return kDistortDialogs; }

}  // namespace lm::pixelfx
