// The dialogs of Gaussian Blur, Unsharp Mask, High Pass, Despeckle, the
// five neighbourhood filters, Custom and Fill.
#include "convolution_dialogs.h"

#include "sdk/dialog_template.h"

namespace lm::pixelfx {
namespace {

using Kind = DialogItemKind;

// One radius in pixels, as a slider and a field.
constexpr DialogItemTemplate kRadiusItems[] = {
    {Kind::kButton, 1, ItemPlace(200, 10, 60, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(200, 34, 60, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(200, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 50, 12), "Radius:"},
    {Kind::kEdit, 101, ItemPlace(65, 10, 50, 16), ""},
    {Kind::kSlider, 100, ItemPlace(10, 32, 180, 14), ""},
};

constexpr DialogItemTemplate kUnsharpItems[] = {
    {Kind::kButton, 1, ItemPlace(220, 10, 60, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(220, 34, 60, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(220, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 50, 12), "Amount"},
    {Kind::kEdit, 101, ItemPlace(65, 10, 50, 16), ""},
    {Kind::kText, 902, ItemPlace(120, 12, 40, 12), "%"},
    {Kind::kSlider, 100, ItemPlace(10, 30, 200, 14), ""},
    {Kind::kText, 903, ItemPlace(10, 56, 50, 12), "Radius"},
    {Kind::kEdit, 103, ItemPlace(65, 54, 50, 16), ""},
    {Kind::kText, 904, ItemPlace(120, 56, 40, 13), "pixels"},
    {Kind::kSlider, 102, ItemPlace(10, 74, 200, 14), ""},
    {Kind::kText, 905, ItemPlace(10, 100, 50, 12), "Threshold"},
    {Kind::kEdit, 105, ItemPlace(65, 98, 50, 16), ""},
    {Kind::kText, 906, ItemPlace(120, 100, 40, 12), "levels"},
    {Kind::kSlider, 104, ItemPlace(10, 118, 200, 14), ""},
};

constexpr DialogItemTemplate kDustItems[] = {
    {Kind::kButton, 1, ItemPlace(200, 10, 60, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(200, 34, 60, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(200, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 50, 12), "Radius:"},
    {Kind::kEdit, 101, ItemPlace(65, 10, 50, 16), ""},
    {Kind::kSlider, 100, ItemPlace(10, 32, 180, 14), ""},
    {Kind::kText, 902, ItemPlace(10, 56, 55, 12), "Threshold:"},
    {Kind::kEdit, 105, ItemPlace(65, 54, 50, 16), ""},
    {Kind::kSlider, 104, ItemPlace(10, 76, 180, 14), ""},
};

constexpr DialogItemTemplate kDespeckleItems[] = {
    {Kind::kButton, 1, ItemPlace(200, 10, 60, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(200, 34, 60, 18), "Cancel"},
    {Kind::kCheckBox, 8003, ItemPlace(200, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 60, 12), "Threshold: "},
    {Kind::kEdit, 8001, ItemPlace(75, 10, 50, 16), ""},
    {Kind::kSlider, 8002, ItemPlace(10, 32, 180, 14), ""},
};

// Custom: the 5 x 5 grid of weights (item 105 + 5 x row + column), the
// scale and the offset.
constexpr DialogItemTemplate kCustomItems[] = {
    {Kind::kButton, 1, ItemPlace(240, 10, 60, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(240, 34, 60, 18), "Cancel"},
    {Kind::kButton, 1001, ItemPlace(240, 62, 60, 18), "Load..."},
    {Kind::kButton, 1002, ItemPlace(240, 86, 60, 18), "Save..."},
    {Kind::kCheckBox, 1000, ItemPlace(240, 112, 60, 12), "Preview"},
    {Kind::kEdit, 105, ItemPlace(10, 10, 40, 16), ""},
    {Kind::kEdit, 106, ItemPlace(54, 10, 40, 16), ""},
    {Kind::kEdit, 107, ItemPlace(98, 10, 40, 16), ""},
    {Kind::kEdit, 108, ItemPlace(142, 10, 40, 16), ""},
    {Kind::kEdit, 109, ItemPlace(186, 10, 40, 16), ""},
    {Kind::kEdit, 110, ItemPlace(10, 32, 40, 16), ""},
    {Kind::kEdit, 111, ItemPlace(54, 32, 40, 16), ""},
    {Kind::kEdit, 112, ItemPlace(98, 32, 40, 16), ""},
    {Kind::kEdit, 113, ItemPlace(142, 32, 40, 16), ""},
    {Kind::kEdit, 114, ItemPlace(186, 32, 40, 16), ""},
    {Kind::kEdit, 115, ItemPlace(10, 54, 40, 16), ""},
    {Kind::kEdit, 116, ItemPlace(54, 54, 40, 16), ""},
    {Kind::kEdit, 117, ItemPlace(98, 54, 40, 16), ""},
    {Kind::kEdit, 118, ItemPlace(142, 54, 40, 16), ""},
    {Kind::kEdit, 119, ItemPlace(186, 54, 40, 16), ""},
    {Kind::kEdit, 120, ItemPlace(10, 76, 40, 16), ""},
    {Kind::kEdit, 121, ItemPlace(54, 76, 40, 16), ""},
    {Kind::kEdit, 122, ItemPlace(98, 76, 40, 16), ""},
    {Kind::kEdit, 123, ItemPlace(142, 76, 40, 16), ""},
    {Kind::kEdit, 124, ItemPlace(186, 76, 40, 16), ""},
    {Kind::kEdit, 125, ItemPlace(10, 98, 40, 16), ""},
    {Kind::kEdit, 126, ItemPlace(54, 98, 40, 16), ""},
    {Kind::kEdit, 127, ItemPlace(98, 98, 40, 16), ""},
    {Kind::kEdit, 128, ItemPlace(142, 98, 40, 16), ""},
    {Kind::kEdit, 129, ItemPlace(186, 98, 40, 16), ""},
    {Kind::kText, 901, ItemPlace(10, 126, 40, 12), "Scale :"},
    {Kind::kEdit, 130, ItemPlace(54, 124, 50, 16), ""},
    {Kind::kText, 902, ItemPlace(120, 126, 40, 12), "Offset :"},
    {Kind::kEdit, 131, ItemPlace(164, 124, 50, 16), ""},
};

// Fill: the colour, the opacity in per cent and the blend mode.
constexpr DialogItemTemplate kFillItems[] = {
    {Kind::kButton, 1, ItemPlace(196, 10, 60, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(196, 34, 60, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(196, 60, 60, 12), "Preview"},
    {Kind::kGroupBox, 2211, ItemPlace(8, 6, 180, 40), "Contents"},
    {Kind::kText, 901, ItemPlace(16, 22, 40, 12), "Use: "},
    {Kind::kPopup, 100, ItemPlace(60, 20, 120, 16), ""},
    {Kind::kGroupBox, 2212, ItemPlace(8, 52, 180, 64), "Blending"},
    {Kind::kText, 902, ItemPlace(16, 68, 44, 13), "Opacity: "},
    {Kind::kEdit, 102, ItemPlace(60, 66, 40, 16), ""},
    {Kind::kText, 903, ItemPlace(16, 92, 40, 12), "Mode: "},
    {Kind::kPopup, 101, ItemPlace(60, 90, 120, 16), ""},
};

constexpr DialogTemplate kConvolutionDialogs[] = {
    {5216, "", 270, 78, ResourceList(kRadiusItems)},     // Gaussian Blur
    {5251, "", 270, 78, ResourceList(kRadiusItems)},     // High Pass
    {5255, "", 290, 142, ResourceList(kUnsharpItems)},   // Unsharp Mask
    {8000, "", 270, 78, ResourceList(kDespeckleItems)},  // Despeckle
    {5236, "", 270, 78, ResourceList(kRadiusItems)},     // Maximum
    {5240, "", 270, 78, ResourceList(kRadiusItems)},     // Minimum
    {5258, "", 270, 78, ResourceList(kRadiusItems)},     // Median
    {5262, "", 270, 78, ResourceList(kRadiusItems)},     // Average
    {5283, "", 270, 100, ResourceList(kDustItems)},      // Dust & Scratches
    {5260, "", 310, 150, ResourceList(kCustomItems)},    // Custom
    {6001, "", 264, 124, ResourceList(kFillItems)},      // Fill
};
static_assert(std::size(kConvolutionDialogs) == kConvolutionDialogCount);

}  // namespace

std::span<const DialogTemplate> ConvolutionDialogs() { return kConvolutionDialogs; }

}  // namespace lm::pixelfx
