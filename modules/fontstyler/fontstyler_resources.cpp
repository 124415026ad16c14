// The type module's resources: its tool-list entry, texts and the
// accelerator tables of its commands.
#include "fontstyler_ids.h"
#include "platform/windows_types.h"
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
    {kStrUndoApplyType, "Undo Apply Type Options"},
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

constexpr lm::BlobResource kBlobs[] = {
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
