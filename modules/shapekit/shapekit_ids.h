// Codes, string ids and resource ids of the shapekit module.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm::shapekit {

inline constexpr uint32_t kShapekitOwner = FourCC("Tech");
inline constexpr int32_t kObjectKindEasyShape = 52;
inline constexpr const char* kTemplateResourceTypeName = "DTPL";

// Palette groups: the host's oval and plug-in object groups, and ours.
inline constexpr uint32_t kHostOvalGroup = FourCC("oval");
inline constexpr uint32_t kHostObjectGroup = FourCC("xobj");
inline constexpr uint32_t kEasyShapesGroup = FourCC("TEsy");

// The circle and arc tools (their types are also their bitmap ids).
inline constexpr int32_t kCircleThreePoints = 21300;
inline constexpr int32_t kCircleRadius = 21301;
inline constexpr int32_t kArcThreePoints = 21302;
inline constexpr int32_t kArcRadius = 21303;
inline constexpr int32_t kCursorCircleTools = 21311;
inline constexpr uint32_t kCircleToolCodes[4] = {FourCC("TCi3"), FourCC("TCiR"), FourCC("TAr3"), FourCC("TArR")};

inline constexpr int32_t kStrToolNameBase = 1341;      // 1341..1344 the palette names
inline constexpr int32_t kStrCreateObject = 1381;      // "create the object"
inline constexpr int32_t kStrStartProblem = 1382;      // "there is a problem in initializing ..."
inline constexpr int32_t kStrToolTitleBase = 1383;     // 1383..1386 the names TM_TOOL_GET_NAME gives
inline constexpr int32_t kStrModuleTitle = 1387;       // "Technical Drawing"
inline constexpr int32_t kStrEasyShapes = 1388;        // "Easy Shapes"
inline constexpr int32_t kStrHelp = 2302;              // the menu command's help text
inline constexpr int32_t kStrGenerateTemplate = 2303;  // "generate easy shape template"
inline constexpr int32_t kStrEditObject = 2304;        // "edit object"
inline constexpr int32_t kStrKindName = 2305;          // "Easy Shape"
inline constexpr int32_t kStrEasyShapeTool = 28401;    // "Easy shape tool"
inline constexpr int32_t kStrDamagedShape = 2306;      // the note for an outline that cannot be drawn
inline constexpr int32_t kStrTemplateSkipped = 2307;   // the note for a damaged template

inline constexpr uint32_t kMenuWriteTemplate = 1;
inline constexpr uint32_t kActionCreateShape = 26421;
inline constexpr uint32_t kKeyStamp = 25116;
inline constexpr int32_t kStampValue = 8000010;
inline constexpr uint32_t kKeyFrame = 35901;
inline constexpr uint32_t kKeyShapeType = 35902;

// The tracking loops redraw when the pointer moved 1/32 unit or more.
inline constexpr int32_t kTrackingStep = 2048;
inline constexpr int32_t kNoDrag = 2;
inline constexpr int32_t kNoCircle = 3;

}  // namespace lm::shapekit
