// ObjectRecord: one stored drawing object of a version 3 document (86 bytes,
// native order in memory once read), its fields decoded into a copy that the
// converters work on, and the bounds rule of the two byte orders.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"

namespace lm::legacydoc {

// Stored kinds the converters name.
enum StoredKind : uint8_t {
  kStoredText = 2,
  kStoredLine = 3,
  kStoredRect = 4,
  kStoredRoundRect = 5,
  kStoredOval = 6,
  kStoredArc = 7,
  kStoredPolygon = 9,
  kStoredCurve = 10,
  kStoredEmbedded = 18,
  kStoredMetafile = 19,
  kStoredPlugin = 52,
  kStoredPaint = 55,
  kStoredTagged = 59,
  kStoredGroup = 99,
  kStoredGuideLayer = 100,
};

enum StoredFlag : uint16_t {
  kStoredClosed = 0x0001,
  kStoredClipGroup = 0x0010,
  kStoredArrowheads = 0x0800,
  kStoredDashed = 0x1000,
  kStoredLocked = 0x8000,
};

// Bit of a line record's `param2`: its dash follows its line data.
inline constexpr int16_t kStoredLineDashed = 0x40;

// The mark of a record converted in this import.
inline constexpr int16_t kConvertedMark = 16207;

inline constexpr uint32_t kCodeMacro = FourCC("Macr");
inline constexpr uint32_t kCodeObjectLink = FourCC("OLnk");
inline constexpr uint32_t kCodeHatch = FourCC("HATC");
inline constexpr uint32_t kCodeObjectFill = FourCC("ObFl");
inline constexpr uint32_t kCodeDimension = FourCC("DIMN");
// Grids (owned by 'GrdM') and circles: their records carry two values.
inline constexpr uint32_t kCodeGrid = FourCC("grid");
inline constexpr uint32_t kGridOwner = FourCC("GrdM");
inline constexpr uint32_t kCodeCircle = FourCC("CCir");
inline constexpr uint32_t kCodeRegistrationMark = FourCC("regP");
inline constexpr uint32_t kCodeSlides = FourCC("Peep");
inline constexpr uint32_t kCodeTextStyles = FourCC("styL");

struct ObjectRecord {
  int16_t boundsWhole[4];  // stored order: Macintosh t l b r, Windows l t r b
  uint8_t kind;
  uint8_t penWidth, penHeight, penWidthFrac, penHeightFrac;
  uint8_t mode;
  uint8_t penPattern, fillPattern;
  uint16_t flags;
  uint32_t dataOffset, dataSize;
  int16_t param1, param2;
  int16_t dashNumber;
  int16_t mark;
  int16_t layerNumber;
  uint16_t fillLink, link, link2, link3;
  uint16_t colorPair;
  RGBColor16 foreColor, backColor;
  int16_t angle;
  uint16_t boundsFrac[4];
  uint32_t ownerRecord;
  uint32_t code;  // as a four-character code, whatever the byte order
};

// From the 86 native-order bytes; `windows` tells how the code is stored.
ObjectRecord DecodeObjectRecord(const uint8_t* bytes, bool windows);
// The Windows form of the record, every field written.
void EncodeObjectRecord(const ObjectRecord& record, uint8_t* bytes);

// The host rectangle of stored bounds (or of a line's end points).
FixedRect StoredRect(const int16_t whole[4], const uint16_t frac[4], bool windows);
inline FixedRect BoundsOf(const ObjectRecord& r, bool windows) {
  return StoredRect(r.boundsWhole, r.boundsFrac, windows);
}

}  // namespace lm::legacydoc
