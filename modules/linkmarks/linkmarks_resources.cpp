// The module's resources: its tool-list entry, the host version it needs and
// its texts.
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Text Extensions"},
    {817, "Insert Picture"},
    {2001, "URL Attachment"},
    {2002, "&URL Tag..."},
    {2004, "The URL Attachment Tool; Assign An Internet Link To An Object"},
    {2005, "http://"},
    {2007, "init the URL Tool"},
    {2038, "Play:"},
    {2039, "Sound Off:"},
    {2040, "Sound On:"},
    {2041, "Undo Insert Picture"},
    {2042, "Redo Insert Picture"},
    {2052, "Undo Set Comment"},
    {2053, "Redo Set Comment"},
    {2054, "Undo Remove Comment"},
    {2055, "Redo Remove Comment"},
    {2056, "Undo Set Text Attribute"},
    {2057, "Redo Set Text Attribute"},
    {2058, "Undo Modify Comment"},
    {2059, "Redo Modify Comment"},
    {2060, "Undo Assign URL"},
    {2061, "Redo Assign URL"},
};

// The URL Attachment palette: the URL field and the Assign button.
constexpr lm::DialogItemTemplate kUrlPaletteItems[] = {
    {lm::DialogItemKind::kEdit, 1000, {8, 8, 22, 300}, ""},
    {lm::DialogItemKind::kButton, 167, {8, 310, 22, 390}, "Assign"},
};
constexpr lm::DialogTemplate kUrlPalette = {100, "URL Attachment", 400, 135, lm::ResourceList(kUrlPaletteItems), 0, 0};
constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kUrlPalette)};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
