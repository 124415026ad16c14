// The geometry preview's arithmetic: where a gradient's centre, end point
// and box lie in a preview of W x H pixels and back, the gradient's angle,
// and what a press, a drag step and a double click do to the geometry.
// Drawing is the panel's.
#pragma once

#include <cstdint>

#include "sdk/gradient_records.h"

namespace lm::gradient {

struct PreviewSize {
  int32_t width, height;
};
struct PreviewPoint {
  int32_t v, h;
};
struct PreviewBox {
  int32_t top, left, bottom, right;
};

// Degrees (16.16) clockwise from up, 0 <= a < 360, of radial, spiral and
// directional gradients (a directional one measured from the box centre, or
// from its start point when it carries the editor's points); 0 for others.
Fixed GetGradientAngle(const GradientInk& ink);
// Turns the end point to the angle: a directional gradient's end lies half
// the box from its centre, a radial or spiral one keeps its radius.
void SetGradientAngle(GradientInk& ink, Fixed degrees);

// A directional gradient's start is always the box centre: it is put
// there first.
PreviewPoint GradientCentreToPreview(GradientInk& ink, PreviewSize size);
PreviewPoint GradientEndToPreview(const GradientInk& ink, PreviewSize size);
void SetGradientCentreFromPreview(GradientInk& ink, PreviewSize size, PreviewPoint p);
void SetGradientEndFromPreview(GradientInk& ink, PreviewSize size, PreviewPoint p);
PreviewBox GradientBoxToPreview(const GradientInk& ink, PreviewBox frame);
void SetGradientBoxFromPreview(GradientInk& ink, PreviewBox frame, PreviewBox box);

// Where the preview shows the gradient: the centre and end handles of
// radial, spiral and directional gradients (the end at the distance the
// press finds it), or the box of the others.
struct ShownGeometry {
  bool handles = false, boxed = false;
  PreviewPoint centre{}, end{};
  PreviewBox box{};
};
ShownGeometry ShownPreviewGeometry(GradientInk& ink, PreviewSize size);

// A directional gradient whose start lies off the box centre, as the
// palette shows it for an object of that box: its start at the centre and
// its end one box away in the direction it runs across the object (so a
// wide object's diagonal stays the diagonal it shows). False, and nothing
// changed, for other gradients and an empty box.
bool FitDirectionalToBox(GradientInkHeader& header, const FixedRect& box);

// Alt held: p about c snapped to the nearest of the eight directions.
PreviewPoint SnapToEightDirections(PreviewPoint c, PreviewPoint p);

// What a press at p starts.
enum class PreviewDrag { None, Centre, End, Direction, MoveBox, ResizeBox, NewBox };
PreviewDrag PressOnPreview(GradientInk& ink, PreviewSize size, PreviewPoint p);

// One step of a drag of the centre, the end handle or the direction to p.
// A radial centre drag moves the end point with it by `offset`, the end
// point's distance from the start (fractions) when the drag began.
void DragCentreTo(GradientInk& ink, PreviewSize size, PreviewPoint p, FixedPoint offset, bool alt);
void DragEndTo(GradientInk& ink, PreviewSize size, PreviewPoint p, bool alt);

// One step of a box drag (a move, a resize from the bottom-right corner or a
// new box) that began with a press at `from` on `pressed`, the box then
// shown, to p; Alt makes a resized or new box square, the shorter side
// taking the longer one's length.
void DragBoxTo(GradientInk& ink, PreviewSize size, PreviewDrag drag, PreviewPoint from, PreviewBox pressed,
               PreviewPoint p, bool alt);

// A double click at p: a radial centre goes to the middle keeping its
// angle, elsewhere the end is set at a fixed distance towards p; a
// directional end goes half the preview from the centre towards p; a box
// is centred keeping its size.
void ResetGeometryAt(GradientInk& ink, PreviewSize size, PreviewPoint p);

}  // namespace lm::gradient
