// The module's resources: its tool-list entry and texts.
#include "macro_palette.h"
#include "macros_ids.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

namespace {

using namespace lm::macros;

constexpr lm::StringResource kStrings[] = {
    {kStrMacroToolName, "Macro"},
    {kStrMacroTool, "Macro tool"},
    {kStrMacrosTitle, "Macros"},
    {kStrItemNotFound, "Item not found"},
    {kStrEnterNameToSearch, "Please enter a macro name to search."},
    {kStrMacrosItem, "Macros..."},
    {kStrGalleryTool, "Gallery tool"},
    {kStrClipArtItem, "ClipArt..."},
    {kStrHelpClipArt, "Display Clipart palette"},
    {kStrSharingItem, "Pelagon..."},
    {kStrHelpMacros, "Display Macro Palette"},
    {kStrHelpSharing, "Display Pelagon Palette"},
    {kStrInvalidSettings, "Invalid settings file"},
    {kStrApplicationTab, "Application"},
    {kStrDocumentTab, "Document"},
    {kStrCreateClipArtObject, "Create ClipArt object"},
    {kStrCreateMacroObject, "Create macro object"},
    {kStrNoMemoryToRemove, "Could not remove the macro because there is not enough memory."},
    {kStrUndoDeleteMacro, "Undo Delete Macro"},
    {kStrRedoDeleteMacro, "Redo Delete Macro"},
    {kStrUndoReplaceMacro, "Undo Replace Macro"},
    {kStrRedoReplaceMacro, "Redo Replace Macro"},
    {kStrOldSetFileType, "Lumaro 3.5 Macro (*.mcr)"},
    {kStrOldSetUnreadable, "The macro set file is damaged or of an unknown version."},
    {kStrOldSetNeedsConverter, "Old macro sets can only be loaded while the old-document module is loaded."},
};

// The two pages of the Macros palette: each holds the grid of its set.
constexpr lm::DialogItemTemplate kPageItems[] = {
    {lm::DialogItemKind::kUserDrawn, kSetGridItem, lm::ItemPlace(3, 3, 174, 138)},
};
constexpr lm::DialogTemplate kDocumentPage = {kDocumentPageDialog, "", 180, 146, lm::ResourceList(kPageItems)};
constexpr lm::DialogTemplate kApplicationPage = {kApplicationPageDialog, "", 180, 146, lm::ResourceList(kPageItems)};

constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kDocumentPage), lm::DialogBlob(kApplicationPage)};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
