// What the image records of every importer share: the layout of the kit's
// packed primitives, the corners an image may have, and the colours of cell
// values 0 and 1.
#pragma once

#include <cstdint>

#include "color_def.h"
#include "geometry.h"

namespace lm::import {

class RecordPayload;

inline constexpr uint32_t kPointSize = 24;
inline constexpr uint32_t kPrimitivePoints = 8;
// Payload offset of a CELL ARRAY record's cells.
inline constexpr uint32_t kCellArrayData = 86;

// The point count of a kit primitive and the offset of its trailer; a
// count past the record is a damaged record.
struct PrimitiveLayout {
  uint32_t count;
  uint32_t trailer;
};
PrimitiveLayout LayoutOf(const RecordPayload& payload);

// The four corners of an image's parallelogram from P, its opposite Q and
// R at the end of its first edge, all within what a drawing can hold.
bool CornersWithinDrawing(const DPoint& p, const DPoint& q, const DPoint& r);

// The white and black of cell values 0 and 1.
CColorDef White();
CColorDef Black();

}  // namespace lm::import
