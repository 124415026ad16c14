// Arrowheads of lines, arcs, polygons and polylines. The file keeps an
// arrowhead as a small parameter record (style, opening, length, growth with
// the pen, an optional bar at the tip); the host takes a picture of it. The
// arrowhead is drawn once, in a frame whose tip points along +h, into a host
// drawing capture, and the picture is handed to the object's stroke.
#pragma once

#include <cstdint>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;

enum ArrowheadFlag : uint16_t {
  kArrowStyleMask = 0x7F,  // 1 wedge, 2 triangle, 3 notched
  kArrowBar = 0x100,
  kArrowOutline = 0x200,
  kArrowHalfA = 0x400,
  kArrowHalfB = 0x800,
  kArrowDot = 0x1000,
};
// Bits of the ends field.
enum ArrowheadEnds : uint16_t { kArrowAtEnd = 0x1, kArrowAtStart = 0x2, kArrowModeOne = 0x8 };

inline constexpr uint32_t kStoredArrowheadSize = 30;
inline constexpr uint32_t kArrowheadTableEntrySize = 34;

struct ArrowheadParams {
  uint16_t flags = 1;
  int16_t angle = 20;   // whole degrees
  int16_t length = 12;  // points at pen width 1
  int16_t growth = 3;   // points per point of pen width above 1
  Fixed notch = 2 << 16;
  int16_t barAngle = 90;
  Fixed barLength = 1 << 16;
  Fixed barSplit = 2 << 16;
  uint16_t reserved16 = 0;
  uint8_t reserved8a = 0, reserved8b = 12;
  uint32_t reserved32 = 0;
  uint16_t ends = 0;
};

// `bytes` bytes (at most 30) of a stored arrowhead in native order; the rest keep their defaults.
ArrowheadParams DecodeArrowhead(const uint8_t* stored, uint32_t bytes);
// The 30 stored bytes (Windows order).
void EncodeArrowhead(const ArrowheadParams& params, uint8_t out[kStoredArrowheadSize]);

// The arrowhead's length at pen width `pen` (16.16).
Fixed ArrowheadLength(const ArrowheadParams& params, Fixed pen);
// The larger of the record's pen sizes (16.16).
Fixed RecordPenWidth(const ObjectRecord& record);

// The arrowhead of record `record` by its kind: a line's or an arc's from
// its data (`data`, `bytes`), a polygon's or polyline's from the file's
// arrowhead table; false when it has none.
bool FindArrowhead(DocumentReader& reader, const ObjectRecord& record, const uint8_t* data, uint32_t bytes,
                   ArrowheadParams* params);

// Draws the arrowhead through the current port with the record's pen; its
// length (styles 2 and 3 measure their own).
Fixed DrawArrowhead(const ArrowheadParams& params, const ObjectRecord& record);
// The host's arrowhead block (header and picture) of the arrowhead drawn
// with the record's pen, or null. The caller frees it.
MemBlock MakeArrowheadPicture(const ArrowheadParams& params, const ObjectRecord& record);

// The stored arrowhead whose picture, drawn with the record's pen, is the
// host arrowhead block `block` of `size` bytes: one of the styles at the
// standard opening and length, with or without bar, outline or half head;
// the standard arrowhead when none draws the same picture.
ArrowheadParams RecogniseArrowhead(const void* block, uint32_t size, const ObjectRecord& record);

// The attributes of the record's arrowheads: both ends off when it has
// none. When an end is on, `start` and `end` are one block the caller frees.
ArrowheadAttributes ConvertArrowheads(DocumentReader& reader, const ObjectRecord& record, const uint8_t* data,
                                      uint32_t bytes);

}  // namespace lm::legacydoc
