// The module's resources: its tool-list entry, the host version it needs and
// its texts.
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {17501, "Knife tool"},
    {17502, "knife object"},
    {17503, "Knife"},
    {17509, "Undo Knife Tool"},
    {17510, "Redo Knife Tool"},
    {17511, "Knife tool"},
    {17512, "The Knife path intersects one or more smart line objects. The Knife tool does not cut smart lines."},
    {17513, "The Knife path intersects one or more image objects. The Knife tool does not cut image objects."},
    {17514,
     "The Knife path intersects one or more text objects. The Knife tool does not cut text objects (convert text to "
     "paths to use the Knife)."},
    {17515, "The Knife path intersects one or more macros. The Knife tool does not cut macros."},
    {17516, "The knife tool cannot be used in paint edit mode."},
    {17517, "Only selected objects can be cut."},
    {17518, "The Knife path intersects one or more dimension objects. The Knife tool does not cut dimension objects."},
    {17519, "The knife tool cannot be used in edit sessions."},
    {17520, "The Knife path intersects one or more locked objects. The Knife tool does not cut locked objects."},
    {17521, "Nothing was cut: drag the Knife across the objects to cut them."},
    {17522, "Nothing was cut: the Knife path crosses no object that it can cut."},
};

using Kind = lm::DialogItemKind;
constexpr lm::DialogItemTemplate kOptionsItems[] = {
    {Kind::kRadio, 1818, lm::ItemPlace(10, 10, 140, 15), "Cut all objects"},
    {Kind::kRadio, 1819, lm::ItemPlace(10, 30, 140, 15), "Cut only selected objects"},
    {Kind::kButton, 2, lm::ItemPlace(44, 56, 50, 18), "Cancel"},
    {Kind::kButton, 1, lm::ItemPlace(100, 56, 50, 18), "OK"},
};
constexpr lm::DialogTemplate kOptions = {1817, "", 160, 82, lm::ResourceList(kOptionsItems)};
constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kOptions)};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
