// The dimensioning module's stored records: the 420-byte data of a dimension
// object, the format and standard copies it carries, their swap template,
// and the request other modules send after they store such a record.
//
// The records are stored in the byte order of the machine that wrote them,
// byte for byte as they lie in memory; a reader of the other order turns them
// with kDimensionSwapTemplate (SwapRecordByTemplate). The old-version
// document module writes DimensionRecords too, which is why they live here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/message_record.h"
#include "sdk/procs/byte_order_types.h"

namespace lm {

// Owner code of dimension objects, the module's tool code.
inline constexpr uint32_t kDimensionOwner = FourCC("DIMN");

// Sent to the dimension owner after a DimensionRecord was stored in a new
// object: the data is a DimensionRebuildRequest; one code under both names.
inline constexpr uint32_t TM_DIMENSION_REBUILD = 0x0B00001F;
struct DimensionRebuildRequest;
template <>
struct MessageRecord<TM_DIMENSION_REBUILD> {
  using type = DimensionRebuildRequest;
};
template <>
struct MessageDoor<TM_DIMENSION_REBUILD> : EventDoor {};
inline constexpr uint32_t TM_REBUILD_DIMENSION = TM_DIMENSION_REBUILD;

struct DimensionRebuildRequest {
  int32_t object;
  int32_t result;  // written back by the owner
};

// DimFormat::toleranceKind: how the tolerance follows the value.
enum DimToleranceKind : uint16_t {
  kToleranceNone = 1,
  kToleranceOne = 2,    // one plus-or-minus value
  kToleranceTwo = 3,    // an upper and a lower deviation
  kToleranceLimit = 4,  // the two limits instead of the value
};

// How the measured value is written. 16-bit choice fields hold 1-based menu
// positions. Several fields are known under a second name where the settings
// dialogs read them.
struct DimFormat {
  uint16_t arrowsInside;  // +0
  uint16_t centerText;    // +2
  uint16_t frameText;     // +4
  union {                 // +6: 1 none, 2 left, 3 right, 4 automatic
    uint16_t leadingCharacter;
    uint16_t leaderSide;
  };
  union {  // +8: 1 none, 2 leading, 3 trailing
    uint16_t rdSymbols;
    uint16_t symbolPlacement;
  };
  uint16_t textDisplay;  // +10: 1 horizontal, 2 horz/90, 3 aligned, 4 above, 5 below
  uint16_t spare;        // +12
  uint16_t precision;    // +14: 1 "x" .. 5 "x.xxxx", 6 fractions
  union {                // +16: 1 none, 2 one, 3 two, 4 limit
    uint16_t toleranceMode;
    uint16_t toleranceKind;
  };
  uint16_t pad18;
  union {  // +20
    Fixed toleranceUpper;
    Fixed tolerancePlus;
  };
  union {  // +24
    Fixed toleranceLower;
    Fixed toleranceMinus;
  };
  union {  // +28: 1 inch, 2 pixel, 3 centimetre, 4 pica (angular: the angle notation)
    uint16_t units;
    uint16_t customUnit;
  };
  union {  // +30: length-prefixed
    uint8_t unitSuffix[22];
    uint8_t customSymbol[22];
  };
  union {  // +52: worked out before each use
    Fixed unitFactor;
    Fixed measureFactor;
  };
  union {  // +56: document points per displayed unit, worked out before each use
    Fixed unitScale;
    Fixed pointsPerUnit;
  };
  union {  // +60
    uint16_t customUnits;
    uint16_t customUnitsOn;
  };
  uint16_t pad62;
  union {  // +64
    Fixed customScaleFrom;
    Fixed scaleFrom;
  };
  union {  // +68
    Fixed customScaleTo;
    Fixed scaleTo;
  };
};
static_assert(sizeof(DimFormat) == 72);
static_assert(offsetof(DimFormat, toleranceUpper) == 20 && offsetof(DimFormat, units) == 28);
static_assert(offsetof(DimFormat, unitSuffix) == 30 && offsetof(DimFormat, unitFactor) == 52);
static_assert(offsetof(DimFormat, customUnits) == 60 && offsetof(DimFormat, customScaleTo) == 68);

// A drafting standard: lengths in the standard's own `units` where stored.
struct DimStandard {
  Fixed toleranceSpaceScale;  // +0: percent of the line height
  Fixed toleranceSizeScale;   // +4: percent of the text size
  Fixed witnessExtension;     // +8
  Fixed witnessGap;           // +12
  Fixed textGap;              // +16
  Fixed leadCharacterLength;  // +20
  Fixed outsideLineLength;    // +24
  Fixed centerGap;            // +28
  Fixed centerExtension;      // +32
  Fixed centerLength;         // +36
  Fixed spare1;               // +40
  Fixed spare2;               // +44
  uint16_t units;             // +48: 1 inch, 3 centimetre
  char name[20];              // +50: NUL-terminated
  uint16_t pad70;
};
static_assert(sizeof(DimStandard) == 72);
static_assert(offsetof(DimStandard, units) == 48 && offsetof(DimStandard, name) == 50);

// The 32 bytes carried for action recording and older document versions.
struct DimTextSpec {
  int16_t specWord0;  // +156 in the record
  int16_t specWord1;
  int16_t specWord2;
  int16_t specWord3;
  Fixed specFixed0;  // +164
  int16_t specWord4;
  int16_t pad170;
  Fixed specFixed1;  // +172
  Fixed specFixed2;  // +176
  int16_t specFontNumber;
  uint8_t specByte0;
  uint8_t specByte1;
  int32_t specLong;  // +184
};
static_assert(sizeof(DimTextSpec) == 32);

inline constexpr uint32_t kDimensionRecordSize = 420;
inline constexpr int32_t kDimensionPointSlots = 18;

// The data of a dimension object. `points` are 2.30 fractions of the
// object's frame (v of its height from the top, h of its width from the
// left). The linear kinds keep the label justification in points[12].v and
// the tool number in points[12].h (offsets 100 and 104).
struct DimensionRecord {
  int16_t kind;  // +0: the tool that drew it, 1..17
  int16_t reserved0;
  struct FractPoint {
    Fract v;
    Fract h;
  } points[kDimensionPointSlots];  // +4
  int16_t fontNumber;              // +148
  int16_t fontStyle;               // +150
  int16_t fontSize;                // +152
  int16_t reserved1;               // +154
  DimTextSpec textSpec;            // +156
  DimFormat format;                // +188
  DimStandard standard;            // +260
  uint8_t fontName[64];            // +332: length-prefixed
  int32_t linkedObject1;           // +396
  int32_t linkedObject2;           // +400
  FixedRect frame;                 // +404
};
static_assert(sizeof(DimensionRecord) == kDimensionRecordSize);
static_assert(offsetof(DimensionRecord, points) == 4 && offsetof(DimensionRecord, fontNumber) == 148);
static_assert(offsetof(DimensionRecord, textSpec) == 156 && offsetof(DimensionRecord, format) == 188);
static_assert(offsetof(DimensionRecord, standard) == 260 && offsetof(DimensionRecord, fontName) == 332);
static_assert(offsetof(DimensionRecord, linkedObject1) == 396 && offsetof(DimensionRecord, frame) == 404);

// Field by field, in record order; ends with {127, 0, 0}.
inline constexpr SwapTemplateEntry kDimensionSwapTemplate[] = {
    {9, 1, 0},  {9, 1, 0}, {7, 36, 0},  {9, 3, 0},  {9, 1, 0},   {9, 4, 0}, {7, 1, 0}, {9, 1, 0},
    {9, 1, 0},  {7, 2, 0}, {9, 1, 0},   {12, 1, 0}, {12, 1, 0},  {2, 1, 0}, {9, 9, 0}, {9, 1, 0},
    {7, 2, 0},  {9, 1, 0}, {12, 20, 0}, {9, 1, 0},  {7, 2, 0},   {9, 1, 0}, {9, 1, 0}, {7, 2, 0},
    {7, 12, 0}, {9, 1, 0}, {12, 20, 0}, {9, 1, 0},  {12, 64, 0}, {2, 2, 0}, {7, 4, 0}, {127, 0, 0},
};
static_assert(sizeof kDimensionSwapTemplate / sizeof kDimensionSwapTemplate[0] == 32);

// The dimension tools by number and the families their formats belong to.
enum DimensionTool : int16_t {
  kDimHorizontal = 1,
  kDimHorizontalChain = 2,
  kDimHorizontalDatum = 3,
  kDimVertical = 4,
  kDimVerticalChain = 5,
  kDimVerticalDatum = 6,
  kDimOblique = 7,
  kDimObliqueChain = 8,
  kDimObliqueDatum = 9,
  kDimPerpendicular = 10,
  kDimObjectSide = 11,
  kDimAngular = 12,
  kDimRadial = 13,
  kDimDiameter = 14,
  kDimCenter = 15,
  kDimArea = 16,
  kDimPerimeter = 17,
};

}  // namespace lm
