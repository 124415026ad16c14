// Name ids of the markup table that the HTML writers use.
#pragma once

#include <cstdint>

namespace lm::htmlkit {

inline constexpr uint32_t kTagHtml = 1024;
inline constexpr uint32_t kTagHead = 1025;
inline constexpr uint32_t kTagTitle = 1026;
inline constexpr uint32_t kAttrTitle = 1026;  // the attribute of the same name
inline constexpr uint32_t kTagBody = 1027;
inline constexpr uint32_t kAttrWidth = 1028;
inline constexpr uint32_t kAttrHeight = 1029;
inline constexpr uint32_t kAttrClass = 1030;
inline constexpr uint32_t kTagStyle = 1031;
inline constexpr uint32_t kTagDiv = 1032;
inline constexpr uint32_t kTagSpan = 1033;
inline constexpr uint32_t kTagBr = 1035;
inline constexpr uint32_t kTagMeta = 1034;
inline constexpr uint32_t kAttrHttpEquiv = 1036;
inline constexpr uint32_t kAttrName = 1037;
inline constexpr uint32_t kAttrContent = 1038;
inline constexpr uint32_t kAttrType = 1039;
inline constexpr uint32_t kTagP = 1040;
inline constexpr uint32_t kTagI = 1041;
inline constexpr uint32_t kTagB = 1042;
inline constexpr uint32_t kTagImg = 1043;
inline constexpr uint32_t kAttrSrc = 1045;
inline constexpr uint32_t kAttrAlt = 1046;
inline constexpr uint32_t kAttrUseMap = 1047;
inline constexpr uint32_t kAttrHref = 1051;
inline constexpr uint32_t kTagA = 1052;
inline constexpr uint32_t kTagMap = 1053;
inline constexpr uint32_t kTagArea = 1054;
inline constexpr uint32_t kAttrShape = 1055;
inline constexpr uint32_t kAttrCoords = 1056;
inline constexpr uint32_t kTagFrameset = 1060;
inline constexpr uint32_t kAttrCols = 1061;
inline constexpr uint32_t kAttrBorder = 1063;
inline constexpr uint32_t kTagFrame = 1065;
inline constexpr uint32_t kTagNoframes = 1067;
inline constexpr uint32_t kTagUl = 1068;
inline constexpr uint32_t kTagLi = 1069;
inline constexpr uint32_t kTagTable = 1071;
inline constexpr uint32_t kAttrBgColor = 1072;
inline constexpr uint32_t kAttrStyle = 1031;  // the style element's name
inline constexpr uint32_t kAttrCellPadding = 1073;
inline constexpr uint32_t kAttrCellSpacing = 1074;
inline constexpr uint32_t kTagTr = 1075;
inline constexpr uint32_t kTagTd = 1076;
inline constexpr uint32_t kAttrNowrap = 1077;
inline constexpr uint32_t kAttrSummary = 1078;
inline constexpr uint32_t kAttrTarget = 1079;
inline constexpr uint32_t kTagScript = 1085;
inline constexpr uint32_t kAttrOnMouseOver = 1086;
inline constexpr uint32_t kAttrOnMouseOut = 1087;
inline constexpr uint32_t kAttrOnMouseDown = 1088;
inline constexpr uint32_t kAttrOnMouseUp = 1089;
inline constexpr uint32_t kAttrOnLoad = 1090;
inline constexpr uint32_t kAttrId = 1091;
inline constexpr uint32_t kAttrText = 1092;
inline constexpr uint32_t kAttrColSpan = 1093;
inline constexpr uint32_t kAttrRowSpan = 1094;
inline constexpr uint32_t kAttrAlign = 1099;
inline constexpr uint32_t kAttrVAlign = 1100;
inline constexpr uint32_t kAttrXmlns = 1184;
inline constexpr uint32_t kCssLeft = 2049;
inline constexpr uint32_t kCssTop = 2050;
inline constexpr uint32_t kCssWidth = 2051;
inline constexpr uint32_t kCssHeight = 2052;
inline constexpr uint32_t kCssBackground = 2055;
inline constexpr uint32_t kCssFontFamily = 2061;
inline constexpr uint32_t kCssFontStyle = 2062;
inline constexpr uint32_t kCssFontSize = 2063;
inline constexpr uint32_t kCssFontWeight = 2065;
inline constexpr uint32_t kCssFontStretch = 2066;
inline constexpr uint32_t kCssLineHeight = 2068;
inline constexpr uint32_t kCssLetterSpacing = 2069;
inline constexpr uint32_t kCssTextAlign = 2071;
inline constexpr uint32_t kCssTextDecoration = 2072;
inline constexpr uint32_t kCssTextIndent = 2073;
inline constexpr uint32_t kCssTextShadow = 2074;
inline constexpr uint32_t kCssVerticalAlign = 2076;
inline constexpr uint32_t kCssMargin = 2078;
inline constexpr uint32_t kCssBorder = 2079;
inline constexpr uint32_t kCssPosition = 2080;
inline constexpr uint32_t kCssAbsolute = 2081;
inline constexpr uint32_t kCssMarginLeft = 2096;
inline constexpr uint32_t kCssMarginRight = 2097;
inline constexpr uint32_t kCssColor = 2098;
inline constexpr uint32_t kCssRight = 2099;
inline constexpr uint32_t kCssCenter = 2100;
inline constexpr uint32_t kCssJustify = 2101;
inline constexpr uint32_t kCssMarginTop = 2114;
inline constexpr uint32_t kCssMarginBottom = 2115;

}  // namespace lm::htmlkit
