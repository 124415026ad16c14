// The module's resources: its tool-list entry, texts, the page and layer
// menus it places in the host's Layout menu, the palette's dialog and its
// row pictures (made by tests/data/make_row_pictures.py at build time).
#include "document_setup.h"
#include "grid_guide_layers.h"
#include "layer_dialogs.h"
#include "layout_deletion.h"
#include "layout_go_to.h"
#include "layout_ids.h"
#include "layout_insert.h"
#include "layout_new_items.h"
#include "page_options.h"
#include "palette/onion_skin.h"
#include "palette/palette_options.h"
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/menu_template.h"
#include "sdk/module_resources.h"

namespace {

#include "row_pictures.inc"
#include "setup_lists.inc"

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
    {kStrCollapse, "collapse"},
    {kStrExecuteExpand, "execute expand"},
    {kStrGoToOperation, "Go To"},
    {kStrNoOnionSkinning, "No Onion Skinning"},
    {kStrOnionSkinNext, "Next Frame"},
    {kStrOnionSkinPrevious, "Previous Frame"},
    {kStrOnionSkinBoth, "Next && Previous Frame"},
    {kStrOnionSkinCustom, "Custom..."},
    {kStrOnionSkinCustomTitle, "Onion Skin Custom"},
    {kStrUndoGoTo, "Undo Go To"},
    {kStrRedoGoTo, "Redo Go To"},
    {kStrUndoActivateLayer, "Undo Activate Layer"},
    {kStrRedoActivateLayer, "Redo Activate Layer"},
    {kStrActivateLayerOperation, "activate layer"},
    {kStrDeleteCommand, "Delete"},
    {kStrUndoVisible, "Undo Visible"},
    {kStrRedoVisible, "Redo Visible"},
    {kStrUndoPrintable, "Undo Printable"},
    {kStrRedoPrintable, "Redo Printable"},
    {kStrUndoLocked, "Undo Locked"},
    {kStrRedoLocked, "Redo Locked"},
    {kStrLockedOperation, "locked"},
    {kStrUndoColor, "Undo Color"},
    {kStrRedoColor, "Redo Color"},
    {kStrColorOperation, "color"},
    {kStrUndoMasterVisible, "Undo Master Visible"},
    {kStrRedoMasterVisible, "Redo Master Visible"},
    {kStrMasterVisibleOperation, "change master visibilty"},
    {kStrUndoObjectVisibility, "Undo Set object visibility"},
    {kStrRedoObjectVisibility, "Redo Set object visibility"},
    {kStrUndoLayerLock, "Undo Set layer lock"},
    {kStrRedoLayerLock, "Redo Set layer lock"},
    {kStrUndoPageLock, "Undo Set page lock"},
    {kStrRedoPageLock, "Redo Set page lock"},
    {kStrUndoLayerPrintability, "Undo Set layer printability"},
    {kStrRedoLayerPrintability, "Redo Set layer printability"},
    {kStrUndoPagePrintability, "Undo Set page printability"},
    {kStrRedoPagePrintability, "Redo Set page printability"},
    {kStrUndoLayerColorOverride, "Undo Set layer color override"},
    {kStrRedoLayerColorOverride, "Redo Set layer color override"},
    {kStrUndoMergeLayersStep, "Undo Merge layers"},
    {kStrRedoMergeLayersStep, "Redo Merge layers"},
    {kStrCopySuffix, " Copy"},
    {kStrUndoUnlinkMaster, "Undo Unlink Master"},
    {kStrRedoUnlinkMaster, "Redo Unlink Master"},
    {kStrUndoLinkMaster, "Undo Link Master"},
    {kStrRedoLinkMaster, "Redo Link Master"},
    {kStrDuplicateLayerOperation, "duplicate layer"},
    {kStrUndoDuplicateLayer, "Undo Duplicate Layer"},
    {kStrRedoDuplicateLayer, "Redo Duplicate Layer"},
    {kStrShareLayerOperation, "share layer"},
    {kStrUndoHideOtherLayers, "Undo Hide Other Layers"},
    {kStrRedoHideOtherLayers, "Redo Hide Other Layers"},
    {kStrUndoShowOtherLayers, "Undo Show Other Layers"},
    {kStrRedoShowOtherLayers, "Redo Show Other Layers"},
    {kStrUndoNextLayer, "Undo Next Layer"},
    {kStrRedoNextLayer, "Redo Next Layer"},
    {kStrUndoPreviousLayer, "Undo Previous Layer"},
    {kStrRedoPreviousLayer, "Redo Previous Layer"},
    {kStrUndoUnshareLayer, "Undo Un-Share Layer"},
    {kStrRedoUnshareLayer, "Redo Un-Share Layer"},
    {kStrUnshareQuestion, "Un-Share all instances of the layer?"},
    {kStrUndoDeleteItems, "Undo Delete Items"},
    {kStrRedoDeleteItems, "Redo Delete Items"},
    {kStrDeleteAllRefused, "You cannot delete all the items."},
    {kStrDeleteAllOperation, "delete all the items"},
    {kStrUndoMergeLayers, "Undo Merge Layers"},
    {kStrRedoMergeLayers, "Redo Merge Layers"},
    {kStrUndoDisposeLayer, "Undo Dispose Layer"},
    {kStrRedoDisposeLayer, "Redo Dispose Layer"},
    {kStrDisposeLayerOperation, "dispose layer"},
    {kStrDeleteSharedQuestion, "Delete ALL instances of the shared layer?"},
    {kStrDeleteLockedRefused, "Could not perform deletion because some objects or layers are locked."},
    {kStrUndoDrag, "Undo Drag"},
    {kStrRedoDrag, "Redo Drag"},
    {kStrPaletteOptionsTitle, "Palette Options"},
    {kStrUndoNewItem, "Undo New Item"},
    {kStrRedoNewItem, "Redo New Item"},
    {kStrAddNewItemOperation, "add new item"},
    {kStrNewSheet + 0, "New Sheet"},
    {kStrNewSheet + 1, "New Page"},
    {kStrNewSheet + 2, "New Slide"},
    {kStrNewSheet + 3, "New Frame"},
    {kStrAddNewSheet + 0, "Add New Sheet"},
    {kStrAddNewSheet + 1, "Add New Page"},
    {kStrAddNewSheet + 2, "Add New Slide"},
    {kStrAddNewSheet + 3, "Add New Frame"},
    {kStrCurrentSheet + 0, "Current Sheet :"},
    {kStrCurrentSheet + 1, "Current Page :"},
    {kStrCurrentSheet + 2, "Current Slide :"},
    {kStrCurrentSheet + 3, "Current Frame :"},
    {kStrAddNewLayerTitle, "Add New Layer"},
    {kStrLayerOptionsTitle, "Layer Options"},
    {kStrUndoNewLayer, "Undo New Layer"},
    {kStrRedoNewLayer, "Redo New Layer"},
    {kStrUndoLayerOptions, "Undo Layer Options"},
    {kStrRedoLayerOptions, "Redo Layer Options"},
    {kStrAddNewLayerOperation, "add new layer"},
    {kStrLayerOptionsOperation, "layer options"},
    {kStrEnterPassword, "Please enter the password."},
    {kStrWrongPassword, "Incorrect password. Access denied!"},
    {kStrPasswordTooShort, "Please enter at least 3 characters for the password."},
    {kStrReconfirmPassword, "Please reconfirm the new password."},
    {kStrPasswordsDiffer, "Passwords do not match, please reconfirm."},
    {kStrPasswordTooLong, "Please enter at most 19 characters for the password."},
    {kStrNewGridLayerTitle, "New Grid Layer"},
    {kStrUndoInsert, "Undo Insert"},
    {kStrRedoInsert, "Redo Insert"},
    {kStrInsertOperation, "insert items"},
    {kStrInsertSheetsTitle, "Insert Sheets"},
    {kStrInsertPagesTitle, "Insert Pages"},
    {kStrInsertSlidesTitle, "Insert Slides"},
    {kStrInsertFramesTitle, "Insert Frames"},
    {kStrNewGuideLayerTitle, "New Guide Layer"},
    {kStrUnknownTransition, "Unknown"},
    {kStrLockInEditMode, "Cannot lock because some objects are in edit mode. (Leave edit mode before locking)."},
    {kStrLeftMargin, "Left:"},
    {kStrRightMargin, "Right:"},
    {kStrInsideMargin, "Inside:"},
    {kStrOutsideMargin, "Outside:"},
    {kStrFacingPagesQuestion, "Changing to a facing page document is permanent. Are you sure?"},
    {kStrUndoDocumentSetup, "Undo Document Setup"},
    {kStrRedoDocumentSetup, "Redo Document Setup"},
    {kStrDocumentSetupOperation, "execute Document Setup"},
    {kStrDocumentSetupTitle, "Document Setup"},
    {kStrOptionsTitle, "Options"},
    {kStrUndoOptions, "Undo Options"},
    {kStrRedoOptions, "Redo Options"},
    {kStrSheetNameLabel, "Sheet Name :"},
    {kStrSlideNameLabel, "Slide Name :"},
    {kStrFrameNameLabel, "Frame Name :"},
    {kStrPageNameLabel, "Page Name :"},
    {kStrLeftPageNameLabel, "Left Page Name:"},
    {kStrRightPageNameLabel, "Right Page Name:"},
    {kStrUndoDeleteLayerStep, "Undo Delete layer"},
    {kStrRedoDeleteLayerStep, "Redo Delete layer"},
    {kStrUndoDeletePageStep, "Undo Delete page"},
    {kStrUndoMoveToLayer, "Undo Move to layer"},
    {kStrRedoMoveToLayer, "Redo Move to layer"},
    {kStrUndoMoveLayer, "Undo Move layer"},
    {kStrRedoMoveLayer, "Redo Move layer"},
    {kStrUndoCopyLayer, "Undo Copy layer"},
    {kStrRedoCopyLayer, "Redo Copy layer"},
    {kStrUndoMovePage, "Undo Move page"},
    {kStrRedoMovePage, "Redo Move page"},
    {kStrUndoCopyPage, "Undo Copy page"},
    {kStrRedoCopyPage, "Redo Copy page"},
    {kStrOnlyOneItem, "The current operation permits only one selected item. The first item will be chosen."},
    {kStrRedoDeletePageStep, "Redo Delete page"},
    {kStrAddSheet + 0, "Add Sheet..."},
    {kStrAddSheet + 1, "Add Page..."},
    {kStrAddSheet + 2, "Add Slide..."},
    {kStrAddSheet + 3, "Add Frame..."},
    {kStrSelectSheets, "Select Sheets"},
    {kStrSelectPages, "Select Pages"},
    {kStrSelectFrames, "Select Frames"},
    {kStrSelectSlides, "Select Slides"},
    {kStrSelectLayers, "Select Layers"},
    {kStrSelectObjects, "Select Objects"},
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

// The palette menu: command numbers are the places in the menu.
constexpr lm::MenuItemTemplate kPaletteMenuItems[] = {
    {1, "Expand All"},          {2, "Collapse All"},        {0, lm::kMenuSeparator},  {4, "Add Group..."},
    {0, lm::kMenuSeparator},    {6, "Add Layer..."},        {7, "Add Grid Layer..."}, {8, "Add Guide Layer..."},
    {0, lm::kMenuSeparator},    {10, "Duplicate Layer..."}, {11, "Share Layer..."},   {12, "UnShare Layer..."},
    {0, lm::kMenuSeparator},    {14, "Link Master..."},     {15, "Unlink Master..."}, {0, lm::kMenuSeparator},
    {17, "Dispose Item..."},    {18, "Merge Layers"},       {0, lm::kMenuSeparator},  {20, "Options..."},
    {21, "Palette Options..."},
};
constexpr lm::MenuTemplate kPaletteMenu = {102, "Layer Menu", lm::ResourceList(kPaletteMenuItems)};

// The palette and the item-choosing dialog: the palette menu, the column
// headers over the rows' picture cells, the tree of rows (20 pixels narrower
// than the window, its rows 11 narrower than the list), and below it the
// new page, new layer and onion-skin buttons, the search and the trash, or
// the chooser's two buttons.
using Kind = lm::DialogItemKind;
constexpr lm::DialogItemTemplate kPaletteItems[] = {
    {Kind::kDrawnList, kPaletteListItem, {34, 0, 228, 248}, ""},
    {Kind::kUserDrawn, 597, {17, 122, 33, 157}, ""},
    {Kind::kUserDrawn, 590, {17, 157, 33, 173}, ""},
    {Kind::kUserDrawn, 104, {17, 173, 33, 189}, ""},
    {Kind::kUserDrawn, 330, {17, 189, 33, 205}, ""},
    {Kind::kUserDrawn, 340, {17, 205, 33, 221}, ""},
    {Kind::kUserDrawn, 350, {17, 221, 33, 237}, ""},
    {Kind::kUserDrawn, 594, {231, 2, 249, 20}, ""},
    {Kind::kUserDrawn, 596, {231, 22, 249, 40}, ""},
    {Kind::kUserDrawn, 1150, {231, 42, 249, 60}, ""},
    {Kind::kUserDrawn, 1140, {231, 64, 249, 80}, ""},
    {Kind::kUserDrawn, 311, {228, 244, 252, 268}, ""},
    {Kind::kPopup, 101, {0, 2, 16, 100}, ""},
    {Kind::kEdit, 1120, {231, 82, 249, 200}, ""},
    {Kind::kButton, 1, {231, 120, 249, 180}, "Select"},
    {Kind::kButton, 2, {231, 186, 249, 246}, "Cancel"},
};
constexpr lm::DialogTemplate kPalette = {
    kPaletteDialogId, "Document Layout", 268, 252, lm::ResourceList(kPaletteItems), 1, 2};

// The Delete command's range of page-level items.
constexpr lm::DialogItemTemplate kDeleteItems[] = {
    {Kind::kGroupBox, kDeleteFrameItem, {8, 8, 48, 232}, ""},
    {Kind::kEdit, kDeleteFirstItem, {18, 16, 38, 76}, "1", 1.0},
    {Kind::kText, 3, {20, 84, 36, 140}, "through"},
    {Kind::kEdit, kDeleteLastItem, {18, 148, 38, 208}, "1", 1.0},
    {Kind::kButton, 1, {58, 90, 78, 150}, "OK"},
    {Kind::kButton, 2, {58, 162, 78, 222}, "Cancel"},
};
constexpr lm::DialogTemplate kDelete = {kDeleteDialogId, "Delete", 240, 88, lm::ResourceList(kDeleteItems), 1, 2};

// The palette's picture columns, each with its picture.
constexpr lm::DialogItemTemplate kPaletteOptionsItems[] = {
    {Kind::kUserDrawn, 206, {10, 10, 26, 26}, ""},      {Kind::kCheckBox, 203, {10, 32, 26, 160}, "Visible"},
    {Kind::kUserDrawn, 207, {30, 10, 46, 26}, ""},      {Kind::kCheckBox, 204, {30, 32, 46, 160}, "Printable"},
    {Kind::kUserDrawn, 208, {50, 10, 66, 26}, ""},      {Kind::kCheckBox, 205, {50, 32, 66, 160}, "Locked"},
    {Kind::kUserDrawn, 213, {70, 10, 86, 26}, ""},      {Kind::kCheckBox, 214, {70, 32, 86, 160}, "Color Override"},
    {Kind::kUserDrawn, 590, {90, 10, 106, 26}, ""},     {Kind::kCheckBox, 262, {90, 32, 106, 160}, "Master Visible"},
    {Kind::kUserDrawn, 597, {110, 10, 126, 45}, ""},    {Kind::kCheckBox, 264, {110, 50, 126, 160}, "Frame Duration"},
    {Kind::kUserDrawn, 209, {10, 170, 26, 186}, ""},    {Kind::kButton, 1, {136, 40, 156, 100}, "OK"},
    {Kind::kButton, 2, {136, 110, 156, 170}, "Cancel"},
};
constexpr lm::DialogTemplate kPaletteOptions = {
    kPaletteOptionsDialogId, "Palette Options", 196, 166, lm::ResourceList(kPaletteOptionsItems), 1, 2};

// The name of a new sheet, page, slide or frame.
constexpr lm::DialogItemTemplate kNewItemItems[] = {
    {Kind::kText, kNewItemLabel, {12, 10, 28, 220}, "New Page :"},
    {Kind::kEdit, kNewItemNameField, {32, 10, 52, 220}, ""},
    {Kind::kButton, 1, {62, 90, 82, 150}, "OK"},
    {Kind::kButton, 2, {62, 160, 82, 220}, "Cancel"},
};
constexpr lm::DialogTemplate kNewItem = {
    kNewItemDialogId, "Add New Page", 230, 92, lm::ResourceList(kNewItemItems), 1, 2};

// A layer's options, for a new layer and for one that is there: the same
// items in both dialogs. The password field is masked when the dialog sets
// it up.
constexpr lm::DialogItemTemplate kLayerDialogItems[] = {
    {Kind::kGroupBox, 1000, {6, 6, 226, 254}, ""},
    {Kind::kText, 300, {12, 12, 28, 248}, "Current Page :"},
    {Kind::kText, 3, {34, 12, 50, 60}, "Name:"},
    {Kind::kEdit, 111, {32, 64, 52, 248}, ""},
    {Kind::kUserDrawn, 206, {60, 12, 76, 28}, ""},
    {Kind::kCheckBox, 203, {60, 34, 76, 160}, "Visible"},
    {Kind::kUserDrawn, 207, {80, 12, 96, 28}, ""},
    {Kind::kCheckBox, 204, {80, 34, 96, 160}, "Printable"},
    {Kind::kUserDrawn, 208, {100, 12, 116, 28}, ""},
    {Kind::kCheckBox, 205, {100, 34, 116, 120}, "Locked"},
    {Kind::kCheckBox, 210, {120, 34, 136, 120}, "Password"},
    {Kind::kEdit, 212, {118, 124, 138, 248}, ""},
    {Kind::kUserDrawn, 213, {144, 12, 160, 28}, ""},
    {Kind::kCheckBox, 214, {144, 34, 160, 160}, "Color Override"},
    {Kind::kColor, 313, {142, 170, 162, 248}, ""},
    {Kind::kCheckBox, 216, {166, 34, 182, 160}, "White Fill"},
    {Kind::kUserDrawn, 209, {188, 12, 204, 28}, ""},
    {Kind::kCheckBox, 215, {188, 34, 204, 160}, "Grayed"},
    {Kind::kButton, 1, {234, 110, 254, 170}, "OK"},
    {Kind::kButton, 2, {234, 180, 254, 240}, "Cancel"},
};
constexpr lm::DialogTemplate kNewLayer = {
    kNewLayerDialogId, "Add New Layer", 260, 262, lm::ResourceList(kLayerDialogItems), 1, 2};
constexpr lm::DialogTemplate kLayerOptions = {
    kLayerOptionsDialogId, "Layer Options", 260, 262, lm::ResourceList(kLayerDialogItems), 1, 2};

// The name and two states of a new grid or guide layer.
constexpr lm::DialogItemTemplate kGridLayerItems[] = {
    {Kind::kText, 300, {12, 12, 28, 248}, "Current Page :"},
    {Kind::kText, 3, {34, 12, 50, 60}, "Name:"},
    {Kind::kEdit, 111, {32, 64, 52, 248}, ""},
    {Kind::kUserDrawn, 206, {60, 12, 76, 28}, ""},
    {Kind::kCheckBox, 203, {60, 34, 76, 160}, "Visible"},
    {Kind::kUserDrawn, 207, {80, 12, 96, 28}, ""},
    {Kind::kCheckBox, 204, {80, 34, 96, 160}, "Printable"},
    {Kind::kButton, 1, {106, 110, 126, 170}, "OK"},
    {Kind::kButton, 2, {106, 180, 126, 240}, "Cancel"},
};
constexpr lm::DialogTemplate kGridLayer = {
    kGridLayerDialogId, "New Grid Layer", 260, 134, lm::ResourceList(kGridLayerItems), 1, 2};

// Go To: a page-level item by its number, or the master page.
constexpr lm::DialogItemTemplate kGoToItems[] = {
    {Kind::kGroupBox, 300, {6, 6, 76, 214}, ""},       {Kind::kRadio, 5070, {14, 14, 32, 100}, "Page "},
    {Kind::kEdit, 5090, {14, 104, 32, 160}, "1", 1.0}, {Kind::kRadio, 5080, {42, 14, 60, 160}, "Go To Master"},
    {Kind::kButton, 250, {86, 80, 106, 140}, "OK"},    {Kind::kButton, 260, {86, 150, 106, 210}, "Cancel"},
};
constexpr lm::DialogTemplate kGoTo = {kGoToDialogId, "Go To", 220, 114, lm::ResourceList(kGoToItems), 250, 260};

// The onion skin's custom range: frames before and after the current one.
constexpr lm::DialogItemTemplate kOnionSkinRangeItems[] = {
    {Kind::kText, 1190, {12, 12, 28, 130}, "# Previous Frames"},
    {Kind::kEdit, kOnionSkinPreviousItem, {10, 136, 30, 190}, "0", 1.0},
    {Kind::kText, 1210, {40, 12, 56, 130}, "# Next Frames"},
    {Kind::kEdit, kOnionSkinNextItem, {38, 136, 58, 190}, "0", 1.0},
    {Kind::kButton, 1, {70, 40, 90, 100}, "OK"},
    {Kind::kButton, 2, {70, 110, 90, 170}, "Cancel"},
};
constexpr lm::DialogTemplate kOnionSkinRange = {
    kOnionSkinRangeDialogId, "Onion Skin Custom", 200, 98, lm::ResourceList(kOnionSkinRangeItems), 1, 2};

// Options of a page-level item: a page's name (two in a spread), the lock
// and password of its own layers; a slide's transition, a frame's duration.
constexpr lm::DialogItemTemplate kPageOptionsItems[] = {
    {Kind::kText, 300, {12, 12, 28, 120}, "Page Name :"}, {Kind::kEdit, 109, {10, 124, 30, 248}, ""},
    {Kind::kUserDrawn, 208, {40, 12, 56, 28}, ""},        {Kind::kCheckBox, 205, {40, 34, 56, 120}, "Locked"},
    {Kind::kUserDrawn, 209, {60, 12, 76, 28}, ""},        {Kind::kCheckBox, 210, {60, 34, 76, 120}, "Password"},
    {Kind::kEdit, 212, {58, 124, 78, 248}, ""},           {Kind::kButton, 1, {88, 110, 108, 170}, "OK"},
    {Kind::kButton, 2, {88, 180, 108, 240}, "Cancel"},
};
constexpr lm::DialogTemplate kPageOptions = {
    kPageOptionsDialogId, "Options", 260, 116, lm::ResourceList(kPageOptionsItems), 1, 2};
constexpr lm::DialogItemTemplate kSpreadOptionsItems[] = {
    {Kind::kText, 300, {12, 12, 28, 120}, "Left Page Name:"},
    {Kind::kEdit, 109, {10, 124, 30, 248}, ""},
    {Kind::kText, 301, {36, 12, 52, 120}, "Right Page Name:"},
    {Kind::kEdit, 115, {34, 124, 54, 248}, ""},
    {Kind::kUserDrawn, 208, {64, 12, 80, 28}, ""},
    {Kind::kCheckBox, 205, {64, 34, 80, 120}, "Locked"},
    {Kind::kUserDrawn, 209, {84, 12, 100, 28}, ""},
    {Kind::kCheckBox, 210, {84, 34, 100, 120}, "Password"},
    {Kind::kEdit, 212, {82, 124, 102, 248}, ""},
    {Kind::kButton, 1, {112, 110, 132, 170}, "OK"},
    {Kind::kButton, 2, {112, 180, 132, 240}, "Cancel"},
};
constexpr lm::DialogTemplate kSpreadOptions = {
    kSpreadOptionsDialogId, "Options", 260, 140, lm::ResourceList(kSpreadOptionsItems), 1, 2};
constexpr lm::DialogItemTemplate kSlideOptionsItems[] = {
    {Kind::kText, 300, {12, 12, 28, 120}, "Slide Name :"},
    {Kind::kEdit, 109, {10, 124, 30, 248}, ""},
    {Kind::kUserDrawn, 208, {40, 12, 56, 28}, ""},
    {Kind::kCheckBox, 205, {40, 34, 56, 120}, "Locked"},
    {Kind::kUserDrawn, 209, {60, 12, 76, 28}, ""},
    {Kind::kCheckBox, 210, {60, 34, 76, 120}, "Password"},
    {Kind::kEdit, 212, {58, 124, 78, 248}, ""},
    {Kind::kCheckBox, 370, {86, 34, 102, 248}, "Transition to next slide"},
    {Kind::kPopup, 380, {106, 34, 126, 150}, ""},
    {Kind::kButton, 390, {106, 156, 126, 196}, "Try"},
    {Kind::kButton, 585, {106, 200, 126, 254}, "Options..."},
    {Kind::kText, 4, {134, 34, 150, 120}, "Duration:"},
    {Kind::kEdit, 598, {132, 124, 152, 180}, "100", 1.0},
    {Kind::kButton, 1, {162, 110, 182, 170}, "OK"},
    {Kind::kButton, 2, {162, 180, 182, 240}, "Cancel"},
};
constexpr lm::DialogTemplate kSlideOptions = {
    kSlideOptionsDialogId, "Options", 260, 190, lm::ResourceList(kSlideOptionsItems), 1, 2};

// Insert: how many, before or after which item; one layout for the four
// kinds of items.
#define LAYOUT_INSERT_ITEMS(name, plural, singular, group)                                                \
  constexpr lm::DialogItemTemplate name[] = {                                                             \
      {Kind::kGroupBox, 319, {6, 6, 84, 254}, group},  {Kind::kText, 3, {16, 14, 32, 60}, "Insert"},      \
      {Kind::kEdit, 315, {14, 64, 34, 120}, "1", 1.0}, {Kind::kText, 4, {16, 126, 32, 248}, plural},      \
      {Kind::kRadio, 317, {44, 14, 62, 80}, "Before"}, {Kind::kRadio, 318, {44, 84, 62, 150}, "After"},   \
      {Kind::kText, 5, {46, 154, 62, 196}, singular},  {Kind::kEdit, 314, {42, 198, 62, 248}, "1", 1.0},  \
      {Kind::kButton, 1, {92, 120, 112, 180}, "OK"},   {Kind::kButton, 2, {92, 190, 112, 250}, "Cancel"}, \
  };
LAYOUT_INSERT_ITEMS(kInsertSheetItems, "Sheets", "Sheet", " Insert Sheet ")
LAYOUT_INSERT_ITEMS(kInsertPageItems, "Pages", "Page", " Insert Page ")
LAYOUT_INSERT_ITEMS(kInsertSlideItems, "Slides", "Slide", " Insert Slide ")
LAYOUT_INSERT_ITEMS(kInsertFrameItems, "Frames", "Frame", " Insert Frame")
#undef LAYOUT_INSERT_ITEMS
constexpr lm::DialogTemplate kInsertSheets = {kInsertSheetsDialogId, "Insert Sheets", 260, 120,
                                              lm::ResourceList(kInsertSheetItems)};
constexpr lm::DialogTemplate kInsertPages = {kInsertPagesDialogId, "Insert Pages", 260, 120,
                                             lm::ResourceList(kInsertPageItems)};
constexpr lm::DialogTemplate kInsertSlides = {kInsertSlidesDialogId, "Insert Slides", 260, 120,
                                              lm::ResourceList(kInsertSlideItems)};
constexpr lm::DialogTemplate kInsertFrames = {kInsertFramesDialogId, "Insert Frames", 260, 120,
                                              lm::ResourceList(kInsertFrameItems)};

// Document Setup: paper colour, units, page layout, facing pages, the sheet's
// size from a list, the printer, the screen or typed, and the margins.
constexpr lm::DialogItemTemplate kDocumentSetupItems[] = {
    {Kind::kText, 300, {17, 70, 34, 151}, "Paper Color:"},
    {Kind::kColor, 512, {15, 153, 35, 185}, ""},
    {Kind::kText, 301, {47, 15, 64, 75}, "Units:"},
    {Kind::kPopup, 410, {45, 80, 65, 185}, ""},
    {Kind::kText, 309, {75, 15, 92, 75}, "Layout:"},
    {Kind::kPopup, 414, {73, 80, 93, 185}, ""},
    {Kind::kCheckBox, 434, {100, 80, 117, 185}, "Facing Pages"},
    {Kind::kGroupBox, 426, {130, 15, 280, 190}, " Document Size "},
    {Kind::kPopup, 411, {155, 30, 175, 175}, ""},
    {Kind::kUserDrawn, 432, {183, 55, 199, 71}, ""},
    {Kind::kEdit, 415, {183, 75, 203, 135}, ""},
    {Kind::kUserDrawn, 433, {208, 55, 224, 71}, ""},
    {Kind::kEdit, 416, {208, 75, 228, 135}, ""},
    {Kind::kUserDrawn, 405, {195, 145, 217, 167}, ""},
    {Kind::kText, 307, {235, 20, 252, 120}, "Page width:"},
    {Kind::kText, 424, {235, 125, 252, 190}, ""},
    {Kind::kText, 308, {253, 20, 270, 120}, "Page height:"},
    {Kind::kText, 425, {253, 125, 270, 190}, ""},
    {Kind::kGroupBox, 438, {10, 205, 115, 365}, " Preview "},
    {Kind::kUserDrawn, 435, {30, 225, 105, 345}, ""},
    {Kind::kGroupBox, 439, {130, 205, 280, 365}, " Margins  "},
    {Kind::kText, 304, {159, 220, 176, 277}, "Top:"},
    {Kind::kEdit, 419, {157, 285, 177, 345}, ""},
    {Kind::kText, 305, {187, 220, 204, 277}, "Bottom:"},
    {Kind::kEdit, 420, {185, 285, 205, 345}, ""},
    {Kind::kText, 430, {215, 220, 232, 277}, "Left:"},
    {Kind::kEdit, 417, {213, 285, 233, 345}, ""},
    {Kind::kText, 431, {243, 220, 260, 277}, "Right:"},
    {Kind::kEdit, 418, {241, 285, 261, 345}, ""},
    {Kind::kButton, 2, {300, 261, 318, 311}, "Cancel"},
    {Kind::kButton, 1, {300, 315, 318, 365}, "OK"},
};
constexpr lm::DialogTemplate kDocumentSetup = {
    kDocumentSetupDialogId, "", 380, 330, lm::ResourceList(kDocumentSetupItems), 1, 2};

constexpr lm::BlobResource kBlobs[] = {lm::MenuBlob(kPageMenu),
                                       lm::MenuBlob(kLayerMenu),
                                       lm::MenuBlob(kPaletteMenu),
                                       lm::DialogBlob(kPalette),
                                       lm::DialogBlob(kDelete),
                                       lm::DialogBlob(kPaletteOptions),
                                       lm::DialogBlob(kNewItem),
                                       lm::DialogBlob(kNewLayer),
                                       lm::DialogBlob(kLayerOptions),
                                       lm::DialogBlob(kGridLayer),
                                       lm::DialogBlob(kGoTo),
                                       lm::DialogBlob(kInsertSheets),
                                       lm::DialogBlob(kInsertPages),
                                       lm::DialogBlob(kInsertSlides),
                                       lm::DialogBlob(kInsertFrames),
                                       lm::DialogBlob(kPageOptions),
                                       lm::DialogBlob(kSpreadOptions),
                                       lm::DialogBlob(kSlideOptions),
                                       lm::DialogBlob(kOnionSkinRange),
                                       lm::DialogBlob(kDocumentSetup),
                                       LAYOUT_ROW_PICTURES,
                                       LAYOUT_SETUP_LISTS};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
