// Paths drawn during a Flash export become SWF shapes: cubic segments are
// replaced by quadratic ones within a fixed tolerance, coordinates are
// rounded to whole twips, and each painted path is one DefineShape placed at
// the next free depth.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/records.h"

namespace lm::swf {
class SwfDefineShapeBase;
class SwfMovie;
class SwfPlaceObject2;
}  // namespace lm::swf

namespace lm::flash {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

struct TwipPoint {
  int32_t x = 0, y = 0;
  bool operator==(const TwipPoint& o) const { return x == o.x && y == o.y; }
};

// Half away from zero.
int32_t RoundTwips(double points);
TwipPoint ToTwips(const Point& p);

// What a curve subpath becomes.
struct Segment {
  enum Kind { kNone = 0, kLine = 1, kCubic = 2, kQuadratic = 3 };
  Kind kind = kNone;
  Point p1, p2, p3;  // line: p1 end; cubic: controls and end; quadratic: control, end
  Point End() const { return kind == kCubic ? p3 : kind == kQuadratic ? p2 : p1; }
};

// Straight edges from `from` to `to` added to `shape`, cut into pieces that
// an edge record holds.
void AddStraightEdges(lm::swf::SwfDefineShapeBase& shape, const TwipPoint& from, const TwipPoint& to);

// Start at `start`, then the cubic's segments as lines and quadratics.
std::vector<Segment> ApproximateCubic(const Point& start, const Point& c1, const Point& c2, const Point& end);

struct SubPath {
  // A line subpath: its first point, then one per LineTo. A curve subpath: its
  // first point, then three per CurveTo.
  std::vector<Point> points;
};

// The export state the shapes share: depths, the stage and the format mode.
struct ShapeContext {
  uint16_t nextDepth = 1;
  int32_t pageWidthTwips = 0;
  int32_t pageHeightTwips = 0;
  bool playerMode = true;
  // Shapes dropped because no depth or character id was left for them.
  uint32_t shapesLeftOut = 0;
};

// Character ids and depths a run may use before objects are left out; the
// rest of the 16-bit numbers is room for the shapes of the last objects.
inline constexpr uint32_t kObjectLimit = 60001;

// The collector's pen: only the width reaches the movie (SWF line styles
// of this shape tag have no caps or joins).
struct PenRecord {
  int32_t width = 1;  // whole points
  int32_t cap = 1;    // 0, 1 or 2
  int32_t join = 1;   // 0, 1 or 2
};

// The pen of a drawing's line: its width truncated to whole points, and
// cap and join codes 0, 1 or 2, any other becoming 1. A line narrower than
// a point but not a hairline (0.01 point or more) keeps a width of 1 point:
// truncated to 0 it would be drawn as the thinnest line there is.
PenRecord LineStyleOf(double width, int32_t cap, int32_t join);

class PathCollector {
 public:
  enum Paint { kPaintNone = 0, kPaintStroke = 1, kPaintFill = 2, kPaintFillStroke = 3 };

  void MoveTo(const Point& p);
  void LineTo(const Point& p);
  void CurveTo(const Point& c1, const Point& c2, const Point& end);
  void SetFillColour(uint32_t rgb) { fillColour_ = rgb; }
  void SetLineColour(uint32_t rgb) { lineColour_ = rgb; }
  // Whole points (0 draws the thinnest line) and the cap and join codes.
  void SetPen(const PenRecord& pen) { pen_ = pen; }
  const PenRecord& pen() const { return pen_; }
  void SetPaint(Paint paint) { paint_ = paint; }
  void SetFillElsewhere(bool on) { fillElsewhere_ = on; }
  bool Empty() const { return subpaths_.empty(); }

  // Adds the shape and its placement to `target` and answers the placement;
  // null when the path was dropped. Clipping paths become solid black fills
  // without a line. Always leaves the collector empty.
  lm::swf::SwfPlaceObject2* EmitShape(lm::swf::SwfMovie& target, bool clip, ShapeContext& context);
  void Reset();

 private:
  bool curves_ = false;
  Paint paint_ = kPaintNone;
  uint32_t fillColour_ = 0, lineColour_ = 0;
  PenRecord pen_;
  bool fillElsewhere_ = false;
  std::vector<SubPath> subpaths_;
};

// The width and height in points of a page rectangle. The sides are
// subtracted in 64 bits: a page reaching past half the coordinate range each
// way spans more than 32 bits hold.
void PageRectSize(const FixedRect& rect, double* width, double* height);

// The factor (at most 1) that keeps a stage of `pagesAcross` pages of
// width × height points within the header's 15-bit twips fields.
double FitScaleToSwfLimit(double heightPoints, double widthPoints, int32_t pagesAcross);

}  // namespace lm::flash
