// The text utilities' resources: the tool-list entry, the texts, menu 1000
// with its Wrap popup, and the host command numbers of the Wrap items.
#include <cstdint>

#include "flowwrap_ids.h"
#include "sdk/dialog_template.h"
#include "sdk/menu_template.h"
#include "sdk/module_resources.h"
#include "text_case.h"

namespace {

using namespace lm::flowwrap;

constexpr lm::StringResource kStrings[] = {
    {kStrTextLinkTool, "Text Link tool"},
    {kStrTextObjectTool, "Text Object tool"},
    {kStrLinkTo, "To "},
    {kStrLinkFrom, "From "},
    {kStrSlantTheMargins, "slant the margins"},
    {kStrPerformWrap, "perform wrap"},
    {kStrTextUnlinkTool, "Text Unlink tool"},
    {kStrLinkToSlide, "To slide "},
    {kStrLinkFromSlide, "From slide "},
    {kStrVerticalTextTool, "Vertical Text Object tool"},
    {kStrShowFlowBars, "Show Text Flow Bars"},
    {kStrHideFlowBars, "Hide Text Flow Bars"},
    {5014, "Repel Options"},
    {5015, "Undo Repel"},
    {5016, "Redo Repel"},
    {5017, "Remove Wrap"},
    {5018, "Undo Remove Wrap"},
    {5019, "Redo Remove Wrap"},
    {5020, "Undo Wrap Inside"},
    {5021, "Redo Wrap Inside"},
    {5022, "Undo Repel Options"},
    {5023, "Redo Repel Options"},
    {5024, "Undo Slant Margin"},
    {5025, "Redo Slant Margin"},
    {kStrLinkInfoTool, "Link Info tool"},
    {5027, "Text Link tool"},
    {5028, "Text Unlink tool"},
    {5029, "Link Info tool"},
    {kStrTextObjectToolName, "Text Object tool"},
    {kStrVerticalTextToolName, "Vertical Text Object tool"},
    {5032, "Undo Create Flow Text"},
    {5033, "Redo Create Flow Text"},
    {5034, "Undo Remove Flow Text"},
    {5035, "Redo Remove Flow Text"},
    {5036, "Undo Text Link"},
    {5037, "Redo Text Link"},
    {5038, "Undo Text UnLink"},
    {5039, "Redo Text UnLink"},
    {kStrFormFieldTool, "Text Form Field Tool"},
    {kStrFormatBrush, "Text Format Brush"},
    {kStrHelpWrapAround, "Wrap text around selected object."},
    {kStrHelpWrapInside, "Wrap text inside selected object."},
    {kStrHelpRepel, "Repel text from selected object."},
    {kStrHelpRepelOptions, "Repel text with the following criteria."},
    {kStrHelpSlant, "Slant the margins."},
    {kStrHelpRemoveWrap, "Remove the wrap effect."},
};

constexpr lm::MenuItemTemplate kWrapItems[] = {
    {kCmdWrapInside, "Inside Shape"},       {kCmdRepel, "Repel"},
    {kCmdRepelOptions, "Repel Options..."}, {0, lm::kMenuSeparator},
    {kCmdSlantMargin, "Slant Margin"},      {0, lm::kMenuSeparator},
    {kCmdRemoveWrap, "Remove Wrap"},
};
constexpr lm::MenuTemplate kWrapMenu = {0, "Wrap", lm::ResourceList(kWrapItems)};
// Small caps (command 5) is not offered: on text without it, it takes the
// other cases off rather than setting it.
constexpr lm::MenuItemTemplate kCaseItems[] = {
    {kCmdUpperCase, "Upper Case"},
    {kCmdLowerCase, "Lower Case"},
};
constexpr lm::MenuTemplate kCaseMenu = {0, "Change Case", lm::ResourceList(kCaseItems)};
constexpr lm::MenuItemTemplate kUtilitiesItems[] = {
    {kMenuPlaceholderItem, "%P"},
    {0, "Wrap", &kWrapMenu},
    {0, "Change Case", &kCaseMenu},
};
constexpr lm::MenuTemplate kUtilitiesMenuTemplate = {kUtilitiesMenu, "", lm::ResourceList(kUtilitiesItems)};

// Five records of a 16-bit item id and a 32-bit host command number, little-endian.
constexpr uint8_t kWrapCommands[] = {
    1, 0, 0x12, 0x33, 0, 0,  // 1: 13074
    2, 0, 0x13, 0x33, 0, 0,  // 2: 13075
    9, 0, 0x14, 0x33, 0, 0,  // 9: 13076
    3, 0, 0x15, 0x33, 0, 0,  // 3: 13077
    4, 0, 0x16, 0x33, 0, 0,  // 4: 13078
};

// Repel Options: the four stand-offs, in points.
using Kind = lm::DialogItemKind;
constexpr lm::DialogItemTemplate kRepelOptionItems[] = {
    {Kind::kGroupBox, 2011, lm::ItemPlace(8, 8, 150, 110), "Stand-offs in points"},
    {Kind::kText, 100, lm::ItemPlace(18, 26, 50, 13), "Top:"},
    {Kind::kEdit, 2007, lm::ItemPlace(80, 24, 60, 14), "0"},
    {Kind::kText, 101, lm::ItemPlace(18, 46, 50, 12), "Bottom:"},
    {Kind::kEdit, 2008, lm::ItemPlace(80, 44, 60, 14), "0"},
    {Kind::kText, 102, lm::ItemPlace(18, 66, 50, 12), "Left:"},
    {Kind::kEdit, 2009, lm::ItemPlace(80, 64, 60, 14), "0"},
    {Kind::kText, 103, lm::ItemPlace(18, 86, 50, 13), "Right:"},
    {Kind::kEdit, 2010, lm::ItemPlace(80, 84, 60, 14), "0"},
    {Kind::kButton, 1, lm::ItemPlace(170, 10, 60, 18), "OK"},
    {Kind::kButton, 2, lm::ItemPlace(170, 34, 60, 18), "Cancel"},
    {Kind::kButton, 3, lm::ItemPlace(170, 58, 60, 18), "Apply"},
};
constexpr lm::DialogTemplate kRepelOptions = {2006, "Repel Options", 240, 126, lm::ResourceList(kRepelOptionItems)};

constexpr lm::BlobResource kBlobs[] = {
    lm::MenuBlob(kUtilitiesMenuTemplate),
    lm::DialogBlob(kRepelOptions),
    {"RCDATA", kWrapCommandNumbers, kWrapCommands, sizeof kWrapCommands},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
