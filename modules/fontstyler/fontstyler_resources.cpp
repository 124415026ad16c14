// The type module's resources: its tool-list entry, texts and the
// accelerator tables of its commands.
#include "fontstyler_ids.h"
#include "platform/windows_types.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"

namespace {

using namespace lm::fontstyler;

constexpr lm::StringResource kStrings[] = {
    {kStrTextRuler, "Show Text Ruler\tCtrl+Alt+T"},
    {kStrTypeDialog, "&Type...\tCtrl+T"},
    {kStrVerticalRuler, "Show Vertical Text Ruler\tCtrl+Alt+W"},
    {kStrTighten, "&Tighten Fine Kerning\tAlt+Shift+Ctrl+Left Arrow"},
    {kStrLoosen, "L&oosen Fine Kerning\tAlt+Shift+Ctrl+Right Arrow"},
    {kStrConfigure, "&Configure Fine Kerning..."},
    {kStrKerningTitle, "Kerning Specifications"},
    {kStrUndoTighten, "Undo Tighten fine kerning"},
    {kStrRedoTighten, "Redo Tighten fine kerning"},
    {kStrUndoLoosen, "Undo Loosen fine kerning"},
    {kStrRedoLoosen, "Redo Loosen fine kerning"},
    {kStrUndoApplyType, "Undo Apply Type Options"},
    {kStrUndoApplyColor, "Undo Apply Color Attributes"},
    {kStrRedoApplyColor, "Redo Apply Color Attributes"},
    {kStrRedoApplyType, "Redo Apply Type Options"},
    {kStrAutoLeading, "auto"},
    {kStrStoredRecordRefused, "The stored type settings are not in the form this version reads; they were not used."},
};

constexpr uint16_t kCtrl = lm::kModifierControl;
constexpr uint16_t kAlt = lm::kModifierAlt;
constexpr uint16_t kShift = lm::kModifierShift;
constexpr lm::AcceleratorEntry kTypeKeys[] = {{'T', kCtrl, kCmdTypeDialog}};
constexpr lm::AcceleratorEntry kTightenKeys[] = {{platform::VK_LEFT, kAlt | kShift | kCtrl, kCmdTighten}};
constexpr lm::AcceleratorEntry kLoosenKeys[] = {{platform::VK_RIGHT, kAlt | kShift | kCtrl, kCmdLoosen}};
constexpr lm::AcceleratorEntry kRulerKeys[] = {{'T', kCtrl | kAlt, kCmdTextRuler}};
constexpr lm::AcceleratorEntry kVerticalRulerKeys[] = {{'W', kCtrl | kAlt, kCmdVerticalRuler}};

using lm::DialogItemKind;
using lm::ItemPlace;

// The Type palette in font mode: the mode and justification toolbars, the
// font and size combos, the style buttons, the leading and kerning fields.
constexpr lm::DialogItemTemplate kPaletteItems[] = {
    {DialogItemKind::kToolbar, 2306, ItemPlace(2, 2, 34, 18)},
    {DialogItemKind::kToolbar, 2304, ItemPlace(36, 2, 100, 18)},
    {DialogItemKind::kCombo, 1117, ItemPlace(140, 2, 110, 18)},
    {DialogItemKind::kCombo, 1118, ItemPlace(252, 2, 50, 18)},
    {DialogItemKind::kToolbar, 2300, ItemPlace(304, 2, 186, 18)},
    {DialogItemKind::kEdit, 1131, ItemPlace(492, 2, 50, 18)},
    {DialogItemKind::kEdit, 1132, ItemPlace(546, 2, 42, 18)},
    {DialogItemKind::kToolbar, 2302, ItemPlace(592, 2, 70, 18)},
};
constexpr lm::DialogTemplate kPalette = {9998, "", 666, 24, lm::ResourceList(kPaletteItems), 0, 0};

// Kerning Specifications: the fine-kerning step in points.
constexpr lm::DialogItemTemplate kKerningItems[] = {
    {DialogItemKind::kText, 10, ItemPlace(10, 12, 70, 12), "Kerning amount:"},
    {DialogItemKind::kEdit, kItemKerningAmount, ItemPlace(84, 10, 50, 14)},
    {DialogItemKind::kText, 11, ItemPlace(138, 12, 20, 12), "pts"},
    {DialogItemKind::kButton, 1, ItemPlace(30, 34, 50, 16), "OK"},
    {DialogItemKind::kButton, 2, ItemPlace(90, 34, 50, 16), "Cancel"},
};
constexpr lm::DialogTemplate kKerning = {kKerningDialog, "", 170, 58, lm::ResourceList(kKerningItems)};

constexpr lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kPalette),
    lm::DialogBlob(kKerning),
    {lm::kAcceleratorTableType, uint32_t(kKeysTypeDialog), kTypeKeys, sizeof kTypeKeys},
    {lm::kAcceleratorTableType, uint32_t(kKeysTighten), kTightenKeys, sizeof kTightenKeys},
    {lm::kAcceleratorTableType, uint32_t(kKeysLoosen), kLoosenKeys, sizeof kLoosenKeys},
    {lm::kAcceleratorTableType, uint32_t(kKeysTextRuler), kRulerKeys, sizeof kRulerKeys},
    {lm::kAcceleratorTableType, uint32_t(kKeysVerticalRuler), kVerticalRulerKeys, sizeof kVerticalRulerKeys},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
