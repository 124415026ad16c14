// The five basic shapes of the Classic Arrows dialog, their halves and
// polygons, recorded as a picture and made into an arrowhead record.
#pragma once

#include <cstdint>

#include "sdk/fixed.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"

namespace lm::linecaps {

// A whole turn, as a pie's angles count it.
inline constexpr double kTwoPi = 6.2831853071718;

enum ClassicType : int32_t { kPie = 1, kTriangle = 2, kBarbed = 3, kCircle = 4, kLine = 5 };
enum ClassicPart : int32_t { kFull = 1, kTopHalf = 2, kBottomHalf = 3 };

struct ClassicShape {
  int32_t classicType = kPie;
  int32_t witness = 0;
  int32_t hollow = 0;
  int32_t part = kFull;
  double pieStart = 5.497787143775325;  // 7π/4, mathematical radians
  double pieSweep = 1.57079632679295;   // π/2
  FixedRect box{0, 0, IntToFixed(40), IntToFixed(40)};
  Fixed notch = IntToFixed(20);  // the barbed arrow's notch along the path
  int32_t pointCount = 0;
  FixedPoint polygonPoints[6]{};
  FixedPoint witnessLine[2]{{0, IntToFixed(20)}, {IntToFixed(40), IntToFixed(20)}};
};

// The dialog's state: the shapes as the dialog opens, in its order
// triangle, pie, barbed arrow, circle, line; the preview's scale and the
// pointer over it.
struct ClassicShapes {
  ClassicShape shapes[5];
  int32_t current = 1;  // the pie
  Fixed previewScale = kFixedOne;
  int32_t handleKind = 0;  // the handle under the pointer (ClassicHandle), 0 none
  Point16 lastPointer{};   // dialog coordinates
  ClassicShape& Current() { return shapes[current]; }
  const ClassicShape& Current() const { return shapes[current]; }
};
ClassicShapes MakeClassicShapes();

// Changes the part; a pie's angles follow, a polygon is rebuilt.
void SetClassicPart(ClassicShape& shape, int32_t part);
// The polygon of a triangle or barbed arrow for its part and box.
void BuildClassicPolygon(ClassicShape& shape);

// Draws the shape through the current port (filled unless hollow).
void DrawClassicShape(const ClassicShape& shape);
// The shape recorded as a picture of the caller's, flipped left to right
// (and, for the start well, top to bottom); null when nothing was recorded.
MemBlock CaptureClassicShape(const ClassicShape& shape, bool startWell);
// A new record of the picture for the well, placed on the path's end; null
// when it cannot be made.
MemBlock ClassicShapeToArrowhead(const ClassicShape& shape, MemBlock picture, bool startWell);

}  // namespace lm::linecaps
