// The guides module's resources: its tool-list entry, texts, the Grids and
// Guide dialogs, the Column Guides dialog and its pictures, and the F9
// accelerator of the Grids command.
#include <vector>

#include "guides_ids.h"
#include "page_pictures.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"

namespace {

using namespace lm::guides;

constexpr lm::StringResource kStrings[] = {
    {1, "Guides"},
    {kStrGridsHelp, "Restrict the size and placement of objects"},
    {kStrGridsItem, "&Grids...\tF9"},
    {kStrGridsTitle, "Grids"},
    {kStrUndoGrid, "Undo Grid Changes"},
    {kStrRedoGrid, "Redo Grid Changes"},
    {kStrChangeGrid, "change grid"},
    {kStrColumnGuidesItem, "&Column Guides..."},
    {kStrSectionToolName, "Section tool"},
    {kStrColumnGuidesHelp, "Define column guides"},
    {kStrSectionToolText, "Section tool"},
    {kStrUndoResizeSection, "Undo Resize Section"},
    {kStrRedoResizeSection, "Redo Resize Section"},
    {kStrResizeSection, "resize section"},
    {kStrUndoMoveColumn, "Undo Move Column"},
    {kStrRedoMoveColumn, "Redo Move Column"},
    {kStrMoveColumnEdge, "move column edge"},
    {kStrUndoDragSection, "Undo Drag Section"},
    {kStrRedoDragSection, "Redo Drag Section"},
    {kStrDragSection, "drag section"},
    {kStrUndoSection, "Undo Section"},
    {kStrRedoSection, "Redo Section"},
    {kStrCreateSection, "create section"},
    {kStrChangeSection, "change section"},
    {kStrColumnGuidesTitle, "Column Guides"},
    {kStrUndoSectionChanges, "Undo Section Changes"},
    {kStrRedoSectionChanges, "Redo Section Changes"},
    {kStrChangeSectionName, "change section name"},
    {kStrNoLeftPage, "A left page doesn't exist. Would you like to apply the section to the right page?"},
    {kStrNoRightPage, "A right page doesn't exist. Would you like to apply the section to the left page?"},
    {kStrGuideLayerLocked, "The Guide Layer on this page is locked."},
    {kStrFirstColumn, "1"},
    {kStrThisPage, "This page"},
    {kStrAllPages, "All pages"},
    {kStrAllPages + 1, "Left page"},
    {kStrAllPages + 2, "Right page"},
    {kStrAllPages + 3, "All left pages"},
    {kStrAllRightPages, "All right pages"},
    {kStrDeleteSection, "Delete Section"},
    {kStrFitToPage, "Fit to Page"},
    {kStrFitToTopHalf, "Fit to Top Half"},
    {kStrFitToBottomHalf, "Fit to Bottom Half"},
    {kStrReallyDeleteSection, "Do you really want to delete this section?"},
    {kStrGuideTitle, "Guides"},
    {kStrHorizontal, "Horizontal"},
    {kStrVertical, "Vertical"},
    {kStrUndoGuide, "Undo Guide Changes"},
    {kStrRedoGuide, "Redo Guide Changes"},
    {kStrChangeGuide, "change guide"},
};

using lm::DialogItemKind;
using lm::ItemPlace;

constexpr lm::DialogItemTemplate kGridsItems[] = {
    {DialogItemKind::kText, -1, ItemPlace(10, 12, 90, 14), "Line distance X: "},
    {DialogItemKind::kEdit, kItemLineDistanceX, ItemPlace(105, 10, 60, 16)},
    {DialogItemKind::kText, -1, ItemPlace(10, 34, 90, 14), "Line distance Y: "},
    {DialogItemKind::kEdit, kItemLineDistanceY, ItemPlace(105, 32, 60, 16)},
    {DialogItemKind::kText, -1, ItemPlace(10, 56, 90, 14), "Snap factor X: "},
    {DialogItemKind::kEdit, kItemSnapFactorX, ItemPlace(105, 54, 60, 16)},
    {DialogItemKind::kText, -1, ItemPlace(10, 78, 90, 14), "Snap factor Y: "},
    {DialogItemKind::kEdit, kItemSnapFactorY, ItemPlace(105, 76, 60, 16)},
    {DialogItemKind::kCheckBox, kItemSnapToX, ItemPlace(10, 100, 80, 14), "Snap to X "},
    {DialogItemKind::kCheckBox, kItemSnapToY, ItemPlace(95, 100, 80, 14), "Snap to Y"},
    {DialogItemKind::kButton, kItemCancel, ItemPlace(50, 124, 55, 18), "Cancel"},
    {DialogItemKind::kButton, kItemOk, ItemPlace(110, 124, 55, 18), "OK"},
};
constexpr lm::DialogTemplate kGridsDialogTemplate = {kGridsDialog, "Grids", 180, 150, lm::ResourceList(kGridsItems)};

constexpr lm::DialogItemTemplate kGuideItems[] = {
    {DialogItemKind::kText, -1, ItemPlace(10, 12, 90, 14), "Guide type: "},
    {DialogItemKind::kPopup, kItemGuideType, ItemPlace(105, 10, 80, 16)},
    {DialogItemKind::kText, -1, ItemPlace(10, 34, 90, 14), "Guide position: "},
    {DialogItemKind::kEdit, kItemGuidePosition, ItemPlace(105, 32, 80, 16)},
    {DialogItemKind::kButton, kItemCancel, ItemPlace(70, 58, 55, 18), "Cancel"},
    {DialogItemKind::kButton, kItemOk, ItemPlace(130, 58, 55, 18), "OK"},
};
constexpr lm::DialogTemplate kGuideDialogTemplate = {kGuideDialog, "Guides", 195, 84, lm::ResourceList(kGuideItems)};

constexpr lm::DialogItemTemplate kColumnGuidesItems[] = {
    {DialogItemKind::kText, -1, ItemPlace(10, 12, 84, 14), "Section name: "},
    {DialogItemKind::kCombo, kItemSectionName, ItemPlace(95, 10, 120, 16)},
    // The section commands open from a menu button beside the name.
    {DialogItemKind::kPopup, kItemSectionMenu, ItemPlace(220, 9, 20, 18)},
    {DialogItemKind::kText, -1, ItemPlace(10, 34, 80, 14), "Apply to: "},
    {DialogItemKind::kPopup, kItemApplyTo, ItemPlace(95, 32, 120, 16)},
    {DialogItemKind::kUserDrawn, kItemOneColumn, ItemPlace(10, 56, kPresetFaceSize, kPresetFaceSize)},
    {DialogItemKind::kUserDrawn, kItemTwoColumns, ItemPlace(45, 56, kPresetFaceSize, kPresetFaceSize)},
    {DialogItemKind::kUserDrawn, kItemThreeColumns, ItemPlace(80, 56, kPresetFaceSize, kPresetFaceSize)},
    {DialogItemKind::kUserDrawn, kItemNarrowLeft, ItemPlace(115, 56, kPresetFaceSize, kPresetFaceSize)},
    {DialogItemKind::kUserDrawn, kItemNarrowRight, ItemPlace(150, 56, kPresetFaceSize, kPresetFaceSize)},
    {DialogItemKind::kUserDrawn, kItemOneTier, ItemPlace(10, 56, kPresetFaceSize, kPresetFaceSize)},
    {DialogItemKind::kUserDrawn, kItemTwoTiers, ItemPlace(45, 56, kPresetFaceSize, kPresetFaceSize)},
    {DialogItemKind::kUserDrawn, kItemThreeTiers, ItemPlace(80, 56, kPresetFaceSize, kPresetFaceSize)},
    {DialogItemKind::kUserDrawn, kItemFourTiers, ItemPlace(115, 56, kPresetFaceSize, kPresetFaceSize)},
    {DialogItemKind::kUserDrawn, kItemFiveTiers, ItemPlace(150, 56, kPresetFaceSize, kPresetFaceSize)},
    {DialogItemKind::kText, -1, ItemPlace(10, 94, 128, 14), "Number of columns: "},
    {DialogItemKind::kEdit, kItemColumnCount, ItemPlace(143, 92, 50, 16)},
    {DialogItemKind::kCheckBox, kItemEqualWidths, ItemPlace(10, 114, 90, 14), "Equal widths"},
    {DialogItemKind::kCheckBox, kItemFixedWidths, ItemPlace(105, 114, 90, 14), "Fixed widths"},
    {DialogItemKind::kCheckBox, kItemFixedGutters, ItemPlace(200, 114, 90, 14), "Fixed gutters"},
    {DialogItemKind::kCheckBox, kItemVertical, ItemPlace(10, 132, 90, 14), "Vertical"},
    {DialogItemKind::kUserDrawn, kItemFlowLeftToRight, ItemPlace(115, 144, kFlowFaceWidth, kFlowFaceHeight)},
    {DialogItemKind::kUserDrawn, kItemFlowRightToLeft, ItemPlace(200, 144, kFlowFaceWidth, kFlowFaceHeight)},
    {DialogItemKind::kUserDrawn, kItemPreview, ItemPlace(300, 10, 92, 92)},
    {DialogItemKind::kText, -1, ItemPlace(20, 190, 60, 14), "Column #"},
    {DialogItemKind::kPopup, kItemColumnNumber, ItemPlace(85, 188, 50, 16)},
    {DialogItemKind::kText, -1, ItemPlace(20, 210, 50, 14), "Column"},
    {DialogItemKind::kEdit, kItemColumnWidth, ItemPlace(70, 208, 60, 16)},
    {DialogItemKind::kText, -1, ItemPlace(140, 210, 50, 14), "Gutter"},
    {DialogItemKind::kEdit, kItemGutterWidth, ItemPlace(190, 208, 60, 16)},
    {DialogItemKind::kButton, kItemCancel, ItemPlace(170, 240, 55, 18), "Cancel"},
    {DialogItemKind::kButton, kItemOk, ItemPlace(230, 240, 55, 18), "OK"},
    // Last, so that the items they hold lie over them.
    {DialogItemKind::kGroupBox, kItemTextFlowGroup, ItemPlace(105, 130, 185, 36), "Text Flow"},
    {DialogItemKind::kGroupBox, kItemSizeGroup, ItemPlace(10, 172, 280, 60), " Size "},
};
constexpr lm::DialogTemplate kColumnGuidesDialogTemplate = {kColumnGuidesDialog, "Column Guides", 400, 266,
                                                            lm::ResourceList(kColumnGuidesItems)};

// F9 runs the Grids command (the host's command 10001: the item of number 1).
constexpr lm::AcceleratorEntry kAccelerators[] = {{0x78 /* F9 */, 0, 10001}};

// The preview's page pictures, made when the module loads.
const std::vector<uint8_t> kAcrossPage = PagePicture(kPagePictureShort, kPagePictureLong);
const std::vector<uint8_t> kVerticalPage = PagePicture(kPagePictureLong, kPagePictureShort);

// The faces of the preset and Text Flow items, off then on, in the order of
// kPictureItems.
std::vector<std::vector<uint8_t>> ItemFaces() {
  static constexpr int32_t kColumnParts[][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 2, 0}, {2, 1, 0}};
  static constexpr size_t kColumnCounts[] = {1, 2, 3, 2, 2};
  static constexpr int32_t kTiers[] = {1, 1, 1, 1, 1};
  std::vector<std::vector<uint8_t>> faces;
  for (bool on : {false, true}) {
    for (size_t i = 0; i < 5; ++i) faces.push_back(PresetPicture({kColumnParts[i], kColumnCounts[i]}, false, on));
    for (size_t n = 1; n <= 5; ++n) faces.push_back(PresetPicture({kTiers, n}, true, on));
    for (bool leftToRight : {true, false}) faces.push_back(FlowPicture(leftToRight, on));
  }
  return faces;
}
const std::vector<std::vector<uint8_t>> kItemFaces = ItemFaces();

std::vector<lm::BlobResource> Blobs() {
  std::vector<lm::BlobResource> blobs = {
      lm::DialogBlob(kGridsDialogTemplate),
      lm::DialogBlob(kGuideDialogTemplate),
      lm::DialogBlob(kColumnGuidesDialogTemplate),
      {lm::kAcceleratorTableType, uint32_t(kAcceleratorTable), kAccelerators, sizeof kAccelerators},
      {kBitmapResourceType, uint32_t(kAcrossPagePicture), kAcrossPage.data(), kAcrossPage.size()},
      {kBitmapResourceType, uint32_t(kVerticalPagePicture), kVerticalPage.data(), kVerticalPage.size()},
  };
  constexpr size_t items = std::size(kPictureItems);
  for (size_t i = 0; i < items; ++i) {
    for (size_t on = 0; on < 2; ++on) {
      const std::vector<uint8_t>& face = kItemFaces[on * items + i];
      blobs.push_back(
          {kBitmapResourceType, uint32_t(kPictureItems[i].offPicture + int32_t(on)), face.data(), face.size()});
    }
  }
  return blobs;
}
const std::vector<lm::BlobResource> kBlobs = Blobs();

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = {kBlobs.data(), kBlobs.size()},
});
