// Number and text formats of the SVG elements: lengths and positions with
// units, reals without trailing zeros, colours, and text made fit for XML
// (UTF-8, with only XML's own character references).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "exportkit/markup.h"

namespace lm::vectorweb {

// Name ids of the markup table that the SVG writers use.
enum SvgName : uint32_t {
  kNameId = 1091,
  kNameXmlns = 1184,
  kNameWidth = 2051,
  kNameHeight = 2052,
  kNameNone = 2082,
  kNameSvg = 1201,
  kNameG = 1202,
  kNameX = 1204,
  kNameY = 1205,
  kNameTransform = 1209,
  kNameFill = 1210,
  kNameStroke = 1211,
  kNameStrokeWidth = 1212,
  kNameStrokeLinecap = 1213,
  kNameStrokeLinejoin = 1214,
  kNameStrokeMiterlimit = 1215,
  kNamePath = 1224,
  kNameD = 1225,
  kNameRound = 1226,
  kNameSquare = 1227,
  kNameBevel = 1228,
  kNameButt = 1229,
  kNameMiter = 1230,
  kNameCircle = 1231,
  kNameCx = 1232,
  kNameCy = 1233,
  kNameR = 1234,
  kNameRx = 1235,
  kNameRy = 1236,
  kNameRect = 1237,
  kNameEllipse = 1238,
  kNameLine = 1239,
  kNamePolyline = 1240,
  kNamePolygon = 1241,
  kNameX1 = 1242,
  kNameX2 = 1243,
  kNameY1 = 1244,
  kNameY2 = 1245,
  kNamePoints = 1246,
  kNameClipPath = 1247,
  kNameClipPathRef = 1248,
  kNameA = 1052,
  kNameTarget = 1079,
  kNameXlinkHref = 1206,
  kNameXmlnsXlink = 1253,
  kNameDefs = 1254,
  kNameUse = 1255,
  kNameMask = 1258,
  kNameMaskUnits = 1259,
  kNameViewBox = 1260,
  kNamePreserveAspectRatio = 1261,
};

inline constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";
inline constexpr const char* kXlinkNamespace = "http://www.w3.org/1999/xlink";

// A position in whole pixels, rounded half up; may be 0 or negative.
inline int32_t Whole(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// "%f" without trailing zeros and a trailing point: 12.5, 3, 0.
std::string FormatReal(double value);
// A real with a unit: "px" rounds half up with at least 1 (12.5 -> 13px,
// 0.4 -> 1px); other units keep the trimmed real (0.25em). No unit: the trimmed real.
std::string FormatLength(double value, const char* unit);
// "#RRGGBB", or "#RGB" when each channel's two digits are equal.
std::string ColorText(uint32_t rgb);

// All add a text attribute to the element added last (or `node` itself).
int32_t AddRealAttribute(lm::exportkit::MarkupNode& node, uint32_t id, double value, const char* unit,
                         int32_t toThisNode = 0);
int32_t AddIntAttribute(lm::exportkit::MarkupNode& node, uint32_t id, int32_t value, const char* unit,
                        int32_t toThisNode = 0);
int32_t AddKeywordAttribute(lm::exportkit::MarkupNode& node, uint32_t id, uint32_t keyword, int32_t toThisNode = 0);

// Text in `codePage` (0: the system's) as XML character data or an
// attribute value: converted to UTF-8; "<", ">", "&", '"' and "'" as XML's
// references; control characters XML does not allow are dropped.
std::string XmlText(const char* text, uint32_t codePage = 0);

}  // namespace lm::vectorweb
