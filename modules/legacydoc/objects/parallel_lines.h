// Parallel-line records ('Paln'): a path or a single line drawn as a bundle
// of parallel strokes. The path becomes a polygon or a line, its record's
// fill its pen; the bundle becomes the host's 'plin' stroke data.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;

inline constexpr uint32_t kCodeParallelLines = FourCC("Paln");
inline constexpr uint32_t kParallelStrokeHeaderSize = 60;
inline constexpr uint32_t kParallelStrokeEntrySize = 164;

// The path of the stored data in `box` (whole points): kind 9 with its
// points (a closed path repeats its first) or kind 3 with its two ends.
struct ParallelLinePath {
  uint8_t kind = 0;
  bool closed = false;
  bool smooth = false;  // the host's 0x40 flag
  std::vector<FixedPoint> points;
};
// False when the data does not hold what its counts say.
bool ReadParallelLinePath(const uint8_t* data, uint32_t size, bool windows, const FixedRect& box,
                          ParallelLinePath* out);

// The spacing of each line from its neighbour (16.16), from the stored
// offsets, side flags and common spacing.
std::vector<Fixed> ParallelLineSpacings(const uint8_t* data, uint32_t size, bool windows);

// Converts record `number` into *made (0, or a failure that ends the
// import; a record that cannot be read is dropped with the warning).
int32_t ConvertParallelLines(DocumentReader& reader, int32_t number, const ObjectRecord& record, ObjectRef* made);

}  // namespace lm::legacydoc
