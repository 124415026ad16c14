// The module's resources: its tool-list entry, texts, the menus it loads
// and the PiPL resources of its nineteen toolbox tools.
#include <vector>

#include "paint_module_record.h"
#include "sdk/dialog_template.h"
#include "sdk/menu_template.h"
#include "sdk/module_resources.h"
#include "sdk/pipl.h"
#include "tool_table.h"

namespace {

using lm::brushwork::ToolSpec;

constexpr lm::StringResource kStrings[] = {
    {5105, "Grow"},
    {5106, "Similar"},
    {5111, "Select the border of the current selection"},
    {5112, "Smooth the current selection"},
    {5113, "Expand the current selection by a specified number of pixels"},
    {5114, "Contract the current selection by a specified number of pixels"},
    {5115, "Grow the selection by including adjacent pixels similar to those in the current selection"},
    {5116, "Select all pixels similar to those in the current selection"},
    {5117, "Modify the current selection"},
    {5118, "Create a channel mask from the selection."},
    {5119, "Save Selection"},
    {203, "Foreground To Background"},
    {204, "Foreground To Transparent"},
    {205, "Transparent To Foreground"},
    {206, "Clockwise Spectrum"},
    {207, "Counterclockwise Spectrum"},
    {17501, "Undo Airbrush"},
    {17502, "Redo Airbrush"},
    {17503, "Undo Blend"},
    {17504, "Redo Blend"},
    {17505, "Undo Blur"},
    {17506, "Redo Blur"},
    {17507, "Undo bucket fill"},
    {17508, "Redo bucket fill"},
    {17509, "Undo Burn"},
    {17510, "Redo Burn"},
    {17511, "Undo Dodge"},
    {17512, "Redo Dodge"},
    {17513, "Undo Eraser"},
    {17514, "Redo Eraser"},
    {17515, "Undo Lasso"},
    {17516, "Redo Lasso"},
    {17517, "Undo Marker"},
    {17518, "Redo Marker"},
    {17519, "Undo Marquee"},
    {17520, "Redo Marquee"},
    {17521, "Undo Remote Mover"},
    {17522, "Redo Remote Mover"},
    {17523, "Undo Neon"},
    {17524, "Redo Neon"},
    {17525, "Undo Pencil"},
    {17526, "Redo Pencil"},
    {17527, "Undo Paintbrush"},
    {17528, "Redo Paintbrush"},
    {17529, "Undo Sharpen"},
    {17530, "Redo Sharpen"},
    {17531, "Undo Smudge"},
    {17532, "Redo Smudge"},
    {17533, "Undo Sponge"},
    {17534, "Redo Sponge"},
    {17535, "Undo Rubber Stamp"},
    {17536, "Redo Rubber Stamp"},
    {17537, "Undo Wand"},
    {17538, "Redo Wand"},
    {18002, "AirBrush"},
    {18003, "Threshold"},
    {18004, "Normal"},
    {18005, "use the airbrush"},
    {18018, "Lasso"},
    {18022, "Marquee"},
    {18027, "use the pencil"},
    {18028, "Paintbrush"},
    {18029, "use the paintbrush"},
    {18030, "Eraser"},
    {18031, "Marker"},
    {18032, "Neon"},
    {18033, "use the eraser"},
    {18034, "use the marker"},
    {18035, "use the neon"},
    {18008, "Blur"},
    {18009, "use the blur tool"},
    {18012, "Burn"},
    {18013, "use the burn tool"},
    {18014, "Dodge"},
    {18015, "use the dodge tool"},
    {18040, "Sharpen"},
    {18041, "use the sharpen tool"},
    {18042, "Sponge"},
    {18043, "use the sponge tool"},
    {18048, "Exposure"},
    {18072, "Painting: Blur tool"},
    {18073, "Painting: Sharpen tool"},
    {18074, "Painting: Burn tool"},
    {18075, "Painting: Dodge tool"},
    {18076, "Painting: Sponge tool"},
    {18044, "Smudge"},
    {18049, "use the smudge tool"},
    {18077, "Painting: Smudge tool"},
    {800, "Clone (aligned)"},
    {801, "Clone (non-aligned)"},
    {802, "Impressionist"},
    {18050, "Stamp"},
    {18051, "use the rubber stamp"},
    {18078, "Painting: Rubber Stamp tool"},
    {18045, "Pressure"},
    {18046, "Opacity"},
    {18047, "Glow"},
    {18063, "Show Fat Bits"},
    {18066, "Painting: Airbrush tool"},
    {18067, "Painting: Paintbrush tool"},
    {18068, "Painting: Eraser tool"},
    {18069, "Painting: Marker tool"},
    {18070, "Painting: Neon tool"},
    {18071, "Painting: Pencil tool"},
    {18064, "Hide Fat Bits"},
    {18085, "Float"},
    {18086, "Defloat"},
    {18087, "Show Edges"},
    {18088, "Hide Edges"},
    {18090, "Again"},
    {18091, "Show Transparency Preview"},
    {18092, "Hide Transparency Preview"},
};

constexpr lm::MenuItemTemplate kModifyItems[] = {
    {111, "Border..."}, {112, "Smooth..."}, {113, "Expand..."}, {114, "Contract..."}};
constexpr lm::MenuTemplate kModifyMenu = {8100, "&Modify", lm::ResourceList(kModifyItems)};

// The modes menu of the tools whose modes are blend modes: seventeen items,
// separators at 3, 9 and 13.
constexpr lm::MenuItemTemplate kBlendModesItems[] = {
    {1, "Normal"},     {2, "Dissolve"},   {0, "-"},           {4, "Multiply"}, {5, "Screen"},     {6, "Overlay"},
    {7, "Soft Light"}, {8, "Hard Light"}, {0, "-"},           {10, "Darken"},  {11, "Lighten"},   {12, "Difference"},
    {0, "-"},          {14, "Hue"},       {15, "Saturation"}, {16, "Color"},   {17, "Luminosity"}};
// The blend modes the other tools' menus offer, by their numbers.
constexpr lm::MenuItemTemplate kModeItems[] = {
    {1, "Normal"},     {3, "Dissolve"},    {4, "Multiply"}, {5, "Screen"},     {6, "Overlay"},
    {7, "Soft Light"}, {8, "Hard Light"},  {9, "Darken"},   {10, "Lighten"},   {11, "Difference"},
    {12, "Hue"},       {13, "Saturation"}, {14, "Color"},   {15, "Luminosity"}};
// The Blur's and the Sharpen's modes, by position; the tonal ranges; the Sponge's two modes.
constexpr lm::MenuItemTemplate kBlurModeItems[] = {{1, "Normal"},     {2, "-"},     {3, "Darken"},
                                                   {4, "Lighten"},    {5, "-"},     {6, "Hue"},
                                                   {7, "Saturation"}, {8, "Color"}, {9, "Luminosity"}};
constexpr lm::MenuItemTemplate kSharpenModeItems[] = {{701, "Normal"},     {702, "-"},     {703, "Darken"},
                                                      {704, "Lighten"},    {705, "-"},     {706, "Hue"},
                                                      {707, "Saturation"}, {708, "Color"}, {709, "Luminosity"}};
constexpr lm::MenuItemTemplate kRangeItems[] = {{1, "Shadows"}, {2, "Midtones"}, {3, "Highlights"}};
constexpr lm::MenuItemTemplate kSaturationItems[] = {{1, "Saturate"}, {2, "Desaturate"}};
constexpr lm::MenuTemplate kModeMenus[] = {
    {5200, "Airbrush Modes", lm::ResourceList(kBlendModesItems)},
    {5210, "Blend Modes", lm::ResourceList(kBlendModesItems)},
    {5220, "Blur Modes", lm::ResourceList(kBlurModeItems)},
    {5230, "Bucket Modes", lm::ResourceList(kBlendModesItems)},
    {5240, "Burn Modes", lm::ResourceList(kRangeItems)},
    {5250, "Dodge Modes", lm::ResourceList(kRangeItems)},
    {5280, "Marker Modes", lm::ResourceList(kBlendModesItems)},
    {5340, "&Paintbrush Modes", lm::ResourceList(kBlendModesItems)},
    {5350, "Sharpen Modes", lm::ResourceList(kSharpenModeItems)},
    {5360, "Smudge Modes", lm::ResourceList(kBlurModeItems)},
    {5370, "Sponge Modes", lm::ResourceList(kSaturationItems)},
    {5380, "Stamp Modes", lm::ResourceList(kBlendModesItems)},
};

// The tools' right-mouse popups; an item's number is its position, "-" a
// separator.
constexpr lm::MenuItemTemplate kPaintingPopupItems[] = {{1, "Next Brush"},
                                                        {2, "Previous Brush"},
                                                        {3, "First Brush"},
                                                        {4, "Last Brush"},
                                                        {0, "-"},
                                                        {6, "Standard Pointer"},
                                                        {7, "Precise Pointer"},
                                                        {8, "Brush Size Pointer"},
                                                        {0, "-"},
                                                        {10, "Show Fat Bits"},
                                                        {11, "Show Transparency Preview"},
                                                        {0, "-"},
                                                        {13, "Cut"},
                                                        {14, "Copy"},
                                                        {15, "Paste"}};
constexpr lm::MenuItemTemplate kBlendPopupItems[] = {{1, "Standard Pointer"},
                                                     {2, "Precise Pointer"},
                                                     {3, "Brush Size Pointer"},
                                                     {0, "-"},
                                                     {5, "Hide Fat Bits"},
                                                     {6, "Show Transparency Preview"},
                                                     {0, "-"},
                                                     {8, "Cut"},
                                                     {9, "Copy"},
                                                     {10, "Paste"}};
constexpr lm::MenuItemTemplate kEmptySelectionPopupItems[] = {{1, "Select All"},
                                                              {0, "-"},
                                                              {3, "Color Range..."},
                                                              {4, "Load Selection..."},
                                                              {0, "-"},
                                                              {6, "Show Fat Bits"},
                                                              {7, "Show Transparency Preview"},
                                                              {0, "-"},
                                                              {9, "Paste"}};
constexpr lm::MenuItemTemplate kSelectionPopupItems[] = {{1, "Select All"},
                                                         {2, "Select None"},
                                                         {3, "Select Inverse"},
                                                         {0, "-"},
                                                         {5, "Float"},
                                                         {6, "Show Edges"},
                                                         {0, "-"},
                                                         {8, "Feather..."},
                                                         {9, "Freeform"},
                                                         {0, "-"},
                                                         {11, "Fill..."},
                                                         {12, "A&gain"},
                                                         {0, "-"},
                                                         {14, "Hide Fat Bits"},
                                                         {15, "Show Transparency Preview"},
                                                         {0, "-"},
                                                         {17, "Cut"},
                                                         {18, "Copy"},
                                                         {19, "Paste"},
                                                         {20, "Paste Into"},
                                                         {0, "-"},
                                                         {22, "Save Selection"},
                                                         {23, "New Image from Selection"}};
// The "Mode" submenus: an item's number is its command.
constexpr lm::MenuItemTemplate kBlendModeItems[] = {{201, "Normal"},
                                                    {202, "Dissolve"},
                                                    {0, "-"},
                                                    {204, "Multiply"},
                                                    {205, "Screen"},
                                                    {206, "Overlay"},
                                                    {207, "Soft Light"},
                                                    {208, "Hard Light"},
                                                    {0, "-"},
                                                    {210, "Darken"},
                                                    {211, "Lighten"},
                                                    {212, "Difference"},
                                                    {0, "-"},
                                                    {214, "Hue"},
                                                    {215, "Saturation"},
                                                    {216, "Color"},
                                                    {217, "Luminosity"}};
constexpr lm::MenuItemTemplate kToningModeItems[] = {{218, "Shadows"}, {219, "Midtones"}, {220, "Highlights"}};
constexpr lm::MenuItemTemplate kSpongeModeItems[] = {{222, "Saturate"}, {221, "Desaturate"}};
constexpr lm::MenuTemplate kPopupMenus[] = {
    {7001, "Right Mouse Modes", lm::ResourceList(kPaintingPopupItems)},
    {7006, "Right Mouse Modes", lm::ResourceList(kEmptySelectionPopupItems)},
    {7007, "Right Mouse Modes", lm::ResourceList(kSelectionPopupItems)},
    {7011, "Right Mouse Modes", lm::ResourceList(kBlendPopupItems)},
    {7012, "Mode", lm::ResourceList(kBlendModeItems)},
    {7013, "Mode", lm::ResourceList(kToningModeItems)},
    {7014, "Mode", lm::ResourceList(kSpongeModeItems)},
};

// The Marquee's options.
using Kind = lm::DialogItemKind;
constexpr lm::DialogItemTemplate kMarqueeOptionItems[] = {
    {Kind::kCheckBox, 900, lm::ItemPlace(10, 10, 90, 14), "Fixed Size:"},
    {Kind::kText, 903, lm::ItemPlace(20, 30, 40, 12), "Height:"},
    {Kind::kEdit, 901, lm::ItemPlace(62, 28, 40, 14), "100", 100.0},
    {Kind::kText, 904, lm::ItemPlace(106, 30, 30, 13), "pixels"},
    {Kind::kText, 905, lm::ItemPlace(20, 50, 40, 12), "Width:"},
    {Kind::kEdit, 902, lm::ItemPlace(62, 48, 40, 14), "100", 100.0},
    {Kind::kText, 906, lm::ItemPlace(106, 50, 30, 13), "pixels"},
    {Kind::kButton, 1, lm::ItemPlace(150, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(150, 34, 50, 18), "Cancel"},
};
constexpr lm::DialogTemplate kMarqueeOptions = {5290, "Marquee", 210, 74, lm::ResourceList(kMarqueeOptionItems)};

// The radius of a selection modify command; the title is given when it runs.
template <int16_t Id>
struct RadiusDialog {
  static constexpr const char* Label() {
    return Id == 8200 ? "Width:" : Id == 8201 ? "Sample Radius:" : Id == 8202 ? "Expand By:" : "Contract By:";
  }
  static constexpr lm::DialogItemTemplate kItems[] = {
      {Kind::kText, 3, lm::ItemPlace(10, 12, 96, 13), Label()},
      {Kind::kEdit, 10, lm::ItemPlace(108, 10, 40, 14), "1", 1.0},
      {Kind::kText, 4, lm::ItemPlace(152, 12, 40, 13), "pixels"},
      {Kind::kButton, 1, lm::ItemPlace(196, 10, 50, 18), "OK"},
      {Kind::kButton, 2, lm::ItemPlace(196, 34, 50, 18), "Cancel"},
  };
  static constexpr lm::DialogTemplate kDialog = {Id, "", 256, 60, lm::ResourceList(kItems)};
};

// The Lasso's options.
constexpr lm::DialogItemTemplate kLassoOptionItems[] = {
    {Kind::kText, 103, lm::ItemPlace(10, 12, 70, 12), "Feather radius"},
    {Kind::kEdit, 100, lm::ItemPlace(82, 10, 40, 14), "0", 0.0},
    {Kind::kText, 104, lm::ItemPlace(126, 12, 30, 12), "pixels "},
    {Kind::kCheckBox, 101, lm::ItemPlace(10, 32, 80, 14), "Anti-Aliased", 1.0},
    {Kind::kCheckBox, 102, lm::ItemPlace(10, 50, 80, 14), "Omit Color"},
    {Kind::kRadio, 105, lm::ItemPlace(20, 68, 120, 14), "Use Background Color"},
    {Kind::kRadio, 106, lm::ItemPlace(20, 86, 120, 14), "Use Click Point Color"},
    {Kind::kButton, 1, lm::ItemPlace(170, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(170, 34, 50, 18), "Cancel"},
};
constexpr lm::DialogTemplate kLassoOptions = {5270, "Lasso", 230, 110, lm::ResourceList(kLassoOptionItems)};

// The Wand's options.
constexpr lm::DialogItemTemplate kWandOptionItems[] = {
    {Kind::kText, 100, lm::ItemPlace(10, 12, 60, 12), "Tolerance :"},
    {Kind::kEdit, 101, lm::ItemPlace(72, 10, 40, 14), "32", 32.0},
    {Kind::kCheckBox, 102, lm::ItemPlace(10, 32, 80, 14), "Anti-Alias", 1.0},
    {Kind::kCheckBox, 103, lm::ItemPlace(10, 50, 120, 14), "Select throughout image"},
    {Kind::kButton, 1, lm::ItemPlace(140, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(140, 34, 50, 18), "Cancel"},
};
constexpr lm::DialogTemplate kWandOptions = {5390, "Wand", 200, 74, lm::ResourceList(kWandOptionItems)};

// The options of the Airbrush, the Paintbrush, the Eraser and the Marker:
// "Fade within" so many steps, the fade's Size and amount, the pressure's
// Size and amount (140 and 230 are items the dialogs do not carry).
struct FadeOptionTexts {
  int32_t fadeAmountItem, pressureAmountItem, pressureGroup;
  const char* pressureTitle;
  const char* amount;
};
constexpr char kPressureVaries[] = " Pressure Varies ", kOpacityVaries[] = " Opacity Varies ";
constexpr char kPressure[] = "Pressure", kOpacity[] = "Opacity", kOpacitySpaced[] = "Opacity ";
template <FadeOptionTexts T>
constexpr lm::DialogItemTemplate kFadeOptionItems[] = {
    {Kind::kText, 100, lm::ItemPlace(10, 12, 60, 12), "Fade within"},
    {Kind::kEdit, 110, lm::ItemPlace(72, 10, 40, 14), "32", 32.0},
    {Kind::kText, 111, lm::ItemPlace(116, 12, 30, 13), "steps"},
    {Kind::kGroupBox, 190, lm::ItemPlace(10, 30, 140, 44), " Fade "},
    {Kind::kCheckBox, 120, lm::ItemPlace(20, 44, 60, 14), "Size"},
    {Kind::kCheckBox, T.fadeAmountItem, lm::ItemPlace(80, 44, 60, 14), T.amount},
    {Kind::kGroupBox, T.pressureGroup, lm::ItemPlace(10, 80, 140, 44), T.pressureTitle},
    {Kind::kCheckBox, 210, lm::ItemPlace(20, 94, 60, 14), "Size"},
    {Kind::kCheckBox, T.pressureAmountItem, lm::ItemPlace(80, 94, 60, 14), T.amount},
    {Kind::kButton, 1, lm::ItemPlace(160, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(160, 34, 50, 18), "Cancel"},
};
// The Burn's, the Dodge's and the Sponge's options: `amount` names the
// strength in the fade group, `pressureAmount` in the pressure group.
template <const char* Amount, const char* PressureAmount>
constexpr lm::DialogItemTemplate kToningOptionItems[] = {
    {Kind::kText, 107, lm::ItemPlace(10, 12, 60, 12), "Fade within"},
    {Kind::kEdit, 100, lm::ItemPlace(72, 10, 40, 14), "32", 32.0},
    {Kind::kText, 108, lm::ItemPlace(116, 12, 30, 13), "steps"},
    {Kind::kGroupBox, 103, lm::ItemPlace(10, 30, 140, 44), " Fade "},
    {Kind::kCheckBox, 105, lm::ItemPlace(20, 44, 60, 14), "Size"},
    {Kind::kCheckBox, 106, lm::ItemPlace(80, 44, 60, 14), Amount},
    {Kind::kGroupBox, 104, lm::ItemPlace(10, 80, 140, 44), " Pressure Varies "},
    {Kind::kCheckBox, 101, lm::ItemPlace(20, 94, 60, 14), "Size"},
    {Kind::kCheckBox, 102, lm::ItemPlace(80, 94, 60, 14), PressureAmount},
    {Kind::kButton, 1, lm::ItemPlace(160, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(160, 34, 50, 18), "Cancel"},
};
constexpr lm::DialogItemTemplate kSmudgeOptionItems[] = {
    {Kind::kCheckBox, 100, lm::ItemPlace(10, 10, 120, 14), "Finger Painting"},
    {Kind::kText, 108, lm::ItemPlace(10, 32, 60, 12), "Fade within"},
    {Kind::kEdit, 101, lm::ItemPlace(72, 30, 40, 14), "32", 32.0},
    {Kind::kText, 109, lm::ItemPlace(116, 32, 30, 13), "steps"},
    {Kind::kGroupBox, 106, lm::ItemPlace(10, 50, 140, 44), " Fade "},
    {Kind::kCheckBox, 103, lm::ItemPlace(20, 64, 60, 14), "Size"},
    {Kind::kCheckBox, 102, lm::ItemPlace(80, 64, 60, 14), "Pressure"},
    {Kind::kGroupBox, 107, lm::ItemPlace(10, 100, 140, 44), " Pressure Varies "},
    {Kind::kCheckBox, 104, lm::ItemPlace(20, 114, 60, 14), "Size"},
    {Kind::kCheckBox, 105, lm::ItemPlace(80, 114, 60, 14), "Pressure"},
    {Kind::kButton, 1, lm::ItemPlace(160, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(160, 34, 50, 18), "Cancel"},
};
constexpr lm::DialogItemTemplate kStampOptionItems[] = {
    {Kind::kText, 109, lm::ItemPlace(10, 12, 60, 12), "Fade within"},
    {Kind::kEdit, 100, lm::ItemPlace(72, 10, 40, 14), "32", 32.0},
    {Kind::kText, 110, lm::ItemPlace(116, 12, 30, 13), "steps"},
    {Kind::kGroupBox, 106, lm::ItemPlace(10, 30, 140, 44), " Fade "},
    {Kind::kCheckBox, 102, lm::ItemPlace(20, 44, 60, 14), "Size"},
    {Kind::kCheckBox, 101, lm::ItemPlace(80, 44, 60, 14), "Opacity"},
    {Kind::kGroupBox, 107, lm::ItemPlace(10, 80, 140, 44), " Pressure Varies "},
    {Kind::kCheckBox, 103, lm::ItemPlace(20, 94, 60, 14), "Size"},
    {Kind::kCheckBox, 104, lm::ItemPlace(80, 94, 60, 14), "Opacity"},
    {Kind::kText, 111, lm::ItemPlace(10, 132, 40, 12), "Style"},
    {Kind::kPopup, 108, lm::ItemPlace(52, 130, 98, 14)},
    {Kind::kButton, 1, lm::ItemPlace(160, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(160, 34, 50, 18), "Cancel"},
};
constexpr char kExposure[] = "Exposure", kExposureSpaced[] = "Exposure ", kPressureSpaced[] = "Pressure ";
constexpr lm::DialogItemTemplate kNeonOptionItems[] = {
    {Kind::kGroupBox, 102, lm::ItemPlace(10, 10, 140, 40), " Pressure Varies "},
    {Kind::kCheckBox, 100, lm::ItemPlace(20, 26, 60, 14), "Size"},
    {Kind::kButton, 1, lm::ItemPlace(160, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(160, 34, 50, 18), "Cancel"},
};
constexpr lm::DialogItemTemplate kBucketOptionItems[] = {
    {Kind::kText, 100, lm::ItemPlace(10, 12, 60, 12), "Tolerance :"},
    {Kind::kEdit, 101, lm::ItemPlace(72, 10, 40, 14), "16", 16.0},
    {Kind::kCheckBox, 102, lm::ItemPlace(10, 32, 80, 14), "Anti-Alias"},
    {Kind::kButton, 1, lm::ItemPlace(130, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(130, 34, 50, 18), "Cancel"},
};
constexpr lm::DialogItemTemplate kBlendOptionItems[] = {
    {Kind::kText, 223, lm::ItemPlace(10, 12, 50, 12), "Skew :"},
    {Kind::kEdit, 105, lm::ItemPlace(62, 10, 40, 14), "50", 50.0},
    {Kind::kText, 224, lm::ItemPlace(10, 32, 50, 12), "Offset :"},
    {Kind::kEdit, 106, lm::ItemPlace(62, 30, 40, 14), "0", 0.0},
    {Kind::kGroupBox, 115, lm::ItemPlace(10, 52, 100, 44), " Style "},
    {Kind::kRadio, 117, lm::ItemPlace(20, 66, 70, 12), "Linear", 1.0},
    {Kind::kRadio, 118, lm::ItemPlace(20, 80, 70, 12), "Radial"},
    {Kind::kGroupBox, 116, lm::ItemPlace(10, 102, 170, 34), " Behavior "},
    {Kind::kPopup, 114, lm::ItemPlace(20, 116, 150, 14)},
    {Kind::kButton, 1, lm::ItemPlace(130, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(130, 34, 50, 18), "Cancel"},
};
constexpr lm::DialogTemplate kBrushOptions[] = {
    {5210, "Gradient", 190, 144, lm::ResourceList(kBlendOptionItems)},
    {5230, "Bucket", 190, 60, lm::ResourceList(kBucketOptionItems)},
    {5200, "AirBrush", 220, 134,
     lm::ResourceList(kFadeOptionItems<FadeOptionTexts{130, 220, 280, kPressureVaries, kPressure}>)},
    {5340, "Paintbrush", 220, 134,
     lm::ResourceList(kFadeOptionItems<FadeOptionTexts{150, 240, 290, kPressureVaries, kOpacitySpaced}>)},
    {5280, "Marker", 220, 134,
     lm::ResourceList(kFadeOptionItems<FadeOptionTexts{150, 240, 280, kPressureVaries, kOpacity}>)},
    {5260, "Eraser", 220, 134,
     lm::ResourceList(kFadeOptionItems<FadeOptionTexts{150, 240, 280, kOpacityVaries, kOpacity}>)},
    {5310, "Neon", 220, 60, lm::ResourceList(kNeonOptionItems)},
    {5220, "Blur", 220, 134,
     lm::ResourceList(kFadeOptionItems<FadeOptionTexts{130, 220, 290, kPressureVaries, kPressure}>)},
    {5350, "Sharpen", 220, 134,
     lm::ResourceList(kFadeOptionItems<FadeOptionTexts{130, 220, 290, kPressureVaries, kPressure}>)},
    {5240, "Burn", 220, 134, lm::ResourceList(kToningOptionItems<kExposure, kExposureSpaced>)},
    {5250, "Dodge", 220, 134, lm::ResourceList(kToningOptionItems<kExposureSpaced, kExposureSpaced>)},
    {5370, "Sponge", 220, 134, lm::ResourceList(kToningOptionItems<kPressure, kPressureSpaced>)},
    {5360, "Smudge", 220, 154, lm::ResourceList(kSmudgeOptionItems)},
    {5380, "Stamp", 220, 154, lm::ResourceList(kStampOptionItems)},
};

// The Brushes palette: the grid of brush cells, its menu, the current tool's
// mode pop-up and strength slider.
constexpr lm::MenuItemTemplate kBrushesPaletteItems[] = {{1, "New Brush..."},
                                                         {2, "Delete Brush"},
                                                         {0, "-"},
                                                         {4, "Brush Options..."},
                                                         {0, "-"},
                                                         {6, "Define Brush"},
                                                         {0, "-"},
                                                         {8, "Reset Brushes..."},
                                                         {9, "Load Brushes..."},
                                                         {10, "Append Brushes..."},
                                                         {11, "Save Brushes..."}};
constexpr lm::MenuTemplate kBrushesPaletteMenu = {5214, "Brushes", lm::ResourceList(kBrushesPaletteItems)};
constexpr lm::DialogItemTemplate kBrushesPaletteItemsOfDialog[] = {
    {Kind::kText, 101, lm::ItemPlace(4, 4, 30, 14), "Mode"},
    {Kind::kPopup, 102, lm::ItemPlace(36, 2, 100, 18)},
    {Kind::kPopup, 103, lm::ItemPlace(146, 2, 30, 18)},
    {Kind::kDrawnList, 100, lm::ItemPlace(4, 24, 172, 100)},
    {Kind::kText, 106, lm::ItemPlace(4, 130, 60, 14), "Slider Type"},
    {Kind::kSlider, 105, lm::ItemPlace(66, 130, 70, 14)},
    {Kind::kEdit, 107, lm::ItemPlace(140, 128, 36, 18), "", 0.0},
};
constexpr lm::DialogTemplate kBrushesPalette = {
    7001, "Brushes", 180, 150, lm::ResourceList(kBrushesPaletteItemsOfDialog), 0, 0};

// The brush tip dialogs: a computed brush's numbers with its tip and
// preview, and a sampled brush's spacing and anti-aliasing.
constexpr lm::DialogItemTemplate kComputedBrushItems[] = {
    {Kind::kText, 200, lm::ItemPlace(10, 12, 60, 12), "Diameter :"},
    {Kind::kSlider, 110, lm::ItemPlace(72, 10, 90, 14)},
    {Kind::kEdit, 112, lm::ItemPlace(166, 10, 36, 14), "30", 30.0},
    {Kind::kText, 201, lm::ItemPlace(204, 12, 10, 13), "p"},
    {Kind::kText, 202, lm::ItemPlace(10, 32, 60, 12), "Hardness :"},
    {Kind::kSlider, 113, lm::ItemPlace(72, 30, 90, 14)},
    {Kind::kEdit, 114, lm::ItemPlace(166, 30, 36, 14), "50", 50.0},
    {Kind::kText, 203, lm::ItemPlace(204, 32, 10, 12), "%"},
    {Kind::kCheckBox, 115, lm::ItemPlace(10, 52, 62, 14), "Spacing :"},
    {Kind::kSlider, 116, lm::ItemPlace(72, 50, 90, 14)},
    {Kind::kEdit, 117, lm::ItemPlace(166, 50, 36, 14), "25", 25.0},
    {Kind::kText, 204, lm::ItemPlace(204, 52, 10, 12), "%"},
    {Kind::kText, 205, lm::ItemPlace(10, 74, 60, 13), "Brush tip"},
    {Kind::kUserDrawn, 120, lm::ItemPlace(10, 88, 64, 64)},
    {Kind::kText, 206, lm::ItemPlace(80, 90, 58, 12), "Roundness"},
    {Kind::kEdit, 118, lm::ItemPlace(140, 88, 36, 14), "100", 100.0},
    {Kind::kText, 207, lm::ItemPlace(178, 90, 10, 12), "%"},
    {Kind::kText, 208, lm::ItemPlace(80, 110, 58, 13), "Angle"},
    {Kind::kEdit, 119, lm::ItemPlace(140, 108, 36, 14), "0", 0.0},
    {Kind::kText, 209, lm::ItemPlace(178, 110, 10, 12), "o"},
    {Kind::kText, 122, lm::ItemPlace(226, 74, 50, 12), "1 : 1"},
    {Kind::kUserDrawn, 121, lm::ItemPlace(226, 88, 64, 64)},
    {Kind::kButton, 1, lm::ItemPlace(240, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(240, 34, 50, 18), "Cancel"},
};
constexpr lm::DialogItemTemplate kSampledBrushItems[] = {
    {Kind::kCheckBox, 115, lm::ItemPlace(10, 12, 62, 14), "Spacing :"},
    {Kind::kEdit, 117, lm::ItemPlace(72, 10, 36, 14), "25", 25.0},
    {Kind::kText, 204, lm::ItemPlace(110, 12, 10, 12), "%"},
    {Kind::kCheckBox, 123, lm::ItemPlace(10, 34, 80, 14), "Anti-Alias"},
    {Kind::kButton, 1, lm::ItemPlace(130, 10, 50, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(130, 34, 50, 18), "Cancel"},
};
constexpr lm::DialogTemplate kBrushTipDialogs[] = {
    {5215, "Brush Options", 300, 162, lm::ResourceList(kComputedBrushItems)},
    {5217, "Brush Options", 190, 60, lm::ResourceList(kSampledBrushItems)},
};

// kind, name, undo, redo, vers, mode, fici (the Eraser names itself after
// its undo texts).
std::vector<uint8_t> ToolPipl(const ToolSpec& tool) {
  constexpr uint8_t kFici[28] = {1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0};
  lm::PiplWriter pipl;
  pipl.Kind(lm::kPiplKindPaintTool);
  const auto texts = [&] {
    pipl.Word(lm::kPiplVendorStandard, lm::FourCC("undo"), uint32_t(tool.undoText));
    pipl.Word(lm::kPiplVendorStandard, lm::FourCC("redo"), uint32_t(tool.undoText + 1));
  };
  if (tool.piplId == 16060) texts();
  pipl.Name(tool.name);
  if (tool.piplId != 16060) texts();
  pipl.Version().Modes(tool.modes).Raw(lm::kPiplVendorStandard, lm::kPiplFilterInfo, kFici, sizeof kFici);
  return pipl.Take();
}

const std::vector<std::vector<uint8_t>> gPipls = [] {
  std::vector<std::vector<uint8_t>> pipls;
  for (const ToolSpec& tool : lm::brushwork::ToolSpecs()) pipls.push_back(ToolPipl(tool));
  return pipls;
}();

const std::vector<lm::BlobResource> gBlobs = [] {
  std::vector<lm::BlobResource> blobs;
  const auto tools = lm::brushwork::ToolSpecs();
  for (size_t i = 0; i < tools.size(); ++i)
    blobs.push_back({lm::kPiplResourceType, uint32_t(tools[i].piplId), gPipls[i].data(), gPipls[i].size()});
  blobs.push_back(lm::MenuBlob(kModifyMenu));
  blobs.push_back(lm::MenuBlob(kBrushesPaletteMenu));
  blobs.push_back(lm::DialogBlob(kBrushesPalette));
  for (const lm::MenuTemplate& menu : kModeMenus) blobs.push_back(lm::MenuBlob(menu));
  for (const lm::MenuTemplate& menu : kPopupMenus) blobs.push_back(lm::MenuBlob(menu));
  blobs.push_back(lm::DialogBlob(kMarqueeOptions));
  blobs.push_back(lm::DialogBlob(kWandOptions));
  blobs.push_back(lm::DialogBlob(kLassoOptions));
  blobs.push_back(lm::DialogBlob(RadiusDialog<8200>::kDialog));
  blobs.push_back(lm::DialogBlob(RadiusDialog<8201>::kDialog));
  blobs.push_back(lm::DialogBlob(RadiusDialog<8202>::kDialog));
  blobs.push_back(lm::DialogBlob(RadiusDialog<8203>::kDialog));
  for (const lm::DialogTemplate& dialog : kBrushOptions) blobs.push_back(lm::DialogBlob(dialog));
  for (const lm::DialogTemplate& dialog : kBrushTipDialogs) blobs.push_back(lm::DialogBlob(dialog));
  return blobs;
}();

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::brushwork::kPaintCode),
    .strings = lm::ResourceList(kStrings),
    .blobs = {gBlobs.data(), gBlobs.size()},
});
