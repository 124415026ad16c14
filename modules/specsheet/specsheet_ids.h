// Ids of the Object Specs palette's dialogs, items and strings.
#pragma once

#include <cstdint>

namespace lm::specsheet {

inline constexpr uint32_t kSpecsCode = 0x4F626A4D;  // 'ObjM'
inline constexpr int32_t kPaletteStateId = 5;
inline constexpr int32_t kRaiseStateId = 4;
// F7 and Ctrl+I.
inline constexpr int32_t kAcceleratorTable = 3284;

// Dialogs: the frame, its four pages and the button bar.
inline constexpr int16_t kFrameDialog = 100;
inline constexpr int16_t kStylePageDialog = 200;
inline constexpr int16_t kDataPageDialog = 300;
inline constexpr int16_t kInfoPageDialog = 350;
inline constexpr int16_t kTrapPageDialog = 400;
inline constexpr int16_t kButtonBarDialog = 600;

// The frame's row of tabs: Data, Info, Trap, Style in this order.
inline constexpr int32_t kItemTabs = 1500;

// The button bar.
inline constexpr int32_t kItemApply = 3;
inline constexpr int32_t kItemCreateStyle = 269;
inline constexpr int32_t kItemDelete = 270;
inline constexpr int32_t kItemEdit = 299;
inline constexpr int32_t kItemKeepProportions = 302;
inline constexpr int32_t kItemCreate = 306;

// The Data page.
inline constexpr int32_t kItemKind = 211;
inline constexpr int32_t kItemMode = 264;
inline constexpr int32_t kItemLineMode = 506;
inline constexpr int32_t kItemTop = 231;
inline constexpr int32_t kItemLeft = 233;
inline constexpr int32_t kItemBottom = 235;
inline constexpr int32_t kItemRight = 237;
inline constexpr int32_t kItemHeight = 238;
inline constexpr int32_t kItemWidth = 239;
inline constexpr int32_t kItemLength = 304;
inline constexpr int32_t kItemAngle = 303;
inline constexpr int32_t kLabelFirst = 230;
inline constexpr int32_t kLabelSecond = 232;
inline constexpr int32_t kLabelThird = 234;
inline constexpr int32_t kLabelFourth = 236;
inline constexpr int32_t kLabelShapeA = 240;
inline constexpr int32_t kItemShapeA = 241;
inline constexpr int32_t kLabelShapeB = 242;
inline constexpr int32_t kItemShapeB = 243;
inline constexpr int32_t kLabelArea = 244;
inline constexpr int32_t kItemArea = 245;
inline constexpr int32_t kItemPerimeter = 247;
inline constexpr int32_t kLabelPerimeter = 1012;
inline constexpr int32_t kItemCaption = 305;
inline constexpr int32_t kItemInsetB = 925;
inline constexpr int32_t kItemInsetA = 926;
inline constexpr int32_t kItemInsetsLabel = 931;
inline constexpr int32_t kItemInsetPictureA = 929;
inline constexpr int32_t kItemInsetPictureB = 930;
inline constexpr int32_t kItemFrameShape = 932;
inline constexpr int32_t kItemName = 2075;
inline constexpr int32_t kLabelName = 248;
inline constexpr int32_t kItemNumber = 375;
inline constexpr int32_t kLabelNumber = 376;
// The title of a drawing tool's entry, shown while the page shows its fields.
inline constexpr int32_t kItemToolTitle = 765;

// The Info page.
inline constexpr int32_t kItemInfoFill = 401;
inline constexpr int32_t kItemInfoPen = 402;
inline constexpr int32_t kItemInfoFillName = 403;
inline constexpr int32_t kItemInfoPenName = 404;
inline constexpr int32_t kItemInfoPenSize = 405;
inline constexpr int32_t kItemInfoDash = 406;
inline constexpr int32_t kItemInfoArrows = 407;
// The page's seven labels, from "Fill " to "Mode ".
inline constexpr int32_t kFirstInfoLabel = 410;
inline constexpr int32_t kItemInfoOpacity = 408;
inline constexpr int32_t kItemInfoMode = 409;

// The Trap page.
inline constexpr int32_t kItemNoPrint = 251;
inline constexpr int32_t kItemSeparationsLabel = 252;
inline constexpr int32_t kItemChoke = 253;
inline constexpr int32_t kItemSpread = 254;
inline constexpr int32_t kItemOverprint = 255;
inline constexpr int32_t kItemTrap = 256;
inline constexpr int32_t kItemOutputBox = 301;

// The Style page, and the dialogs that define and edit a style.
inline constexpr int16_t kDefineStyleDialog = 500;
inline constexpr int16_t kEditStyleDialog = 800;
inline constexpr int32_t kItemStylePreview = 267;
inline constexpr int32_t kItemStyleText = 268;
inline constexpr int32_t kItemStyleList = 282;
inline constexpr int32_t kItemStyleName = 282;
inline constexpr int32_t kItemStyleFill = 272;
inline constexpr int32_t kItemStylePen = 273;
inline constexpr int32_t kItemStyleStroke = 276;
inline constexpr int32_t kItemStyleDash = 278;
inline constexpr int32_t kItemStyleArrow = 279;
inline constexpr int32_t kItemStyleCancel = 280;
inline constexpr int32_t kItemStyleOk = 281;
inline constexpr int32_t kItemStylePenSize = 296;
inline constexpr int32_t kItemStyleFillName = 274;
inline constexpr int32_t kItemStylePenName = 275;
inline constexpr int32_t kItemStyleFillSwatch = 294;
inline constexpr int32_t kItemStylePenSwatch = 295;
inline constexpr int32_t kItemStyleDashPart = 297;
inline constexpr int32_t kItemStyleArrowsPart = 298;

// Strings.
inline constexpr int32_t kStrMenuItem = 101;
inline constexpr int32_t kStrPaletteMenuItem = 18033;
inline constexpr int32_t kStrTitle = 147;
inline constexpr int32_t kStrDataTab = 18034;
inline constexpr int32_t kStrInfoTab = 18066;
inline constexpr int32_t kStrTrapTab = 18035;
inline constexpr int32_t kStrStyleTab = 18036;
inline constexpr int32_t kStrTopBottom = 18041;
inline constexpr int32_t kStrHeightWidth = 18042;
inline constexpr int32_t kStrStartEnd = 18043;
inline constexpr int32_t kStrDeltas = 18044;
inline constexpr int32_t kStrLengthAngle = 18047;
inline constexpr int32_t kStrObjects = 18031;
inline constexpr int32_t kStrOutOfRange = 18032;
inline constexpr int32_t kStrOk = 18014;
inline constexpr int32_t kStrCreate = 18064;
inline constexpr int32_t kStrCreatePolygon = 18065;
inline constexpr int32_t kStrUndoCreate = 155;
inline constexpr int32_t kStrRedoCreate = 156;
inline constexpr int32_t kStrUndoModify = 157;
inline constexpr int32_t kStrRedoModify = 158;
inline constexpr int32_t kStrDelta = 18039;
inline constexpr int32_t kStrStart = 18040;
inline constexpr int32_t kStrDiagonal = 18018;
inline constexpr int32_t kStrFirstFrameShape = 18060;
inline constexpr int32_t kStrFirstKindName = 18070;
inline constexpr int32_t kStrNoPen = 18011;
inline constexpr int32_t kStrNoStyle = 18012;
inline constexpr int32_t kStrDefineStyleTitle = 18037;
inline constexpr int32_t kStrEditStyleTitle = 18038;
inline constexpr int32_t kStrEnterName = 18090;
inline constexpr int32_t kStrDuplicateName = 18091;
inline constexpr int32_t kStrNoAttribute = 18092;

}  // namespace lm::specsheet
