// The module's resources: its tool-list entry, texts, the page and layer
// menus it places in the host's Layout menu, the palette's dialog and its
// row pictures (made by tests/data/make_row_pictures.py at build time).
#include "layout_ids.h"
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/menu_template.h"
#include "sdk/module_resources.h"

namespace {

#include "row_pictures.inc"

using namespace lm::sheetdeck;

constexpr lm::StringResource kStrings[] = {
    {kStrDocumentSetupItem, "Document Setup..."},
    {kStrDocumentLayoutItem, "Document Layout..."},
    {kStrDocumentLayoutTitle, "Document Layout"},
    {kStrSheets, "Sheets"},
    {kStrPages, "Pages"},
    {kStrSlides, "Slides"},
    {kStrFrames, "Frames"},
    {kStrLayers, "Layers"},
    {kStrDeleteItem, "Delete..."},
    {kStrInsertItem, "Insert..."},
    {kStrGoToItem, "Go To..."},
    {kStrNextItem, "Next"},
    {kStrPreviousItem, "Previous"},
    {kStrHideOtherLayersItem, "Hide Other Layers"},
    {kStrShowOtherLayersItem, "Show Other Layers"},
    {kStrNextLayerItem, "Next Layer"},
    {kStrPreviousLayerItem, "Previous Layer"},
    {kStrDisplayPalette, "Display Document Layout palette"},
    {kStrSetDocumentSize, "Set document size and margins"},
    {kStrHideAllButCurrent, "Hide all but current layer"},
    {kStrShowAllHidden, "Show all hidden layers on current page."},
    {kStrNextVisibleLayer, "Go to the next visable layer"},
    {kStrPreviousVisibleLayer, "Go to the previous visable layer"},
    {kStrDisplayDocumentInformation, "display document information"},
    {kStrUndoNext, "Undo Next"},
    {kStrRedoNext, "Redo Next"},
    {kStrUndoPrevious, "Undo Previous"},
    {kStrRedoPrevious, "Redo Previous"},
    {kStrGoToNext, "go to next"},
    {kStrGoToPrevious, "go to previous"},
    {kStrWordSheet, "Sheet "},
    {kStrWordPage, "Page "},
    {kStrWordSlide, "Slide "},
    {kStrWordFrame, "Frame "},
    {kStrBadPreferences, "The Document Layout settings were damaged and have been reset."},
    {kStrHelpDelete + 0, "Delete multiple sheets"},
    {kStrHelpDelete + 1, "Delete multiple pages"},
    {kStrHelpDelete + 2, "Delete multiple slides"},
    {kStrHelpDelete + 3, "Delete multiple frames"},
    {kStrHelpInsert + 0, "Insert multiple sheets"},
    {kStrHelpInsert + 1, "Insert multiple pages"},
    {kStrHelpInsert + 2, "Insert multiple slides"},
    {kStrHelpInsert + 3, "Insert multiple frames"},
    {kStrHelpGoTo + 0, "Go to the specified sheet"},
    {kStrHelpGoTo + 1, "Go to the specified page"},
    {kStrHelpGoTo + 2, "Go to the specified slide"},
    {kStrHelpGoTo + 3, "Go to the specified frame"},
    {kStrHelpNext + 0, "Go to the next sheet"},
    {kStrHelpNext + 1, "Go to the next page"},
    {kStrHelpNext + 2, "Go to the next slide"},
    {kStrHelpNext + 3, "Go to the next frame"},
    {kStrHelpPrevious + 0, "Go to the previous sheet"},
    {kStrHelpPrevious + 1, "Go to the previous page"},
    {kStrHelpPrevious + 2, "Go to the previous slide"},
    {kStrHelpPrevious + 3, "Go to the previous frame"},
    {kStrFillWord, "Fill"},
    {kStrPenWord, "Pen"},
};

constexpr lm::MenuItemTemplate kPageItems[] = {
    {kCommandDelete, "Delete..."}, {kCommandInsert, "Insert..."},      {kCommandGoTo, "Go To..."},
    {kCommandNextPage, "Next"},    {kCommandPreviousPage, "Previous"},
};
constexpr lm::MenuTemplate kPageMenu = {kPageMenuId, "Pages", lm::ResourceList(kPageItems)};

constexpr lm::MenuItemTemplate kLayerItems[] = {
    {kCommandHideOtherLayers, "Hide Other Layers"},
    {kCommandShowOtherLayers, "Show Other Layers"},
    {kCommandNextLayer, "Next Layer"},
    {kCommandPreviousLayer, "Previous Layer"},
};
constexpr lm::MenuTemplate kLayerMenu = {kLayerMenuId, "Layers", lm::ResourceList(kLayerItems)};

// The palette: its tree of rows; the row cells and buttons come with the
// palette's own window code.
constexpr lm::DialogItemTemplate kPaletteItems[] = {
    {lm::DialogItemKind::kDrawnList, kPaletteListItem, {24, 0, 218, 268}, ""},
};
constexpr lm::DialogTemplate kPalette = {
    kPaletteDialogId, "Document Layout", 268, 218, lm::ResourceList(kPaletteItems), 0, 0};

constexpr lm::BlobResource kBlobs[] = {lm::MenuBlob(kPageMenu), lm::MenuBlob(kLayerMenu), lm::DialogBlob(kPalette),
                                       LAYOUT_ROW_PICTURES};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
