// The module's resources: its tool-list entry, texts, the filters' dialogs
// and the PiPL resources of every filter and command.
#include <array>
#include <iterator>
#include <vector>

#include "adjustment_dialogs.h"
#include "artistic_dialogs.h"
#include "color_range_menus.h"
#include "convolution_dialogs.h"
#include "dial_cursors.h"
#include "distort_dialogs.h"
#include "fill_menus.h"
#include "marker_bitmaps.h"
#include "pipl_table.h"
#include "platform/cursors.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/pipl.h"

namespace {

using Kind = lm::DialogItemKind;

constexpr lm::StringResource kStrings[] = {
    {18006, "save the color range settings"},
    {18007, "load the color range settings"},
    {18008, "save the curve settings"},
    {18009, "load the curve settings"},
    {18012, "save the levels settings"},
    {18013, "load the levels settings"},
    {18014, "Levels"},
    {18015, "Levels\r\n"},
    {18016, "A filter of the pixelfx collection for Lumaro."},
    {18017, "Analyzer"},
    {18018, "Curves"},
    {18019, "Curves\r\n"},
    {18020, "Channels"},
    {18021, "Blur\r\n"},
    {18022, "Blur Edges\r\n"},
    {18023, "Blur More\r\n"},
    {18024, "Brightness / Contrast\r\n"},
    {18025, "Brightness / Contrast"},
    {18027, "Color Balance\r\n"},
    {18028, "Color Balance"},
    {18035, "Color Equalization"},
    {18043, "Desaturate\r\n"},
    {18044, "Despeckle\r\n"},
    {18036, "Color Equalizer\r\n"},
    {18037, "Color Range, (*.AXT)"},
    {18038, "select a color range"},
    {18039, "an internal suite error has occurred"},
    {18040, "Color Range..."},
    {18047, "Emboss\r\n"},
    {18048, "Emboss"},
    {18051, "Feather"},
    {18052, "feather the selection"},
    {18053, "Feather..."},
    {18054, "Gaussian Blur"},
    {18055, "Gaussian Blur\r\n"},
    {18056, "High Pass"},
    {18057, "High Pass\r\n"},
    {18058, "Histogram"},
    {18059, "Histogram\r\n"},
    {18060, "Gray"},
    {18061, "Hue/Saturation"},
    {18062, "Hue/Saturation\r\n"},
    {18063, "Invert\r\n"},
    {18064, "Maximum"},
    {18065, "Median"},
    {18066, "Average"},
    {18067, "Minimum"},
    {18068, "Dust & Scratches"},
    {18069, "Maximum\r\n"},
    {18070, "Median\r\n"},
    {18071, "Average\r\n"},
    {18072, "Minimum\r\n"},
    {18073, "Dust & Scratches\r\n"},
    {18074, "Add Noise"},
    {18075, "Add Noise\r\n"},
    {18076, "Offset"},
    {18077, "Offset\r\n"},
    {18078, "Posterize"},
    {18079, "Posterize\r\n"},
    {18080, "Sharpen\r\n"},
    {18081, "Sharpen Edges\r\n"},
    {18082, "Sharpen More\r\n"},
    {18083, "Solarize\r\n"},
    {18086, "Threshold\r\n"},
    {18087, "Threshold"},
    {18088, "Trace Contour"},
    {18089, "Trace Contour\r\n"},
    {18090, "Unsharp Mask"},
    {18091, "Unsharp Mask\r\n"},
    {18092, "Select a range of colors in the image"},
    {18093, "Feather the mask of selected pixels"},
    {18010, "save the kernel settings"},
    {18011, "load the kernel settings"},
    {18041, "Custom"},
    {18042, "Custom\r\n"},
    {18049, "Fill"},
    {18050, "Fill\r\n"},
    {18094, "Load Settings"},
    {18095, "Save Settings"},
    {18096, "Curves, (*.CRV)"},
    {18097, "Map Settings, (*.AMP)"},
    {18098, "Custom Filters, (*.ACF)"},
    {18099, "Hue/Sat. Settings (*.AHU)"},
    {18100, "Levels, (*.ALV)"},
    {18101, "Color Equalization Settings (*.EQU)"},
    {18102, "load the color equalization settings"},
    {18103, "save the color equalization settings"},
    {18104, "Curves, (*.CRV;*.ACV)"},
    {18105, "Map, (*.AMP)"},
    {18106, "Transfer, (*.ATF)"},
    {18109, "Motion Blur"},
    {18110, "Radial Blur"},
    {18111, "Zoom Blur"},
    {18114, "Motion Blur\r\n"},
    {18115, "Radial Blur\r\n"},
    {18116, "Zoom Blur\r\n"},
    {18120, "Apply spherical and other quadric surface projections to images"},
    {18121, "Color Range"},
    {18122, "load the hue/saturation settings"},
    {18123, "save the hue/saturation settings"},
    {18125, "Bevel"},
    {18126, "About Bevel"},
    {18207, "Despeckle"},
    {18303, "Crystallize"},
    {18304, "Crystallize\r\n"},
    {18305, "Mosaic"},
    {18306, "Mosaic\r\n"},
    {18307, "Stained Glass"},
    {18308, "Stained Glass\r\n"},
    {18309, "Lens Flare"},
    {18310, "Lens Flare\r\n"},
    {18301, "Oil Painting"},
    {18302, "Oil Painting\r\n"},
    {18026, "Clouds\r\n"},
    {18045, "De-interlace\r\n"},
    {18046, "De-interlace"},
    {18084, "Spherize"},
    {18085, "Wheel\r\n"},
    {18107, "Twirl"},
    {18108, "Ripple"},
    {18112, "Twirl\r\n"},
    {18113, "Ripple\r\n"},
    {18119, "Spherize\r\n"},
};

constexpr lm::DialogItemTemplate kBrightnessContrastItems[] = {
    {Kind::kText, 201, {12, 10, 26, 80}, "Brightness"},
    {Kind::kSlider, 101, {30, 10, 44, 200}, ""},
    {Kind::kEdit, 102, {28, 210, 44, 260}, ""},
    {Kind::kText, 202, {56, 10, 70, 80}, "Contrast"},
    {Kind::kSlider, 104, {74, 10, 88, 200}, ""},
    {Kind::kEdit, 105, {72, 210, 88, 260}, ""},
    {Kind::kCheckBox, 1000, {100, 10, 114, 100}, "Preview"},
    {Kind::kButton, 2, {124, 120, 142, 185}, "Cancel"},
    {Kind::kButton, 1, {124, 195, 142, 260}, "OK"},
};
constexpr lm::DialogTemplate kBrightnessContrastDialog = {5241, "", 270, 150,
                                                          lm::ResourceList(kBrightnessContrastItems)};

constexpr lm::DialogItemTemplate kOffsetItems[] = {
    {Kind::kButton, 1, {10, 200, 28, 260}, "OK"},
    {Kind::kButton, 2, {34, 200, 52, 260}, "Cancel"},
    {Kind::kCheckBox, 1000, {60, 200, 74, 260}, "Preview"},
    {Kind::kText, 203, {12, 10, 26, 70}, "Horizontal :"},
    {Kind::kEdit, 101, {10, 75, 26, 130}, ""},
    {Kind::kText, 204, {12, 135, 26, 199}, "pixels right"},
    {Kind::kText, 205, {36, 10, 50, 70}, "Vertical :"},
    {Kind::kEdit, 102, {34, 75, 50, 130}, ""},
    {Kind::kText, 206, {36, 135, 50, 199}, "pixels down"},
    {Kind::kGroupBox, 106, {60, 10, 130, 190}, " Undefined Areas "},
    {Kind::kRadio, 103, {74, 20, 88, 180}, "Set to Background"},
    {Kind::kRadio, 104, {92, 20, 106, 180}, "Repeat Edge Pixels"},
    {Kind::kRadio, 105, {110, 20, 124, 180}, "Wrap Around"},
};
constexpr lm::DialogTemplate kOffsetDialog = {5244, "", 270, 140, lm::ResourceList(kOffsetItems)};

using lm::ItemPlace;

constexpr lm::DialogItemTemplate kThresholdItems[] = {
    {Kind::kText, 901, ItemPlace(10, 12, 60, 12), "Threshold:"},
    {Kind::kEdit, 101, ItemPlace(75, 10, 40, 16), ""},
    {Kind::kUserDrawn, 200, ItemPlace(10, 32, 256, 100), ""},
    {Kind::kSlider, 100, ItemPlace(10, 136, 256, 14), ""},
    {Kind::kButton, 1, ItemPlace(276, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(276, 32, 55, 18), "Cancel"},
    {Kind::kButton, 201, ItemPlace(276, 58, 55, 18), "Auto"},
    {Kind::kCheckBox, 1000, ItemPlace(276, 84, 60, 12), "Preview"},
};
constexpr lm::DialogTemplate kThresholdDialog = {5243, "", 340, 160, lm::ResourceList(kThresholdItems)};

constexpr lm::DialogItemTemplate kHistogramItems[] = {
    {Kind::kButton, 1, ItemPlace(206, 203, 55, 18), "OK"},
    {Kind::kText, 901, ItemPlace(4, 6, 54, 12), "Channel :"},
    {Kind::kPopup, 201, ItemPlace(60, 4, 100, 18), ""},
    {Kind::kText, 202, ItemPlace(60, 5, 100, 14), ""},
    {Kind::kUserDrawn, 200, ItemPlace(4, 26, 260, 110), ""},
    {Kind::kUserDrawn, 219, ItemPlace(4, 140, 260, 10), ""},
    {Kind::kText, 902, ItemPlace(4, 151, 46, 12), "Mean:"},
    {Kind::kText, 903, ItemPlace(4, 167, 49, 12), "Std Dev:"},
    {Kind::kText, 904, ItemPlace(4, 183, 46, 12), "Median:"},
    {Kind::kText, 905, ItemPlace(4, 199, 46, 12), "Pixels:"},
    {Kind::kText, 203, ItemPlace(54, 151, 50, 12), "0"},
    {Kind::kText, 205, ItemPlace(54, 167, 50, 12), "0"},
    {Kind::kText, 207, ItemPlace(54, 183, 50, 12), "0"},
    {Kind::kText, 209, ItemPlace(54, 199, 50, 12), "0"},
    {Kind::kText, 906, ItemPlace(110, 151, 56, 12), "Level:"},
    {Kind::kText, 907, ItemPlace(110, 167, 56, 12), "Count:"},
    {Kind::kText, 908, ItemPlace(110, 183, 56, 12), "Percentile:"},
    {Kind::kText, 211, ItemPlace(170, 151, 50, 12), ""},
    {Kind::kText, 213, ItemPlace(170, 167, 50, 12), ""},
    {Kind::kText, 215, ItemPlace(170, 183, 50, 12), ""},
};
constexpr lm::DialogTemplate kHistogramDialog = {5218, "", 268, 226, lm::ResourceList(kHistogramItems)};

constexpr lm::DialogItemTemplate kLevelsItems[] = {
    {Kind::kText, 901, ItemPlace(6, 3, 54, 12), "Channel :"},
    {Kind::kPopup, 330, ItemPlace(60, 1, 100, 18), ""},
    {Kind::kText, 317, ItemPlace(60, 2, 100, 14), ""},
    {Kind::kText, 902, ItemPlace(6, 26, 100, 13), "Input Levels :"},
    {Kind::kEdit, 300, ItemPlace(109, 24, 48, 17), ""},
    {Kind::kEdit, 301, ItemPlace(161, 24, 48, 17), ""},
    {Kind::kEdit, 302, ItemPlace(213, 24, 48, 17), ""},
    {Kind::kUserDrawn, 200, ItemPlace(4, 44, 260, 115), ""},
    {Kind::kUserDrawn, 303, ItemPlace(4, 162, 260, 20), ""},
    {Kind::kText, 903, ItemPlace(6, 185, 116, 13), "Output Levels :"},
    {Kind::kEdit, 310, ItemPlace(133, 185, 48, 17), ""},
    {Kind::kEdit, 311, ItemPlace(187, 185, 48, 17), ""},
    {Kind::kUserDrawn, 312, ItemPlace(4, 206, 260, 20), ""},
    {Kind::kButton, 1, ItemPlace(277, 4, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(277, 26, 55, 18), "Cancel"},
    {Kind::kButton, 1001, ItemPlace(277, 52, 55, 18), "Load..."},
    {Kind::kButton, 1002, ItemPlace(277, 74, 55, 18), "Save..."},
    {Kind::kButton, 1003, ItemPlace(277, 100, 55, 18), "Auto"},
    {Kind::kCheckBox, 1000, ItemPlace(273, 206, 60, 12), "Preview"},
};
constexpr lm::DialogTemplate kLevelsDialog = {5253, "", 340, 232, lm::ResourceList(kLevelsItems)};

constexpr lm::DialogItemTemplate kCurvesItems[] = {
    {Kind::kText, 315, ItemPlace(6, 3, 52, 12), " Channel :"},
    {Kind::kPopup, 220, ItemPlace(60, 1, 100, 18), ""},
    {Kind::kText, 317, ItemPlace(60, 2, 100, 14), ""},
    {Kind::kUserDrawn, 200, ItemPlace(6, 24, 168, 168), ""},
    {Kind::kUserDrawn, 310, ItemPlace(6, 196, 168, 12), ""},
    {Kind::kUserDrawn, 311, ItemPlace(15, 213, 49, 25), ""},
    {Kind::kText, 901, ItemPlace(75, 214, 44, 13), "Input :"},
    {Kind::kEdit, 313, ItemPlace(120, 212, 45, 13), ""},
    {Kind::kText, 103, ItemPlace(167, 212, 10, 12), "%"},
    {Kind::kText, 902, ItemPlace(75, 235, 44, 13), "Output :"},
    {Kind::kEdit, 314, ItemPlace(120, 233, 45, 13), ""},
    {Kind::kText, 104, ItemPlace(167, 233, 10, 12), "%"},
    {Kind::kButton, 1, ItemPlace(190, 8, 60, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(190, 30, 60, 18), "Cancel"},
    {Kind::kButton, 318, ItemPlace(190, 30, 60, 18), "Reset"},
    {Kind::kButton, 1001, ItemPlace(190, 58, 60, 18), "Load..."},
    {Kind::kButton, 1002, ItemPlace(190, 80, 60, 18), "Save..."},
    {Kind::kButton, 316, ItemPlace(190, 118, 60, 18), "Smooth"},
    {Kind::kCheckBox, 1000, ItemPlace(190, 220, 60, 12), "Preview"},
};
constexpr lm::DialogTemplate kCurvesDialog = {5237, "", 257, 255, lm::ResourceList(kCurvesItems)};

constexpr lm::DialogItemTemplate kEqualizationItems[] = {
    {Kind::kUserDrawn, 100, ItemPlace(8, 8, 202, 122), ""},
    {Kind::kButton, 102, ItemPlace(8, 140, 64, 18), "Saturate"},
    {Kind::kButton, 103, ItemPlace(77, 140, 64, 18), "Desaturate"},
    {Kind::kButton, 104, ItemPlace(146, 140, 64, 18), "Normalize"},
    {Kind::kCheckBox, 1000, ItemPlace(8, 170, 60, 12), "Preview"},
    {Kind::kButton, 1001, ItemPlace(77, 166, 64, 18), "Load..."},
    {Kind::kButton, 1002, ItemPlace(146, 166, 64, 18), "Save..."},
    {Kind::kButton, 1, ItemPlace(216, 8, 60, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(216, 30, 60, 18), "Cancel"},
};
constexpr lm::DialogTemplate kEqualizationDialog = {5278, "", 282, 200, lm::ResourceList(kEqualizationItems)};

constexpr lm::DialogItemTemplate kAddNoiseItems[] = {
    {Kind::kButton, 1, ItemPlace(200, 10, 60, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(200, 34, 60, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(200, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 50, 12), "Amount:"},
    {Kind::kEdit, 101, ItemPlace(65, 10, 50, 16), ""},
    {Kind::kSlider, 100, ItemPlace(10, 32, 180, 14), ""},
    {Kind::kGroupBox, 902, ItemPlace(10, 54, 180, 56), " Distribution "},
    {Kind::kRadio, 102, ItemPlace(20, 68, 160, 14), "Gaussian"},
    {Kind::kRadio, 103, ItemPlace(20, 88, 160, 14), "Uniform"},
    {Kind::kCheckBox, 104, ItemPlace(10, 118, 180, 14), "Monochromatic"},
};
constexpr lm::DialogTemplate kAddNoiseDialog = {5245, "", 270, 140, lm::ResourceList(kAddNoiseItems)};

constexpr lm::DialogItemTemplate kMotionBlurItems[] = {
    {Kind::kButton, 1, ItemPlace(276, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(276, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 7765, ItemPlace(276, 60, 60, 12), " Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 60, 12), "Direction: "},
    {Kind::kSlider, 7759, ItemPlace(75, 12, 120, 14), ""},
    {Kind::kEdit, 7760, ItemPlace(200, 10, 40, 16), ""},
    {Kind::kText, 902, ItemPlace(10, 36, 60, 12), "Distance: "},
    {Kind::kSlider, 7761, ItemPlace(75, 36, 120, 14), ""},
    {Kind::kEdit, 7762, ItemPlace(200, 34, 40, 16), ""},
    {Kind::kText, 903, ItemPlace(10, 60, 60, 12), "Phase: "},
    {Kind::kSlider, 7763, ItemPlace(75, 60, 120, 14), ""},
    {Kind::kEdit, 7764, ItemPlace(200, 58, 40, 16), ""},
    {Kind::kUserDrawn, 7766, ItemPlace(75, 84, 96, 96), ""},
};
constexpr lm::DialogTemplate kMotionBlurDialog = {7758, "", 340, 190, lm::ResourceList(kMotionBlurItems)};

constexpr lm::DialogItemTemplate kTraceContourItems[] = {
    {Kind::kButton, 1, ItemPlace(200, 10, 60, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(200, 34, 60, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(200, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 50, 12), "Level"},
    {Kind::kEdit, 101, ItemPlace(65, 10, 50, 16), ""},
    {Kind::kSlider, 100, ItemPlace(10, 32, 180, 14), ""},
    {Kind::kGroupBox, 106, ItemPlace(10, 54, 180, 40), " Edge "},
    {Kind::kRadio, 104, ItemPlace(20, 70, 70, 14), "Lower"},
    {Kind::kRadio, 105, ItemPlace(100, 70, 70, 14), "Upper"},
};
constexpr lm::DialogTemplate kTraceContourDialog = {5259, "", 270, 104, lm::ResourceList(kTraceContourItems)};

constexpr lm::DialogItemTemplate kEmbossItems[] = {
    {Kind::kButton, 1, ItemPlace(276, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(276, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 1000, ItemPlace(276, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 50, 13), "Angle"},
    {Kind::kSlider, 102, ItemPlace(65, 12, 140, 14), ""},
    {Kind::kEdit, 103, ItemPlace(210, 10, 50, 16), ""},
    {Kind::kText, 902, ItemPlace(10, 36, 50, 13), "Height"},
    {Kind::kSlider, 104, ItemPlace(65, 36, 140, 14), ""},
    {Kind::kEdit, 105, ItemPlace(222, 34, 50, 16), ""},
    {Kind::kText, 903, ItemPlace(10, 60, 50, 12), "Amount"},
    {Kind::kSlider, 100, ItemPlace(65, 60, 140, 14), ""},
    {Kind::kEdit, 101, ItemPlace(210, 58, 50, 16), ""},
    {Kind::kUserDrawn, 107, ItemPlace(65, 84, 80, 80), ""},
};
constexpr lm::DialogTemplate kEmbossDialog = {5256, "", 340, 174, lm::ResourceList(kEmbossItems)};

constexpr lm::DialogItemTemplate kZoomBlurItems[] = {
    {Kind::kButton, 1, ItemPlace(276, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(276, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 7789, ItemPlace(276, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 70, 13), "Span: "},
    {Kind::kSlider, 7784, ItemPlace(85, 12, 120, 14), ""},
    {Kind::kEdit, 7783, ItemPlace(210, 10, 50, 16), ""},
    {Kind::kText, 902, ItemPlace(10, 36, 86, 12), "Zoom In/Out: "},
    {Kind::kSlider, 7785, ItemPlace(97, 36, 108, 14), ""},
    {Kind::kEdit, 7786, ItemPlace(210, 34, 50, 16), ""},
    {Kind::kText, 903, ItemPlace(10, 60, 70, 12), "Smoothness: "},
    {Kind::kSlider, 7788, ItemPlace(85, 60, 120, 14), ""},
    {Kind::kEdit, 7787, ItemPlace(210, 58, 50, 16), ""},
    {Kind::kGroupBox, 7791, ItemPlace(10, 84, 250, 70), "Centering Options "},
    {Kind::kText, 904, ItemPlace(20, 98, 160, 12), "Offset From Center In Pixels"},
    {Kind::kText, 905, ItemPlace(20, 116, 60, 12), "Horizontal"},
    {Kind::kEdit, 7793, ItemPlace(85, 114, 50, 16), ""},
    {Kind::kText, 906, ItemPlace(20, 134, 60, 12), "Vertical"},
    {Kind::kEdit, 7794, ItemPlace(85, 132, 50, 16), ""},
    {Kind::kGroupBox, 7792, ItemPlace(150, 112, 100, 40), "Center In "},
    {Kind::kRadio, 7795, ItemPlace(160, 123, 80, 14), "Image"},
    {Kind::kRadio, 7796, ItemPlace(160, 137, 80, 14), "Selection"},
};
constexpr lm::DialogTemplate kZoomBlurDialog = {7782, "", 345, 164, lm::ResourceList(kZoomBlurItems)};

constexpr lm::DialogItemTemplate kRadialBlurItems[] = {
    {Kind::kButton, 1, ItemPlace(276, 10, 55, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(276, 34, 55, 18), "Cancel"},
    {Kind::kCheckBox, 7770, ItemPlace(276, 60, 60, 12), "Preview"},
    {Kind::kText, 901, ItemPlace(10, 12, 40, 13), "Spin: "},
    {Kind::kSlider, 7768, ItemPlace(55, 12, 150, 14), ""},
    {Kind::kEdit, 7769, ItemPlace(210, 10, 50, 16), ""},
    {Kind::kUserDrawn, 7774, ItemPlace(10, 34, 60, 60), ""},
    {Kind::kGroupBox, 7775, ItemPlace(80, 34, 180, 30), "Quality "},
    {Kind::kRadio, 7771, ItemPlace(88, 46, 55, 14), "Draft"},
    {Kind::kRadio, 7772, ItemPlace(145, 46, 55, 14), "Good"},
    {Kind::kRadio, 7773, ItemPlace(202, 46, 55, 14), "Best"},
    {Kind::kGroupBox, 7776, ItemPlace(10, 100, 250, 70), "Centering Options "},
    {Kind::kText, 904, ItemPlace(20, 114, 160, 12), "Offset From Center In Pixels"},
    {Kind::kText, 905, ItemPlace(20, 132, 60, 12), "Horizontal"},
    {Kind::kEdit, 7778, ItemPlace(85, 130, 50, 16), ""},
    {Kind::kText, 906, ItemPlace(20, 150, 60, 12), "Vertical"},
    {Kind::kEdit, 7779, ItemPlace(85, 148, 50, 16), ""},
    {Kind::kGroupBox, 7777, ItemPlace(150, 128, 100, 40), "Center In "},
    {Kind::kRadio, 7780, ItemPlace(160, 139, 80, 14), "Image"},
    {Kind::kRadio, 7781, ItemPlace(160, 153, 80, 14), "Selection"},
};
constexpr lm::DialogTemplate kRadialBlurDialog = {7767, "", 340, 180, lm::ResourceList(kRadialBlurItems)};

constexpr lm::DialogItemTemplate kColorRangeItems[] = {
    {Kind::kText, 901, ItemPlace(18, 4, 36, 12), "Select:"},
    {Kind::kPopup, 104, ItemPlace(55, 2, 130, 18), ""},
    {Kind::kText, 902, ItemPlace(15, 31, 45, 12), "Fuzziness:"},
    {Kind::kSlider, 102, ItemPlace(65, 27, 110, 20), ""},
    {Kind::kEdit, 103, ItemPlace(185, 27, 56, 17), ""},
    {Kind::kUserDrawn, 100, ItemPlace(8, 49, 233, 200), ""},
    {Kind::kUserDrawn, 101, ItemPlace(262, 116, 28, 82), ""},
    {Kind::kRadio, 110, ItemPlace(60, 254, 70, 12), "Selection"},
    {Kind::kRadio, 111, ItemPlace(135, 254, 50, 12), "Image"},
    {Kind::kText, 903, ItemPlace(15, 280, 90, 12), "Selection Preview:"},
    {Kind::kPopup, 120, ItemPlace(107, 278, 110, 18), ""},
    {Kind::kGroupBox, 121, ItemPlace(8, 42, 233, 229), ""},
    {Kind::kButton, 1, ItemPlace(249, 10, 52, 18), "OK"},
    {Kind::kButton, 2, ItemPlace(249, 33, 52, 18), "Cancel"},
    {Kind::kButton, 105, ItemPlace(249, 61, 52, 18), "Load..."},
    {Kind::kButton, 106, ItemPlace(249, 84, 52, 18), "Save..."},
};
constexpr lm::DialogTemplate kColorRangeDialog = {5263, "", 310, 302, lm::ResourceList(kColorRangeItems)};

constexpr lm::DialogItemTemplate kFeatherItems[] = {
    {Kind::kButton, 2, ItemPlace(64, 44, 55, 18), "Cancel"},  {Kind::kButton, 1, ItemPlace(124, 44, 55, 18), "OK"},
    {Kind::kText, 901, ItemPlace(22, 10, 42, 12), "Radius:"}, {Kind::kEdit, 101, ItemPlace(67, 8, 48, 17), ""},
    {Kind::kText, 902, ItemPlace(125, 10, 40, 13), "pixels"},
};
constexpr lm::DialogTemplate kFeatherDialog = {5399, "", 188, 69, lm::ResourceList(kFeatherItems)};

constexpr size_t kPiplCount = 52;
// The PiPL bytes, built when the module is loaded, before the host reads them.
std::array<std::vector<uint8_t>, kPiplCount> gPiplBytes;
constexpr size_t kDialogCount = 15 + lm::pixelfx::kAdjustmentDialogCount + lm::pixelfx::kConvolutionDialogCount +
                                lm::pixelfx::kDistortDialogCount + lm::pixelfx::kArtisticDialogCount;
constexpr size_t kMarkerCount = 3;
constexpr size_t kColorRangeMenuCount = std::size(lm::pixelfx::kColorRangeMenus);
constexpr size_t kMenuCount = kColorRangeMenuCount + std::size(lm::pixelfx::kFillMenus);
constexpr size_t kStripCount = 2;
constexpr size_t kCurvesBitmapCount = 3;
constexpr size_t kBitmapCount = kMarkerCount + kStripCount + kCurvesBitmapCount;
constexpr size_t kCursorCount = lm::pixelfx::kDialCursorCount;
lm::BlobResource gBlobs[kPiplCount + kDialogCount + kBitmapCount + kMenuCount + kCursorCount];
std::array<std::vector<uint8_t>, kBitmapCount> gBitmaps;
std::array<std::vector<uint8_t>, kCursorCount> gCursors;

[[maybe_unused]] const bool gBlobsReady = [] {
  const auto pipls = lm::pixelfx::FilterPipls();
  for (size_t i = 0; i < kPiplCount; ++i) {
    gPiplBytes[i] = lm::pixelfx::BuildPipl(pipls[i]);
    gBlobs[i] = {lm::kPiplResourceType, uint32_t(pipls[i].id), gPiplBytes[i].data(), gPiplBytes[i].size()};
  }
  gBlobs[kPiplCount] = lm::DialogBlob(kBrightnessContrastDialog);
  gBlobs[kPiplCount + 1] = lm::DialogBlob(kOffsetDialog);
  gBlobs[kPiplCount + 2] = lm::DialogBlob(kThresholdDialog);
  gBlobs[kPiplCount + 3] = lm::DialogBlob(kHistogramDialog);
  gBlobs[kPiplCount + 4] = lm::DialogBlob(kLevelsDialog);
  gBlobs[kPiplCount + 5] = lm::DialogBlob(kAddNoiseDialog);
  gBlobs[kPiplCount + 6] = lm::DialogBlob(kMotionBlurDialog);
  gBlobs[kPiplCount + 7] = lm::DialogBlob(kTraceContourDialog);
  gBlobs[kPiplCount + 8] = lm::DialogBlob(kEmbossDialog);
  gBlobs[kPiplCount + 9] = lm::DialogBlob(kZoomBlurDialog);
  gBlobs[kPiplCount + 10] = lm::DialogBlob(kRadialBlurDialog);
  gBlobs[kPiplCount + 11] = lm::DialogBlob(kCurvesDialog);
  gBlobs[kPiplCount + 12] = lm::DialogBlob(kEqualizationDialog);
  gBlobs[kPiplCount + 13] = lm::DialogBlob(kColorRangeDialog);
  gBlobs[kPiplCount + 14] = lm::DialogBlob(kFeatherDialog);
  for (size_t i = 0; i < lm::pixelfx::kAdjustmentDialogCount; ++i)
    gBlobs[kPiplCount + 15 + i] = lm::DialogBlob(lm::pixelfx::AdjustmentDialogs()[i]);
  for (size_t i = 0; i < lm::pixelfx::kConvolutionDialogCount; ++i)
    gBlobs[kPiplCount + 15 + lm::pixelfx::kAdjustmentDialogCount + i] =
        lm::DialogBlob(lm::pixelfx::ConvolutionDialogs()[i]);
  for (size_t i = 0; i < lm::pixelfx::kDistortDialogCount; ++i)
    gBlobs[kPiplCount + 15 + lm::pixelfx::kAdjustmentDialogCount + lm::pixelfx::kConvolutionDialogCount + i] =
        lm::DialogBlob(lm::pixelfx::DistortDialogs()[i]);
  for (size_t i = 0; i < lm::pixelfx::kArtisticDialogCount; ++i)
    gBlobs[kPiplCount + kDialogCount - lm::pixelfx::kArtisticDialogCount + i] =
        lm::DialogBlob(lm::pixelfx::ArtisticDialogs()[i]);
  // Levels' slider markers (black point, white point, gamma), Color Range's
  // tool strip, enabled and disabled, then Curves' mode buttons and its
  // ramp markers of values and of percentages.
  const uint32_t bitmapIds[kBitmapCount] = {5253, 5254, 5255, 5300, 5315, 5205, 1337, 1338};
  for (size_t i = 0; i < kBitmapCount; ++i) {
    if (i < kMarkerCount)
      gBitmaps[i] = lm::pixelfx::MarkerBitmap(i);
    else if (i < kMarkerCount + kStripCount)
      gBitmaps[i] = lm::pixelfx::ColorRangeToolsBitmap(i == kMarkerCount);
    else if (i == kMarkerCount + kStripCount)
      gBitmaps[i] = lm::pixelfx::CurvesModeBitmap();
    else
      gBitmaps[i] = lm::pixelfx::CurvesRampMarker(i == kBitmapCount - 1);
    gBlobs[kPiplCount + kDialogCount + i] = {lm::pixelfx::kBitmapResource, bitmapIds[i], gBitmaps[i].data(),
                                             gBitmaps[i].size()};
  }
  for (size_t i = 0; i < kMenuCount; ++i)
    gBlobs[kPiplCount + kDialogCount + kBitmapCount + i] =
        lm::MenuBlob(i < kColorRangeMenuCount ? lm::pixelfx::kColorRangeMenus[i]
                                              : lm::pixelfx::kFillMenus[i - kColorRangeMenuCount]);
  // The dials' cursors.
  for (size_t i = 0; i < kCursorCount; ++i) {
    gCursors[i] = lm::pixelfx::DialCursorImage(i);
    gBlobs[kPiplCount + kDialogCount + kBitmapCount + kMenuCount + i] = {
        platform::kCursorResourceType, lm::pixelfx::kDialCursorIds[i], gCursors[i].data(), gCursors[i].size()};
  }
  return true;
}();

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(gBlobs),
});
