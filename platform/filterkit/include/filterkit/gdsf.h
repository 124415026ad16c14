// GDSF records, the graphics stream a filter sends: a 16-byte header and a
// payload, little-endian. Record codes follow the element numbering of the
// Computer Graphics Metafile (the element class in bits 8 to 15, the element
// id in bits 0 to 7) with the kit's own codes beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sdk/byte_order.h"

namespace filterkit {

// +0 the record code, +4 the payload's length in bytes, +8 and +12 two words
// that readers skip (written as 0), then the payload.
struct GdsfRecordHeader {
  int32_t code;
  int32_t length;
  uint32_t reserved[2];
};
static_assert(sizeof(GdsfRecordHeader) == 16);
inline constexpr size_t kGdsfHeaderSize = 16;

inline GdsfRecordHeader ReadGdsfHeader(const uint8_t* record) {
  return {int32_t(lm::LoadLE32(record)),
          int32_t(lm::LoadLE32(record + 4)),
          {lm::LoadLE32(record + 8), lm::LoadLE32(record + 12)}};
}
inline void WriteGdsfHeader(uint8_t* record, int32_t code, int32_t length) {
  lm::StoreLE32(record, uint32_t(code));
  lm::StoreLE32(record + 4, uint32_t(length));
  lm::StoreLE32(record + 8, 0);
  lm::StoreLE32(record + 12, 0);
}
// The element class of a code, the group its handler is looked up in.
inline int32_t GdsfGroup(int32_t code) { return (code >> 8) & 0xff; }

// A point in a payload: x and y as doubles, then 8 bytes that readers skip.
struct GdsfPoint {
  double x;
  double y;
  uint8_t reserved[8];
};
static_assert(sizeof(GdsfPoint) == 24);

inline void WriteGdsfPoint(uint8_t* out, double x, double y) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  lm::StoreLE64(out, bits);
  std::memcpy(&bits, &y, sizeof bits);
  lm::StoreLE64(out + 8, bits);
  lm::StoreLE64(out + 16, 0);
}
inline GdsfPoint ReadGdsfPoint(const uint8_t* in) {
  GdsfPoint point{};
  const uint64_t x = lm::LoadLE64(in), y = lm::LoadLE64(in + 8);
  std::memcpy(&point.x, &x, sizeof x);
  std::memcpy(&point.y, &y, sizeof y);
  return point;
}

// A colour in a payload, 24 bytes: +0 the colour type, +4 16 bytes that
// readers skip, +20 the components (red, green, blue; cyan, magenta,
// yellow, black; or the grey level alone).
inline constexpr size_t kGdsfColourSize = 24;
inline constexpr int32_t kColourRgb = 1;
inline constexpr int32_t kColourCmyk = 2;
inline constexpr int32_t kColourGrey = 16;
inline void WriteGdsfColour(uint8_t* out, int32_t type, uint8_t c0, uint8_t c1 = 0, uint8_t c2 = 0, uint8_t c3 = 0) {
  std::memset(out, 0, kGdsfColourSize);
  lm::StoreLE32(out, uint32_t(type));
  out[20] = c0;
  out[21] = c1;
  out[22] = c2;
  out[23] = c3;
}

