// The module's resources: its tool-list entry and texts.
#include "macros_ids.h"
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

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
});
