// The presenter's resources: its tool-list entry, texts, the Slide Show
// panel, its pointers and the accelerator of its command.
#include "palettekit/bitmaps.h"
#include "platform/cursors.h"
#include "platform/windows_types.h"
#include "presenter_ids.h"
#include "sdk/dialog_template.h"
#include "sdk/menu_template.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"

namespace {

#include "pointer_pictures.inc"

using lm::DialogItemKind;
using namespace lm::presenter;

constexpr lm::StringResource kStrings[] = {
    {2000, "sec."},
    {500, "Slides"},
    {501, "Venetian Blinds"},
    {502, "Horizon"},
    {503, "Cascade"},
    {504, "Dissolve"},
    {505, "Stretch Out"},
    {506, "Checkers"},
    {507, "Iris Out"},
    {508, "Iris In"},
    {509, "Starburst"},
    {510, "Jailbars"},
    {511, "Speed Box"},
    {512, "Doors"},
    {513, "Shrink Box"},
    {514, "Grow Box"},
    {515, "Corners"},
    {516, "Bubbles"},
    {517, "Clock"},
    {518, "Cross Cut"},
    {519, "Switcheroo"},
    {19001, "Transition Options"},
    {19002, "Slide Show...\tF12"},
    {19003, "create %d bit %ldx%ld Slide Show"},
    {19004, "create Slide Show"},
    {19005, "Slide Show"},
    {19006, "Best"},
    {19007, "Fine"},
    {19008, "Good"},
    {19009, "Draft"},
    {19010, "Building Slide Show..."},
    {19011, "Build Slide Show"},
    {19012, "Cannot create slide show application.\n\rDestination file cannot be replaced."},
    {19013, "Cannot locate slide show template application."},
    {19014, "Cannot create slide show application."},
};

constexpr lm::DialogItemTemplate kPanelItems[] = {
    {DialogItemKind::kCheckBox, kItemFit, {8, 8, 24, 180}, "Fit to screen"},
    {DialogItemKind::kCheckBox, kItemPointer, {28, 8, 44, 110}, "Show pointer"},
    {DialogItemKind::kUserDrawn, kItemPointerChooser, {27, 120, 45, 150}},
    {DialogItemKind::kCheckBox, kItemLoop, {48, 8, 64, 180}, "Loop"},
    {DialogItemKind::kCheckBox, kItemBuild, {68, 8, 84, 180}, "Progressive Build"},
    {DialogItemKind::kCheckBox, kItemMovie, {88, 8, 104, 180}, "Auto-Play QuickTime Movie"},
    {DialogItemKind::kCheckBox, kItemAdvance, {108, 8, 124, 110}, "Advance every "},
    {DialogItemKind::kEdit, kItemSeconds, {108, 112, 124, 150}, "0", 0.0},
    {DialogItemKind::kText, 2000, {108, 152, 124, 180}, "sec."},
    {DialogItemKind::kCheckBox, kItemAntiAlias, {128, 8, 144, 180}, "Anti-Aliased Play Quality"},
    {DialogItemKind::kCheckBox, kItemFromSelected, {148, 8, 164, 180}, "Start from Selected Slide"},
    {DialogItemKind::kButton, kItemPrev, {172, 8, 192, 60}, "Prev"},
    {DialogItemKind::kButton, kItemPlay, {172, 66, 192, 118}, "Play"},
    {DialogItemKind::kButton, kItemNext, {172, 124, 192, 176}, "Next"},
    {DialogItemKind::kText, kItemQualityLabel, {202, 8, 218, 60}, "Quality"},
    {DialogItemKind::kPopup, kItemQuality, {200, 62, 218, 176}, ""},
    {DialogItemKind::kButton, kItemBuildShow, {226, 8, 246, 176}, "Build Slide Show..."},
};
constexpr lm::DialogTemplate kPanel = {kPanelDialog, "Slide Show", 188, 254, lm::ResourceList(kPanelItems), 0, 0};

constexpr lm::DialogItemTemplate kOptionsItems[] = {
    {DialogItemKind::kText, kItemSpeedLabel, {10, 8, 24, 60}, "Speed:"},
    {DialogItemKind::kText, kItemSpeedMin, {10, 62, 24, 84}, "Min"},
    {DialogItemKind::kSlider, kItemSpeedSlider, {10, 86, 24, 200}, ""},
    {DialogItemKind::kText, kItemSpeedMax, {10, 202, 24, 224}, "Max"},
    {DialogItemKind::kText, kItemDirectionLabel, {34, 8, 48, 60}, "Direction:"},
    {DialogItemKind::kPopup, kItemDirection, {32, 62, 48, 224}, ""},
    {DialogItemKind::kButton, kItemOptionsOk, {60, 112, 78, 164}, "OK"},
    {DialogItemKind::kButton, kItemOptionsCancel, {60, 172, 78, 224}, "Cancel"},
};
constexpr lm::DialogTemplate kOptions = {kOptionsDialog, "Transition Options", 232, 88, lm::ResourceList(kOptionsItems),
                                         kItemOptionsOk, kItemOptionsCancel};

// The pointer pop-up: one button a pointer, four in a row.
constexpr lm::DialogItemTemplate PointerButton(int16_t n) {
  const int16_t top = int16_t(4 + (n - 1) / 4 * 22);
  const int16_t left = int16_t(4 + (n - 1) % 4 * 22);
  return {
      DialogItemKind::kUserDrawn, int16_t(kFirstPointerButton + n), {top, left, int16_t(top + 18), int16_t(left + 18)}};
}
constexpr lm::DialogItemTemplate kPointerItems[] = {
    PointerButton(1), PointerButton(2), PointerButton(3), PointerButton(4),  PointerButton(5),  PointerButton(6),
    PointerButton(7), PointerButton(8), PointerButton(9), PointerButton(10), PointerButton(11), PointerButton(12),
};
constexpr lm::DialogTemplate kPointers = {kPointerDialog, "", 92, 70, lm::ResourceList(kPointerItems), 0, 0};

// The direction menus of the transitions that have directions.
constexpr lm::MenuItemTemplate kSlidesDirections[] = {
    {1, "Left To Right"}, {2, "Top Down"}, {3, "Right To Left"}, {4, "Bottom Up"}};
constexpr lm::MenuItemTemplate kBlindsDirections[] = {
    {1, "Top To Bottom"}, {2, "Left To Right"}, {3, "Bottom To Top"}, {4, "Right to Left"}};
constexpr lm::MenuItemTemplate kDoorsDirections[] = {{1, "Outside In"}, {2, "Inside Out"}};
constexpr lm::MenuItemTemplate kClockDirections[] = {{1, "Clockwise"}, {2, "Counter Clockwise"}};
constexpr lm::MenuItemTemplate kSwitcherooDirections[] = {{1, "Left"}, {2, "Right"}, {3, "Up"}, {4, "Down"}};
constexpr lm::MenuItemTemplate kQualities[] = {{1, "Best"}, {2, "Fine"}, {3, "Good"}, {4, "Draft"}};
constexpr lm::MenuTemplate kQualityChoices = {kQualityMenu, "Quality", lm::ResourceList(kQualities)};
constexpr lm::MenuTemplate kDirectionMenus[] = {
    {600, "Slides", lm::ResourceList(kSlidesDirections)},
    {601, "Venetian Blinds", lm::ResourceList(kBlindsDirections)},
    {602, "Doors", lm::ResourceList(kDoorsDirections)},
    {603, "Clock", lm::ResourceList(kClockDirections)},
    {604, "Switcheroo", lm::ResourceList(kSwitcherooDirections)},
};

constexpr lm::AcceleratorEntry kAccelerators[] = {{0x7B /* F12 */, 0, kShowCommand}};

constexpr lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kPanel),
    lm::DialogBlob(kOptions),
    lm::DialogBlob(kPointers),
    lm::MenuBlob(kDirectionMenus[0]),
    lm::MenuBlob(kDirectionMenus[1]),
    lm::MenuBlob(kDirectionMenus[2]),
    lm::MenuBlob(kDirectionMenus[3]),
    lm::MenuBlob(kDirectionMenus[4]),
    lm::MenuBlob(kQualityChoices),
    {lm::kAcceleratorTableType, uint32_t(kAcceleratorTable), kAccelerators, sizeof kAccelerators},
    LUMARO_POINTER_PICTURES};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
