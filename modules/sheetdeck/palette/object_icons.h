// The picture of an object row: a miniature shape chosen by the object's
// kind (or its plug-in type), laid out in a small box of 16.16 points, or
// the request for a stock picture, or nothing. Owners of plug-in types this
// module does not know are asked for their own picture.
#pragma once

#include <cstdint>

#include "palette/layout_row.h"
#include "sdk/geometry.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

// The box the row refresh lays icons out in: 14 by 14 points.
inline constexpr FixedRect kRowIconBox{0, 0, 14 << 16, 14 << 16};

// Every byte of `out` is written; a failure only gives mode 0.
void DescribeObjectIcon(ObjectRef object, ObjectIconDescription* out, FixedRect box);
// Moves `r` (keeping its size) so that its centre is the box's; false for a null `r`.
bool CenterRectInBox(FixedRect* r, FixedRect box);

// The shape layouts of mode 1.
struct IconPointList {
  uint32_t zero;
  uint32_t count;
  FixedPoint points[31];
};
static_assert(sizeof(IconPointList) <= 256);
struct IconCube {
  uint32_t zero;
  uint32_t cornerCount;  // 8
  FixedPoint corners[8];
  uint32_t pad[2];
  uint32_t zero2;
  uint32_t outlineCount;  // 7
  FixedPoint outline[7];
};
static_assert(sizeof(IconCube) <= 256);

}  // namespace lm::sheetdeck
