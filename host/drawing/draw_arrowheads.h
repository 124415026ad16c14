// Arrowheads at the ends of open paths (draw_arrowheads.cpp).
#pragma once

#include <optional>
#include <vector>

#include "host/document_model.h"
#include "host/paint_records.h"
#include "sdk/draw_port.h"

namespace lm::host {

// One end's arrowhead: its picture's shapes and where they go.
struct ArrowheadShape {
  ArrowheadPicture header{};
  std::vector<PictureShapeData> shapes;
  FixedRect bounds{};  // of the picture's points
};

struct StrokeArrowheads {
  std::optional<ArrowheadShape> start, end;
  bool any() const { return start || end; }
};

// The arrowheads of a stroke; ends whose block does not read are left out.
StrokeArrowheads ReadStrokeArrowheads(const Stroke* stroke);
// The arrowheads of two blocks that each begin with an ArrowheadPicture
// (null for none), as the drawing state's arrowhead fields hold them.
StrokeArrowheads ReadArrowheadBlocks(const void* start, const void* end);

// Shortens an open path (polygon points, or curves of four points a
// segment) by each end's arrowhead length, so that the line ends under the
// arrowhead's base rather than poking through its tip.
void TrimForArrowheads(const StrokeArrowheads& heads, std::vector<DoublePoint>& points, bool curves);

// Draws the arrowheads through the port at the ends of the path (points as
// before trimming): `start` and `end` are the end points, the angles the
// directions (radians, y down) pointing out of the path.
void DrawArrowheads(DrawPortProcs& port, const StrokeArrowheads& heads, DoublePoint start, double startAngle,
                    DoublePoint end, double endAngle);

// Draws the arrowheads at the ends of the arc of the oval `r` from
// `startAngle` by `arcAngle` (degrees, clockwise from 12 o'clock, 16.16).
void DrawArcEndArrowheads(DrawPortProcs& port, const StrokeArrowheads& heads, const FixedRect& r, Fixed startAngle,
                          Fixed arcAngle);

// The end points and outward directions of an open path.
struct PathEnds {
  DoublePoint start{}, end{};
  double startAngle = 0, endAngle = 0;
};
std::optional<PathEnds> EndsOfPath(const std::vector<DoublePoint>& points, bool curves);

}  // namespace lm::host
