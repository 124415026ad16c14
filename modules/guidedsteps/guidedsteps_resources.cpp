// The wizard module's resources: its tool-list entry, texts, the wizard
// dialog and the wizard selection dialog.
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"
#include "wizard_ids.h"

namespace {

using lm::DialogItemKind;
using namespace lm::guidedsteps;

constexpr lm::StringResource kStrings[] = {
    {kStrWizardsFolder, "Wizards"},
    {kStrUnableToFindFormat, "unable to find the requested file : %s"},
    {kStrStartScript, "StartPag.txt"},
    {kStrSaveToWeb, "Save To &Web..."},
    {kStrWebWizard, "WebWiz"},
    {kStrUnableToFind, "Unable to find "},
    {kStrChoosePage, "Select where to save your Web pages..."},
    {kStrChooseFolder, "Select a folder to save your images in..."},
    {kStrNoSeriesName, "Could not save the image series because no name was specified."},
    {kStrNoSelection,
     "No objects are selected in the Lumaro document. Before you choose Save to Web, select the objects "
     "you want to save as web images. You can click Cancel and select objects in your document now."},
    {kStrSaveToWebHelp, "Save your document or images to the web"},
    {kStrCannotInsert, "Cannot insert save to web menu item!"},
    {kStrWizards, "Wizards..."},
};

// The page's items are laid out at run time right of the picture.
constexpr lm::DialogItemTemplate kWizardItems[] = {
    {DialogItemKind::kUserDrawn, int16_t(kItemPicture), {10, 10, 290, 185}, ""},
    {DialogItemKind::kButton, int16_t(kItemBack), {300, 120, 320, 190}, "< Back"},
    {DialogItemKind::kButton, int16_t(kItemNext), {300, 196, 320, 266}, "Next >"},
    {DialogItemKind::kButton, int16_t(kItemFinish), {300, 280, 320, 350}, "Finish"},
    {DialogItemKind::kButton, int16_t(kItemCancel), {300, 360, 320, 430}, "Cancel"},
};
// Enter finishes, Escape cancels.
constexpr lm::DialogTemplate kWizard = {
    kWizardDialog, "Wizard", 440, 330, lm::ResourceList(kWizardItems), int16_t(kItemFinish), int16_t(kItemCancel)};

constexpr lm::DialogItemTemplate kSelectionItems[] = {
    {DialogItemKind::kPopup, int16_t(kItemWizardList), {10, 10, 30, 250}, ""},
    {DialogItemKind::kText, int16_t(kItemWizardInfo), {40, 10, 160, 250}, "Script Info"},
    {DialogItemKind::kButton, 1, {170, 110, 190, 170}, "OK"},
    {DialogItemKind::kButton, 2, {170, 180, 190, 250}, "Cancel"},
};
constexpr lm::DialogTemplate kSelection = {
    kSelectionDialog, "Wizard Selection", 260, 200, lm::ResourceList(kSelectionItems), 1, 2};

constexpr lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kWizard),
    lm::DialogBlob(kSelection),
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