// The codes the kit's own filters write.
inline constexpr int32_t kBeginMetafile = 0x01;
inline constexpr int32_t kEndMetafile = 0x02;
inline constexpr int32_t kBeginPicture = 0x03;  // +0 the picture number, +4 the name, NUL-terminated
inline constexpr int32_t kBeginPictureBody = 0x04;
inline constexpr int32_t kEndPicture = 0x05;
inline constexpr int32_t kVdcExtent = 0x206;                        // two points
inline constexpr int32_t kDeviceViewportSpecificationMode = 0x209;  // +0 i16 unit kind (1 metric), +8 mm per unit
inline constexpr int32_t kCellArray = 0x409;
inline constexpr int32_t kGeneralizedDrawingPrimitive = 0x40a;
inline constexpr int32_t kColourTable = 0x522;  // +0 u32 first index, +4 red, green, blue byte triples
inline constexpr int32_t kBeginFigure = 0x08;
inline constexpr int32_t kEndFigure = 0x09;
// +8 two points: the rectangle the group's objects lie in. The objects
// drawn up to kEndGroup become one group, which takes the opacity current
// at its end.
inline constexpr int32_t kBeginGroup = 0xfc;
inline constexpr int32_t kEndGroup = 0xfb;
inline constexpr int32_t kBeginProtectionRegion = 0x0d;  // +0 the region's id
inline constexpr int32_t kEndProtectionRegion = 0x0e;
inline constexpr int32_t kNewRegion = 0x30a;
inline constexpr int32_t kProtectionRegionIndicator = 0x311;  // +0 the region's id, +4 the indicator byte
inline constexpr int32_t kMitreLimit = 0x313;                 // +0 double
inline constexpr int32_t kPolyline = 0x401;                   // points
inline constexpr int32_t kText = 0x404;             // +0 anchor, +24 i16 final flag, +28 i32 byte count, +32 the bytes
inline constexpr int32_t kPolygon = 0x407;          // points
inline constexpr int32_t kPolygonSet = 0x408;       // points, each with its i16 edge flag at +16
inline constexpr int32_t kLineType = 0x502;         // +0 i32
inline constexpr int32_t kLineWidth = 0x503;        // +0 double
inline constexpr int32_t kLineColour = 0x504;       // +0 colour
inline constexpr int32_t kTextColour = 0x50e;       // +0 colour
inline constexpr int32_t kCharacterHeight = 0x50f;  // +0 double
inline constexpr int32_t kCharacterOrientation = 0x510;  // +0 up vector, +16 base vector (doubles)
inline constexpr int32_t kInteriorStyle = 0x516;         // +0 i16
inline constexpr int32_t kFillColour = 0x517;            // +0 colour
inline constexpr int32_t kEdgeVisibility = 0x51e;        // +0 i16
inline constexpr int32_t kLineCap = 0x525;               // +0 i16
inline constexpr int32_t kLineJoin = 0x526;              // +0 i16
inline constexpr int32_t kTextFontName = 0x5fd;          // +0 i32 length, +4 the name's bytes
inline constexpr int32_t kTextSizeKind = 0x5fa;          // +0 i16; kTextSizeInPoints: the height is the font's size
inline constexpr int16_t kTextSizeInPoints = 3;
// +0 double: what each character's advance gains, in character heights.
inline constexpr int32_t kCharacterSpacing = 0x50d;
// +0 i16: the opacity (0 clear to 255 opaque) of every object drawn after it
// until the next one; a picture starts opaque.
inline constexpr int32_t kOpacity = 0x5f7;
// +0 i32 columns, +4 i32 rows, +8 a byte a cell, rows in the order of the
// cells (0 clear to 255 opaque): the transparency of the next image alone,
// which has as many columns and rows.
inline constexpr int32_t kImageTransparency = 0x5f8;
// +0 i16: how the images drawn after it meet what lies below them (a paint
// object's blend mode, 1 Normal) until the next one; a picture starts Normal.
inline constexpr int32_t kBlendMode = 0x5f9;
// +0 i16: 1 when the areas filled after it until the next one are filled by
// the even-odd rule (a point is inside where a ray from it crosses the
// outline an odd number of times), 0 for the nonzero winding rule; a
// picture starts nonzero.
inline constexpr int32_t kFillRule = 0x5f6;
// GENERALIZED DRAWING PRIMITIVE: +0 the identifier, +4 u32 point count n, the
// points, 4 bytes, then the primitive's trailer.
inline constexpr int32_t kGdpBezierPath = -1;  // trailer: i32 path kind 3 (cubic segments sharing end points)
inline constexpr int32_t kGdpBeginImage = -5;
inline constexpr int32_t kGdpEndImage = -6;

// CELL ARRAY payload: corners P (first cell), Q (last cell) and R (end of the
// first row) at +0, +24, +48; i32 columns +72, rows +76, depth +80; two bytes
// that readers skip; the cells from +86, each row padded to 32 bits. The
// kit's filters always send the cells inside the record (depth > 0).
inline constexpr size_t kCellArrayCellsOffset = 86;
// Bytes of one row of `columns` cells of `depth` bits, padded to 32 bits.
inline size_t CellRowBytes(uint32_t columns, uint32_t depth) {
  return size_t((uint64_t(columns) * depth + 31) / 32 * 4);
}

// The names of the record codes the kit knows: the elements and kit codes
// that reach a reader's record maps. Defined in the kit library.
struct RecordCodeName {
  int32_t code;
  const char* name;  // BEGIN_PICTURE; kit codes without a name of their own are KIT_xxx
};
std::span<const RecordCodeName> RecordCodeNames();
// The name of a code ("BEGIN_PICTURE", "KIT_0FF"); empty when the kit does not know it.
std::string RecordCodeToName(int32_t code);
std::optional<int32_t> RecordCodeFromName(std::string_view name);

}  // namespace filterkit
