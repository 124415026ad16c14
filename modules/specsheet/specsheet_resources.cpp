// The specsheet module's resources: its tool-list entry, its texts, the
// dialogs of the Object Specs palette (frame, Data, Info, Trap and Style
// pages, button bar) and the F7 / Ctrl+I keys.
#include <iterator>
#include <vector>

#include "kind_panels.h"
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "specsheet_ids.h"

namespace {

using lm::ItemPlace;
using Kind = lm::DialogItemKind;
using namespace lm::specsheet;

constexpr lm::StringResource kStrings[] = {
    {1, "Object Specs"},
    {kStrMenuItem, "Object Specs...\tF7"},
    {kStrPaletteMenuItem, "Object Specs..."},
    {kStrTitle, "Object Specs"},
    {kStrDataTab, "Data"},
    {kStrInfoTab, "Info"},
    {kStrTrapTab, "Trap"},
    {kStrStyleTab, "Style"},
    {kStrNoPen, "No pen for this style."},
    {kStrNoStyle, "No Style"},
    {kStrDefineStyleTitle, "Define Object Style"},
    {kStrEditStyleTitle, "Edit Object Style"},
    {kStrEnterName, "Please enter a style name."},
    {kStrDuplicateName, "Duplicate style name."},
    {kStrNoAttribute, "A style should have at least one attribute."},
    {kStrTopBottom, "Top/Bottom"},
    {kStrHeightWidth, "Height/Width"},
    {kStrStartEnd, "Start/End"},
    {kStrDeltas, "Delta V/ H"},
    {kStrLengthAngle, "Length/Angle"},
    {119, "Left  "},
    {120, "Bottom"},
    {121, "Right"},
    {122, " Width"},
    {123, "Height"},
    {148, "St. H"},
    {149, "St. V"},
    {150, "End H"},
    {151, "End V"},
    {152, "Top   "},
    {153, "Delta H"},
    {154, "Delta V"},
    {18048, "Length"},
    {18049, "Angle"},
    {kStrDelta, "Delta"},
    {kStrStart, "Start "},
    {kStrDiagonal, "Diag."},
    {kStrObjects, "Objects"},
    {kStrOutOfRange, "The numbers selected are out of range. Legal values inserted."},
    {kStrOk, "OK"},
    {kStrUndoCreate, "Undo create object"},
    {kStrRedoCreate, "Redo create object"},
    {kStrUndoModify, "Undo modify object"},
    {kStrRedoModify, "Redo modify object"},
    {kStrCreate, "Create"},
    {kStrCreatePolygon, "Create Polygon"},
    {kStrFirstFrameShape, "Rectangle"},
    {kStrFirstFrameShape + 1, "Round Rect"},
    {kStrFirstFrameShape + 2, "Oval"},
    {kStrFirstFrameShape + 3, "Diamond"},
    {kStrFirstKindName, "Text"},
    {kStrFirstKindName + 1, "Line"},
    {kStrFirstKindName + 2, "Rectangle"},
    {kStrFirstKindName + 3, "Rounded Rectangle"},
    {kStrFirstKindName + 4, "Oval"},
    {kStrFirstKindName + 5, "Arc"},
    {kStrFirstKindName + 6, "Polygon"},
    {kStrFirstKindName + 7, "Polygon"},
    {kStrFirstKindName + 8, "Curve"},
    {kStrFirstKindName + 9, "Special Object"},
    {kStrFirstKindName + 10, "Paint Object"},
    {kStrFirstKindName + 11, "Plug-in Object"},
    {kStrFirstKindName + 12, "Group"},
    {kStrFirstKindName + 13, "Container"},
    {18059, "Edit the height."},
    {20001, "This is the object type."},
    {21003, "Fill Inks palette"},
    {21004, "Pen Inks palette"},
    {21005, "Strokes palette"},
    {21006, "Strokes palette"},
    {21007, "Strokes palette"},
    {20002, "Edit the top location."},
    {20003, "Edit the left location."},
    {20004, "Edit the bottom location."},
    {20005, "Edit the right location."},
    {20006, "Edit the width."},
    {20007, "Edit the line angle."},
    {20008, "Edit the line length."},
};

constexpr lm::DialogItemTemplate kFrameItems[] = {
    {Kind::kTab, kItemTabs, ItemPlace(0, 0, 180, 20)},
};
constexpr lm::DialogTemplate kFrame = {kFrameDialog, "Object Specs", 180, 228, lm::ResourceList(kFrameItems), 0, 0};

constexpr lm::DialogItemTemplate kDataItems[] = {
    {Kind::kButton, kItemKind, ItemPlace(4, 4, 84, 16), "-+20001"},
    {Kind::kPopup, kItemMode, ItemPlace(90, 4, 80, 16)},
    {Kind::kPopup, kItemLineMode, ItemPlace(90, 4, 80, 16)},
    {Kind::kText, kLabelFirst, ItemPlace(4, 24, 40, 14), "Top   "},
    {Kind::kEdit, kItemTop, ItemPlace(46, 22, 40, 16), "-+20002"},
    {Kind::kText, kLabelSecond, ItemPlace(90, 24, 36, 14), "Left  "},
    {Kind::kEdit, kItemLeft, ItemPlace(128, 22, 42, 16), "-+20003"},
    {Kind::kText, kLabelThird, ItemPlace(4, 42, 40, 14), "Height"},
    {Kind::kEdit, kItemBottom, ItemPlace(46, 40, 40, 16), "-+20004"},
    {Kind::kEdit, kItemHeight, ItemPlace(46, 40, 40, 16), "-+18059"},
    {Kind::kEdit, kItemLength, ItemPlace(46, 40, 40, 16), "-+20008"},
    {Kind::kText, kLabelFourth, ItemPlace(90, 42, 36, 14), " Width"},
    {Kind::kEdit, kItemRight, ItemPlace(128, 40, 42, 16), "-+20005"},
    {Kind::kEdit, kItemWidth, ItemPlace(128, 40, 42, 16), "-+20006"},
    {Kind::kEdit, kItemAngle, ItemPlace(128, 40, 42, 16), "-+20007"},
    {Kind::kText, kLabelShapeA, ItemPlace(4, 60, 40, 14), "Start "},
    {Kind::kText, kItemToolTitle, ItemPlace(4, 60, 166, 14)},
    {Kind::kEdit, kItemShapeA, ItemPlace(46, 58, 40, 16)},
    {Kind::kText, kLabelShapeB, ItemPlace(90, 60, 36, 14), "Delta"},
    {Kind::kEdit, kItemShapeB, ItemPlace(128, 58, 42, 16)},
    {Kind::kText, kLabelArea, ItemPlace(4, 78, 40, 14), "Area"},
    {Kind::kText, kItemArea, ItemPlace(46, 78, 124, 14)},
    {Kind::kText, kLabelPerimeter, ItemPlace(4, 94, 40, 14), "Perim"},
    {Kind::kText, kItemPerimeter, ItemPlace(46, 94, 124, 14)},
    {Kind::kCheckBox, kItemCaption, ItemPlace(4, 108, 48, 14), "Caption"},
    {Kind::kPicture, kItemInsetPictureA, ItemPlace(54, 108, 10, 14)},
    {Kind::kEdit, kItemInsetA, ItemPlace(66, 108, 30, 14)},
    {Kind::kPicture, kItemInsetPictureB, ItemPlace(100, 108, 10, 14)},
    {Kind::kEdit, kItemInsetB, ItemPlace(112, 108, 30, 14)},
    {Kind::kText, kItemInsetsLabel, ItemPlace(144, 108, 28, 14), "Insets"},
    {Kind::kPopup, kItemFrameShape, ItemPlace(90, 124, 80, 14)},
    {Kind::kText, kLabelName, ItemPlace(4, 140, 74, 14), "Object Name"},
    {Kind::kEdit, kItemName, ItemPlace(80, 138, 90, 16)},
    {Kind::kText, kLabelNumber, ItemPlace(4, 154, 74, 14), "Object #"},
    {Kind::kText, kItemNumber, ItemPlace(80, 154, 90, 14)},
};
constexpr lm::DialogTemplate kDataPage = {kDataPageDialog, "", 174, 168, lm::ResourceList(kDataItems), 0, 0};

constexpr lm::DialogItemTemplate kInfoItems[] = {
    {Kind::kText, kFirstInfoLabel + 0, ItemPlace(4, 8, 54, 14), "Fill "},
    {Kind::kUserDrawn, kItemInfoFill, ItemPlace(60, 6, 24, 16), "-+21003"},
    {Kind::kText, kItemInfoFillName, ItemPlace(88, 8, 82, 14)},
    {Kind::kText, kFirstInfoLabel + 1, ItemPlace(4, 28, 54, 14), "Stroke "},
    {Kind::kUserDrawn, kItemInfoPen, ItemPlace(60, 26, 24, 16), "-+21004"},
    {Kind::kText, kItemInfoPenName, ItemPlace(88, 28, 82, 14)},
    {Kind::kText, kFirstInfoLabel + 2, ItemPlace(4, 48, 54, 14), "Pen Size "},
    {Kind::kButton, kItemInfoPenSize, ItemPlace(60, 46, 110, 16), "-+21005"},
    {Kind::kText, kFirstInfoLabel + 3, ItemPlace(4, 68, 54, 14), "Dash "},
    {Kind::kButton, kItemInfoDash, ItemPlace(60, 66, 110, 16), "-+21005"},
    {Kind::kText, kFirstInfoLabel + 4, ItemPlace(4, 88, 54, 14), "Arrow "},
    {Kind::kButton, kItemInfoArrows, ItemPlace(60, 86, 110, 16), "-+21005"},
    {Kind::kText, kFirstInfoLabel + 5, ItemPlace(4, 110, 54, 14), "Opacity "},
    {Kind::kSlider, kItemInfoOpacity, ItemPlace(60, 108, 110, 16)},
    {Kind::kText, kFirstInfoLabel + 6, ItemPlace(4, 132, 54, 14), "Mode "},
    {Kind::kPopup, kItemInfoMode, ItemPlace(60, 130, 110, 16)},
};
constexpr lm::DialogTemplate kInfoPage = {kInfoPageDialog, "", 174, 168, lm::ResourceList(kInfoItems), 0, 0};
constexpr lm::DialogItemTemplate kTrapItems[] = {
    {Kind::kGroupBox, kItemOutputBox, ItemPlace(4, 4, 172, 150), " Output  "},
    {Kind::kCheckBox, kItemNoPrint, ItemPlace(12, 20, 150, 16), "Don't print object"},
    {Kind::kText, kItemSeparationsLabel, ItemPlace(12, 44, 150, 14), "Color Separations"},
    {Kind::kCheckBox, kItemOverprint, ItemPlace(12, 62, 150, 16), "Overprint Object"},
    {Kind::kCheckBox, kItemTrap, ItemPlace(12, 82, 150, 16), "Trap Object"},
    {Kind::kRadio, kItemChoke, ItemPlace(28, 102, 60, 16), "Choke"},
    {Kind::kRadio, kItemSpread, ItemPlace(96, 102, 60, 16), "Spread"},
};
constexpr lm::DialogTemplate kTrapPage = {kTrapPageDialog, "", 180, 160, lm::ResourceList(kTrapItems), 0, 0};
constexpr lm::DialogItemTemplate kStyleItems[] = {
    {Kind::kText, 0, ItemPlace(4, 6, 74, 14), "Object Style"},
    {Kind::kPopup, kItemStyleList, ItemPlace(80, 4, 90, 16)},
    {Kind::kUserDrawn, kItemStylePreview, ItemPlace(4, 26, 166, 40)},
    {Kind::kText, kItemStyleText, ItemPlace(4, 70, 166, 90)},
};
constexpr lm::DialogTemplate kStylePage = {kStylePageDialog, "", 174, 168, lm::ResourceList(kStyleItems), 0, 0};

constexpr lm::DialogItemTemplate kDefineStyleItems[] = {
    {Kind::kEdit, kItemStyleName, ItemPlace(8, 8, 164, 16)},
    {Kind::kCheckBox, kItemStyleFill, ItemPlace(8, 30, 80, 16), "Fill Ink"},
    {Kind::kCheckBox, kItemStylePen, ItemPlace(8, 48, 80, 16), "Pen Ink"},
    {Kind::kCheckBox, kItemStyleStroke, ItemPlace(8, 66, 80, 16), "Stroke"},
    {Kind::kCheckBox, kItemStyleDash, ItemPlace(92, 30, 80, 16), "Dash"},
    {Kind::kCheckBox, kItemStyleArrow, ItemPlace(92, 48, 80, 16), "Arrow"},
    {Kind::kButton, kItemStyleCancel, ItemPlace(40, 92, 60, 18), "Cancel"},
    {Kind::kButton, kItemStyleOk, ItemPlace(110, 92, 60, 18), "OK"},
};
constexpr lm::DialogTemplate kDefineStyle = {
    kDefineStyleDialog, "Define Object Style", 180, 118, lm::ResourceList(kDefineStyleItems),
    kItemStyleOk,       kItemStyleCancel};
// The edit dialog: the name is shown, not edited; the pen size in points.
constexpr lm::DialogItemTemplate kEditStyleItems[] = {
    {Kind::kText, kItemStyleName, ItemPlace(8, 8, 164, 16)},
    {Kind::kCheckBox, kItemStyleFill, ItemPlace(8, 30, 50, 16), "Fill "},
    {Kind::kUserDrawn, kItemStyleFillSwatch, ItemPlace(60, 30, 24, 16), "-+21003"},
    {Kind::kText, kItemStyleFillName, ItemPlace(88, 30, 84, 16)},
    {Kind::kCheckBox, kItemStylePen, ItemPlace(8, 48, 50, 16), "Pen"},
    {Kind::kUserDrawn, kItemStylePenSwatch, ItemPlace(60, 48, 24, 16), "-+21004"},
    {Kind::kText, kItemStylePenName, ItemPlace(88, 48, 84, 16)},
    {Kind::kCheckBox, kItemStyleStroke, ItemPlace(8, 66, 50, 16), "Stroke"},
    {Kind::kEdit, kItemStylePenSize, ItemPlace(60, 66, 50, 16), "-+21005"},
    {Kind::kCheckBox, kItemStyleDash, ItemPlace(8, 84, 50, 16), "Dash"},
    {Kind::kButton, kItemStyleDashPart, ItemPlace(60, 84, 112, 16), "-+21006"},
    {Kind::kCheckBox, kItemStyleArrow, ItemPlace(8, 102, 50, 16), "Arrow"},
    {Kind::kButton, kItemStyleArrowsPart, ItemPlace(60, 102, 112, 16), "-+21007"},
    {Kind::kButton, kItemStyleCancel, ItemPlace(40, 128, 60, 18), "Cancel"},
    {Kind::kButton, kItemStyleOk, ItemPlace(110, 128, 60, 18), "OK"},
};
constexpr lm::DialogTemplate kEditStyle = {
    kEditStyleDialog, "Edit Object Style", 180, 154, lm::ResourceList(kEditStyleItems), kItemStyleOk, kItemStyleCancel};

constexpr lm::DialogItemTemplate kBarItems[] = {
    {Kind::kCheckBox, kItemKeepProportions, ItemPlace(4, 8, 122, 18), "Keep Proportions"},
    {Kind::kButton, kItemCreateStyle, ItemPlace(4, 8, 40, 18), "Create"},
    {Kind::kButton, kItemEdit, ItemPlace(46, 8, 40, 18), "Edit"},
    {Kind::kButton, kItemDelete, ItemPlace(88, 8, 40, 18), "Delete"},
    {Kind::kButton, kItemApply, ItemPlace(130, 8, 46, 18), "Apply"},
    {Kind::kButton, kItemCreate, ItemPlace(130, 8, 46, 18), "Create"},
};
constexpr lm::DialogTemplate kButtonBar = {kButtonBarDialog, "STYLEDLGBAR", 180, 34, lm::ResourceList(kBarItems), 0, 0};

// F7 and Ctrl+I both open the palette (menu number 4).
constexpr lm::AcceleratorEntry kAccelerators[] = {{0x49 /* I */, lm::kModifierControl, 4}, {0x76 /* F7 */, 0, 4}};

// The kind panels: a column of pictures each.
constexpr lm::DialogItemTemplate kKindPanelItems[] = {
    {Kind::kDrawnList, lm::specsheet::kKindPanelList, ItemPlace(0, 0, 30, 134)}};
constexpr lm::DialogItemTemplate kConvertPanelItems[] = {
    {Kind::kDrawnList, lm::specsheet::kConvertPanelList, ItemPlace(0, 0, 30, 78)}};
constexpr lm::DialogTemplate kKindPanel = {lm::specsheet::kKindPanelDialog,   "", 30, 134,
                                           lm::ResourceList(kKindPanelItems), 0,  0};
constexpr lm::DialogTemplate kConvertPanel = {lm::specsheet::kConvertPanelDialog,   "", 30, 78,
                                              lm::ResourceList(kConvertPanelItems), 0,  0};

// The panels' pictures, made when the module loads.
const std::vector<std::vector<uint8_t>> kPictures = [] {
  std::vector<std::vector<uint8_t>> pictures;
  for (int32_t id = lm::specsheet::kFirstKindPicture; id < lm::specsheet::kFirstKindPicture + 5; ++id)
    pictures.push_back(lm::specsheet::KindPicture(id));
  for (int32_t id = lm::specsheet::kFirstConvertPicture; id < lm::specsheet::kFirstConvertPicture + 3; ++id)
    pictures.push_back(lm::specsheet::KindPicture(id));
  return pictures;
}();

constexpr lm::BlobResource kDialogBlobs[] = {
    lm::DialogBlob(kFrame),
    lm::DialogBlob(kDataPage),
    lm::DialogBlob(kInfoPage),
    lm::DialogBlob(kTrapPage),
    lm::DialogBlob(kStylePage),
    lm::DialogBlob(kButtonBar),
    lm::DialogBlob(kDefineStyle),
    lm::DialogBlob(kEditStyle),
    {lm::kAcceleratorTableType, kAcceleratorTable, kAccelerators, sizeof kAccelerators},
    lm::DialogBlob(kKindPanel),
    lm::DialogBlob(kConvertPanel),
};
std::vector<lm::BlobResource> Blobs() {
  std::vector<lm::BlobResource> blobs(std::begin(kDialogBlobs), std::end(kDialogBlobs));
  for (size_t i = 0; i < kPictures.size(); ++i) {
    const int32_t id =
        i < 5 ? lm::specsheet::kFirstKindPicture + int32_t(i) : lm::specsheet::kFirstConvertPicture + int32_t(i - 5);
    blobs.push_back({lm::palettekit::kBitmapResourceType, uint32_t(id), kPictures[i].data(), kPictures[i].size()});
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
