// The userfields module's resources: its tool-list entry, its texts and the
// Object Properties palette.
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "userfields_ids.h"

namespace {

using namespace lm::userfields;

constexpr lm::StringResource kStrings[] = {
    {1, "Object Properties"},
    {kStrMenuItem, "Object Properties..."},
    {kStrUndoDefine, "Undo Define Properties"},
    {kStrRedoDefine, "Redo Define Properties"},
    {kStrUndoModify, "Undo Modify Property"},
    {kStrRedoModify, "Redo Modify Property"},
    {kStrMenuHelp, "Display Object Properties Palette"},
    {kStrDamagedList, "the stored properties of %s are damaged and are kept as they are"},
    {kStrChangeProperties, "change the properties"},
    {5101, "#ERROR: change declined "},
    {5102, "#ERROR: Letter expected"},
    {5103, "#ERROR: Number expected"},
    {5104, "#ERROR: String has too many characters"},
    {5105, "#ERROR: Currency sign should be first"},
    {5106, "#ERROR: Currency sign should follow"},
    {5107, "#ERROR: Invalid number"},
    {5108, "#ERROR: Zero ('0') cannot be the day's first character"},
    {5109, "#ERROR: Day is missing in the date"},
    {5110, "#ERROR: Day must contain numbers only"},
    {5111, "#ERROR: Day cannot be larger then 31"},
    {5112, "#ERROR: Not enough characters for the day"},
    {5113, "#ERROR: Undefined error while reading the day"},
    {5114, "#ERROR: Zero ('0') cannot be the month's first character"},
    {5115, "#ERROR: Month is missing in the date"},
    {5116, "#ERROR: Month must contain numbers only"},
    {5117, "#ERROR: Month cannot be larger then 12"},
    {5118, "#ERROR: Not enough characters for the month"},
    {5119, "#ERROR: Undefined error while reading the month"},
    {5120, "#ERROR: Zero ('0') cannot be the years' first character"},
    {5121, "#ERROR: Year is missing in the date"},
    {5122, "#ERROR: Year must contain numbers only"},
    {5123, "#ERROR: Year cannot excede 4 digits in full date, or 2 in short date"},
    {5124, "#ERROR: Not enough characters for the year"},
    {5125, "#ERROR: Undefined error while reading the year"},
    {5126, "#ERROR: Monetary sign is missing"},
    {5127, "#ERROR: Monetary sign differs from the default sign"},
    {5128, "#ERROR: Unit differs from the default unit"},
    {5129, "#ERROR: Unit is missing"},
    {5130, "#ERROR: Unit need not be entered in this format"},
    {5131, "#ERROR: Whole number expected"},
    {5132, "#ERROR: Decimal number expected"},
    {5133, "#ERROR: Fractional number expected"},
    {5134, "#ERROR: Invalid number"},
};

// The palette's rows and editors come with its own change; until then it
// opens empty.
constexpr lm::DialogTemplate kPaletteTemplate = {kPaletteDialog, "Object Properties", 180, 180, {}};

constexpr lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kPaletteTemplate),
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
