// The dialogs of the colour and point adjustments and of the Analyzer view.
#include "adjustment_dialogs.h"

#include "sdk/dialog_template.h"

namespace lm::pixelfx {
namespace {

using Kind = DialogItemKind;

constexpr DialogItemTemplate kPosterizeItems[] = {
    {Kind::kText, 901, ItemPlace(10, 12, 40, 12), "Levels:"},
    {Kind::kEdit, 101, ItemPlace(55, 10, 40, 16), ""},
    {Kind::kSlider, 100, ItemPlace(10, 34, 120, 14), ""},
    {Kind::kButton, 1, ItemPlace(136, 6, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(136, 28, 55, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(136, 52, 55, 12), "Preview"},
};

// The colour balance sliders' letters; Lab shows two sliders of other letters.
constexpr DialogItemTemplate kColorBalanceItems[] = {
    {Kind::kText, 901, ItemPlace(6, 8, 14, 12), "C"},
    {Kind::kSlider, 101, ItemPlace(22, 8, 100, 14), ""},
    {Kind::kText, 902, ItemPlace(124, 8, 14, 12), "R"},
    {Kind::kEdit, 104, ItemPlace(140, 6, 30, 16), ""},
    {Kind::kText, 903, ItemPlace(6, 30, 14, 12), "M"},
    {Kind::kSlider, 102, ItemPlace(22, 30, 100, 14), ""},
    {Kind::kText, 904, ItemPlace(124, 30, 14, 12), "G"},
    {Kind::kEdit, 105, ItemPlace(140, 28, 30, 16), ""},
    {Kind::kText, 905, ItemPlace(6, 52, 14, 12), "Y"},
    {Kind::kSlider, 103, ItemPlace(22, 52, 100, 14), ""},
    {Kind::kText, 906, ItemPlace(124, 52, 14, 12), "B"},
    {Kind::kEdit, 106, ItemPlace(140, 50, 30, 16), ""},
    {Kind::kRadio, 107, ItemPlace(6, 80, 64, 12), "Shadows"},
    {Kind::kRadio, 108, ItemPlace(70, 80, 60, 12), "Midtones"},
    {Kind::kRadio, 109, ItemPlace(134, 80, 90, 13), "Highlights"},
    {Kind::kButton, 1, ItemPlace(176, 6, 48, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(176, 28, 48, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(172, 52, 56, 12), "Preview"},
};
constexpr DialogItemTemplate kColorBalanceLabItems[] = {
    {Kind::kText, 901, ItemPlace(6, 8, 14, 12), "G"},
    {Kind::kSlider, 101, ItemPlace(22, 8, 100, 14), ""},
    {Kind::kText, 902, ItemPlace(124, 8, 14, 12), "M"},
    {Kind::kEdit, 104, ItemPlace(140, 6, 30, 16), ""},
    {Kind::kText, 903, ItemPlace(6, 30, 14, 12), "B"},
    {Kind::kSlider, 102, ItemPlace(22, 30, 100, 14), ""},
    {Kind::kText, 904, ItemPlace(124, 30, 14, 12), "Y"},
    {Kind::kEdit, 105, ItemPlace(140, 28, 30, 16), ""},
    {Kind::kRadio, 107, ItemPlace(6, 64, 64, 12), "Shadows"},
    {Kind::kRadio, 108, ItemPlace(70, 64, 60, 12), "Midtones"},
    {Kind::kRadio, 109, ItemPlace(134, 64, 60, 12), "Highlights"},
    {Kind::kButton, 1, ItemPlace(170, 6, 48, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(170, 28, 48, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(164, 52, 56, 12), "Preview"},
};

constexpr DialogItemTemplate kHueSaturationItems[] = {
    {Kind::kRadio, 100, ItemPlace(6, 6, 50, 12), "Master"},
    {Kind::kRadio, 101, ItemPlace(6, 24, 28, 12), "R"},
    {Kind::kUserDrawn, 107, ItemPlace(36, 22, 28, 17), ""},
    {Kind::kRadio, 102, ItemPlace(6, 44, 28, 12), "Y"},
    {Kind::kUserDrawn, 108, ItemPlace(36, 42, 28, 17), ""},
    {Kind::kRadio, 103, ItemPlace(6, 64, 28, 12), "G"},
    {Kind::kUserDrawn, 109, ItemPlace(36, 62, 28, 17), ""},
    {Kind::kRadio, 104, ItemPlace(6, 84, 28, 12), "C"},
    {Kind::kUserDrawn, 110, ItemPlace(36, 82, 28, 17), ""},
    {Kind::kRadio, 105, ItemPlace(6, 104, 28, 12), "B"},
    {Kind::kUserDrawn, 111, ItemPlace(36, 102, 28, 17), ""},
    {Kind::kRadio, 106, ItemPlace(6, 124, 28, 12), "M"},
    {Kind::kUserDrawn, 112, ItemPlace(36, 122, 28, 17), ""},
    {Kind::kText, 901, ItemPlace(70, 8, 50, 12), "Hue:"},
    {Kind::kSlider, 200, ItemPlace(70, 22, 114, 14), ""},
    {Kind::kEdit, 201, ItemPlace(188, 20, 36, 16), ""},
    {Kind::kText, 902, ItemPlace(70, 44, 60, 12), "Saturation:"},
    {Kind::kSlider, 210, ItemPlace(70, 58, 114, 14), ""},
    {Kind::kEdit, 211, ItemPlace(188, 56, 36, 16), ""},
    {Kind::kText, 903, ItemPlace(70, 80, 60, 13), "Lightness:"},
    {Kind::kSlider, 220, ItemPlace(70, 94, 114, 14), ""},
    {Kind::kEdit, 221, ItemPlace(188, 92, 36, 16), ""},
    {Kind::kCheckBox, 300, ItemPlace(70, 120, 60, 12), "Colorize"},
    {Kind::kUserDrawn, 301, ItemPlace(232, 66, 92, 92), ""},
    {Kind::kButton, 1, ItemPlace(286, 6, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(286, 28, 55, 18), "Cancel"},
    {Kind::kButton, 1001, ItemPlace(232, 6, 50, 18), "Load..."},
    {Kind::kButton, 1002, ItemPlace(232, 28, 50, 18), "Save..."},
    {Kind::kCheckBox, 1000, ItemPlace(232, 50, 60, 12), "Preview"},
};
// Lab has no Reds and no Cyans.
constexpr DialogItemTemplate kHueSaturationLabItems[] = {
    {Kind::kRadio, 100, ItemPlace(6, 6, 50, 12), "Master"},
    {Kind::kRadio, 102, ItemPlace(6, 24, 28, 12), "Y"},
    {Kind::kUserDrawn, 108, ItemPlace(36, 22, 28, 17), ""},
    {Kind::kRadio, 103, ItemPlace(6, 44, 28, 12), "G"},
    {Kind::kUserDrawn, 109, ItemPlace(36, 42, 28, 17), ""},
    {Kind::kRadio, 105, ItemPlace(6, 64, 28, 12), "B"},
    {Kind::kUserDrawn, 111, ItemPlace(36, 62, 28, 17), ""},
    {Kind::kRadio, 106, ItemPlace(6, 84, 28, 12), "M"},
    {Kind::kUserDrawn, 112, ItemPlace(36, 82, 28, 17), ""},
    {Kind::kText, 901, ItemPlace(70, 8, 50, 12), "Hue:"},
    {Kind::kSlider, 200, ItemPlace(70, 22, 114, 14), ""},
    {Kind::kEdit, 201, ItemPlace(188, 20, 36, 16), ""},
    {Kind::kText, 902, ItemPlace(70, 44, 60, 12), "Saturation:"},
    {Kind::kSlider, 210, ItemPlace(70, 58, 114, 14), ""},
    {Kind::kEdit, 211, ItemPlace(188, 56, 36, 16), ""},
    {Kind::kText, 903, ItemPlace(70, 80, 60, 13), "Lightness:"},
    {Kind::kSlider, 220, ItemPlace(70, 94, 114, 14), ""},
    {Kind::kEdit, 221, ItemPlace(188, 92, 36, 16), ""},
    {Kind::kCheckBox, 300, ItemPlace(70, 120, 60, 12), "Colorize"},
    {Kind::kUserDrawn, 301, ItemPlace(240, 66, 92, 92), ""},
    {Kind::kButton, 1, ItemPlace(294, 6, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(294, 28, 55, 18), "Cancel"},
    {Kind::kButton, 1001, ItemPlace(240, 6, 50, 18), "Load..."},
    {Kind::kButton, 1002, ItemPlace(240, 28, 50, 18), "Save..."},
    {Kind::kCheckBox, 1000, ItemPlace(240, 50, 60, 12), "Preview"},
};

constexpr DialogItemTemplate kAnalyzerItems[] = {
    {Kind::kUserDrawn, 100, ItemPlace(4, 4, 258, 258), ""},
    {Kind::kUserDrawn, 110, ItemPlace(264, 4, 258, 258), ""},
    {Kind::kButton, 150, ItemPlace(329, 265, 55, 18), "Save..."},
    {Kind::kButton, 2, ItemPlace(389, 265, 55, 18), "Cancel"},
    {Kind::kButton, 1, ItemPlace(449, 265, 55, 18), "OK"},
};

constexpr DialogTemplate kAdjustmentDialogs[] = {
    {5242, "", 196, 69, ResourceList(kPosterizeItems)},         {5249, "", 228, 120, ResourceList(kColorBalanceItems)},
    {5250, "", 220, 105, ResourceList(kColorBalanceLabItems)},  {5254, "", 346, 165, ResourceList(kHueSaturationItems)},
    {5955, "", 354, 165, ResourceList(kHueSaturationLabItems)}, {5286, "", 532, 290, ResourceList(kAnalyzerItems)},
};
static_assert(std::size(kAdjustmentDialogs) == kAdjustmentDialogCount);

}  // namespace

std::span<const DialogTemplate> AdjustmentDialogs() { return kAdjustmentDialogs; }

}  // namespace lm::pixelfx
