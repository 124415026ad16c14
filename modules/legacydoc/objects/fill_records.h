// Gradient and hatch fills. A stored object names its fill through its fill
// link: one 'ObFl' record (126 bytes of gradient data) or the first of a
// chain of 'HATC' records (one hatch each). They become the host's gradient
// ink ('ObFl') and hatch ink ('htch'), and are written back from them.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/object_record.h"
#include "sdk/color_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;

inline constexpr uint32_t kGradientDataSize = 126;
inline constexpr uint32_t kHatchDataSize = 78;
inline constexpr uint32_t kHatchEntrySize = 104;
// Host hatch ink data: a head of {28, count, 1, background colour} or of
// {0, count}, then the entries.
inline constexpr uint32_t kHatchHeadWithBack = 36;
inline constexpr uint32_t kHatchHeadPlain = 8;

// A hatch as the host keeps it: angle in degrees, spacing and offset in points.
struct HatchLines {
  Fixed angle;
  Fixed spacing;
  Fixed offset;
};
// A hatch as the file keeps it: the line direction and spacing, and the offset.
struct HatchVector {
  Fixed vx, vy, ox, oy;
};
// Host hatch ink data read: the background it carries, if any, and the
// whole entries it holds (at most as many as its count says).
struct HatchInkEntry {
  Fixed width;
  HatchLines lines;
  int32_t dashCount;  // 0..14
  Fixed dashes[14];
  ColorRecord color;
};
struct HatchInk {
  bool hasBackground = false;
  ColorRecord background{};
  std::vector<HatchInkEntry> entries;
};
HatchInk DecodeHatchInk(const uint8_t* data, uint32_t size);

// `angleModeSet` is the document's angle mode (how its fills measure angles).
HatchLines ReadHatchVector(const HatchVector& stored, bool angleModeSet);
HatchVector WriteHatchVector(const HatchLines& lines, bool angleModeSet);

// The host gradient ink data of 126 bytes of stored gradient data.
std::vector<uint8_t> GradientInkOfStored(const uint8_t* data, bool windows);
// The stored gradient data (Windows order) of host gradient ink data filling
// an object of stored whole bounds `bounds` (left, top, right, bottom);
// false when the ink data is not a gradient.
bool StoredGradientOfInk(const void* ink, uint32_t size, const int16_t bounds[4], uint8_t out[kGradientDataSize]);

// The fill of `owner` from the record its fill link names, set on `object`;
// 0, or the host's failure. Damaged records set the unrecognised-data warning.
int32_t ApplyLinkedFill(DocumentReader& reader, const ObjectRecord& owner, ObjectRef object);

}  // namespace lm::legacydoc
