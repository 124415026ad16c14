#include "flash_paths.h"

#include <algorithm>
#include <cmath>

#include "swfkit/basic_records.h"
#include "swfkit/display_tags.h"
#include "swfkit/movie.h"
#include "swfkit/shapes.h"

namespace lm::flash {

using namespace lm::swf;

namespace {

constexpr double kTwipsPerPoint = 20.0;
// Absolute, in the products of point coordinates.
constexpr double kSideTolerance = 1e-5;
// Largest distance in points between a cubic and the quadratic kept for it.
constexpr double kCurveTolerance = 0.25;
constexpr int kMaxSplitDepth = 10;

Point Lerp(const Point& a, const Point& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Point Cubic(const Point& p0, const Point& c1, const Point& c2, const Point& p3, double t) {
  const Point a = Lerp(p0, c1, t), b = Lerp(c1, c2, t), c = Lerp(c2, p3, t);
  return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

Point Quadratic(const Point& p0, const Point& q, const Point& p2, double t) {
  return Lerp(Lerp(p0, q, t), Lerp(q, p2, t), t);
}

int Side(const Point& c1, const Point& c2, const Point& p) {
  const double v = ((c1.x - c2.x) * p.y + (c2.y - c1.y) * p.x) - (c1.x * c2.y - c2.x * c1.y);
  return v > kSideTolerance ? 1 : v < -kSideTolerance ? -1 : 0;
}

void Approximate(const Point& p0, const Point& c1, const Point& c2, const Point& p3, int depth,
                 std::vector<Segment>& out) {
  if (p0 == c1 && c1 == c2 && c2 == p3) return;
  if (p0 == c1 && c2 == p3) {
    out.push_back({Segment::kLine, p3, {}, {}});
    return;
  }
  Point q;
  double split = 0.5;
  bool mustSplit = false;
  if (c1 == c2) {
    q = c1;
  } else {
    const int s0 = Side(c1, c2, p0), s3 = Side(c1, c2, p3);
    if (s0 != 0 && s3 != 0 && s0 != s3) {
      // An inflection: no single quadratic follows it.
      mustSplit = true;
    } else if (s0 == 0 && s3 == 0) {
      out.push_back({Segment::kLine, p3, {}, {}});
      return;
    } else if (p0 == c1) {
      q = c2;
    } else if (c2 == p3) {
      q = c1;
    } else {
      const double d = (p0.x - c1.x) * (c2.y - p3.y) - (p0.y - c1.y) * (c2.x - p3.x);
      if (d >= -kSideTolerance && d <= kSideTolerance) {
        q = Lerp(c1, c2, 0.5);
      } else {
        const double a = p0.x * c1.y - p0.y * c1.x, b = c2.x * p3.y - c2.y * p3.x;
        q = {((c2.x - p3.x) * a - (p0.x - c1.x) * b) / d, ((c2.y - p3.y) * a - (p0.y - c1.y) * b) / d};
      }
    }
  }
  if (!mustSplit) {
    double worst = 0;
    for (int k = 1; k < 32; ++k) {
      const double t = k / 32.0;
      const Point a = Cubic(p0, c1, c2, p3, t), b = Quadratic(p0, q, p3, t);
      const double distance = std::hypot(a.x - b.x, a.y - b.y);
      if (distance > worst) {
        worst = distance;
        split = t;
      }
    }
    if (worst < kCurveTolerance || depth > kMaxSplitDepth) {
      out.push_back({Segment::kQuadratic, q, p3, p3});
      return;
    }
  }
  const Point a = Lerp(p0, c1, split), b = Lerp(c1, c2, split), c = Lerp(c2, p3, split);
  const Point ab = Lerp(a, b, split), bc = Lerp(b, c, split), m = Lerp(ab, bc, split);
  Approximate(p0, a, ab, m, depth + 1, out);
  Approximate(m, bc, c, p3, depth + 1, out);
}

// Sum of the cross products: the sign tells the turning direction in a y-down frame.
bool IsReversedOrientation(const SubPath& path, bool curves) {
  std::vector<Point> v;
  for (size_t i = 0; i < path.points.size(); i += curves ? 3 : 1) v.push_back(path.points[i]);
  if (v.empty()) return true;
  double area = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const Point& a = v[i];
    const Point& b = v[(i + 1) % v.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area < 0;
}

SwfRgb* Rgb(uint32_t c) { return new SwfRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// An edge record's count field holds at most 17 bits per delta, sign
// included: longer edges are cut into pieces that fit.
constexpr int64_t kMaxEdgeDelta = 65535;

int64_t Magnitude(int64_t v) { return v < 0 ? -v : v; }

TwipPoint Middle(const TwipPoint& a, const TwipPoint& b) {
  return {static_cast<int32_t>(std::llround((double(a.x) + b.x) / 2)),
          static_cast<int32_t>(std::llround((double(a.y) + b.y) / 2))};
}

// A quadratic edge from `from` over `control` to `to`, halved until each
// half's deltas fit a record.
void AddCurvedEdges(SwfDefineShape& shape, const TwipPoint& from, const TwipPoint& control, const TwipPoint& to) {
  const int64_t deltas[] = {int64_t(control.x) - from.x, int64_t(control.y) - from.y, int64_t(to.x) - control.x,
                            int64_t(to.y) - control.y};
  if (std::all_of(std::begin(deltas), std::end(deltas), [](int64_t d) { return Magnitude(d) <= kMaxEdgeDelta; })) {
    shape.AddShapeRecord(new SwfCurvedEdgeRecord(static_cast<int32_t>(deltas[0]), static_cast<int32_t>(deltas[1]),
                                                 static_cast<int32_t>(deltas[2]), static_cast<int32_t>(deltas[3])));
    return;
  }
  const TwipPoint left = Middle(from, control), right = Middle(control, to), middle = Middle(left, right);
  AddCurvedEdges(shape, from, left, middle);
  AddCurvedEdges(shape, middle, right, to);
}

}  // namespace

void AddStraightEdges(SwfDefineShapeBase& shape, const TwipPoint& from, const TwipPoint& to) {
  const int64_t dx = int64_t(to.x) - from.x, dy = int64_t(to.y) - from.y;
  const int64_t longest = std::max(Magnitude(dx), Magnitude(dy));
  const int64_t pieces = (longest + kMaxEdgeDelta - 1) / kMaxEdgeDelta;
  TwipPoint at = from;
  for (int64_t i = 1; i <= pieces; ++i) {
    // Rounded from the whole edge, so the pieces end exactly at `to`.
    const TwipPoint next{static_cast<int32_t>(from.x + std::llround(double(dx) * i / pieces)),
                         static_cast<int32_t>(from.y + std::llround(double(dy) * i / pieces))};
    shape.AddShapeRecord(new SwfStraightEdgeRecord(next.x - at.x, next.y - at.y));
    at = next;
  }
}

int32_t RoundTwips(double points) {
  const double v = points * kTwipsPerPoint;
  return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

TwipPoint ToTwips(const Point& p) { return {RoundTwips(p.x), RoundTwips(p.y)}; }

std::vector<Segment> ApproximateCubic(const Point& start, const Point& c1, const Point& c2, const Point& end) {
  std::vector<Segment> out;
  Approximate(start, c1, c2, end, 0, out);
  return out;
}

void PathCollector::MoveTo(const Point& p) { subpaths_.push_back(SubPath{{p}}); }

void PathCollector::LineTo(const Point& p) {
  if (subpaths_.empty()) MoveTo(p);
  curves_ = false;
  subpaths_.back().points.push_back(p);
}

void PathCollector::CurveTo(const Point& c1, const Point& c2, const Point& end) {
  if (subpaths_.empty()) MoveTo(c1);
  curves_ = true;
  auto& points = subpaths_.back().points;
  points.insert(points.end(), {c1, c2, end});
}

PenRecord LineStyleOf(double width, int32_t cap, int32_t join) {
  auto code = [](int32_t value) { return value >= 0 && value <= 2 ? value : 1; };
  const double whole = std::trunc(std::clamp(width, 0.0, double(INT32_MAX)));
  return {whole == 0 && width >= 0.01 ? 1 : int32_t(whole), code(cap), code(join)};
}

void PathCollector::Reset() {
  subpaths_.clear();
  curves_ = false;
  paint_ = kPaintNone;
  fillColour_ = lineColour_ = 0;
  pen_ = PenRecord{};
  fillElsewhere_ = false;
}

SwfPlaceObject2* PathCollector::EmitShape(SwfMovie& target, bool clip, ShapeContext& context) {
  if ((paint_ == kPaintFill && fillElsewhere_) || subpaths_.empty()) {
    Reset();
    return nullptr;
  }
  // Ids and depths are 16 bits: a shape past the last one is left out, never
  // numbered over an earlier one.
  if (context.nextDepth == UINT16_MAX || lm::swf::GetCharacterIdCounter() == UINT16_MAX) {
    ++context.shapesLeftOut;
    Reset();
    return nullptr;
  }
  auto* shape = new SwfDefineShape(new SwfRect(0, 0, context.pageWidthTwips, context.pageHeightTwips));
  if (shape == nullptr) {
    Reset();
    return nullptr;
  }
  const bool fillOn = (paint_ == kPaintFill || paint_ == kPaintFillStroke || clip) && !fillElsewhere_;
  const bool lineOn = (paint_ == kPaintStroke || paint_ == kPaintFillStroke) && !clip;
  uint32_t fill = 0, line = 0;
  if (fillOn) fill = shape->AddSolidFill(clip ? new SwfRgb(0, 0, 0, 255) : Rgb(fillColour_));
  if (lineOn) {
    const int32_t width = pen_.width > 0 ? RoundTwips(pen_.width) : 1;
    line = shape->AddLineStyle(static_cast<uint32_t>(width > 0 ? width : 1), Rgb(lineColour_));
  }
  shape->Finish();
  // Players fill the inside from either side; editors read the side from the
  // first subpath's turning direction.
  const bool fillRight = context.playerMode || IsReversedOrientation(subpaths_[0], curves_);
  shape->AddShapeRecord(new SwfStyleChangeRecord(0, lineOn ? 1 : 0, fillOn && fillRight ? 1 : 0,
                                                 fillOn && !fillRight ? 1 : 0, 0, 0, 0, fillOn && !fillRight ? fill : 0,
                                                 fillOn && fillRight ? fill : 0, lineOn ? line : 0, nullptr, nullptr));
  auto straight = [&](TwipPoint& current, const TwipPoint& to) {
    if (to == current) return;
    AddStraightEdges(*shape, current, to);
    current = to;
  };
  for (const SubPath& path : subpaths_) {
    TwipPoint current = ToTwips(path.points[0]);
    const TwipPoint start = current;
    shape->AddShapeRecord(new SwfStyleChangeRecord(0, 0, 0, 0, 1, current.x, current.y, 0, 0, 0, nullptr, nullptr));
    if (!curves_) {
      for (size_t i = 1; i < path.points.size(); ++i) straight(current, ToTwips(path.points[i]));
    } else {
      Point from = path.points[0];
      for (size_t i = 1; i + 2 < path.points.size(); i += 3) {
        for (const Segment& s : ApproximateCubic(from, path.points[i], path.points[i + 1], path.points[i + 2])) {
          if (s.kind == Segment::kLine) {
            straight(current, ToTwips(s.p1));
          } else if (s.kind == Segment::kQuadratic) {
            const TwipPoint a = ToTwips(s.p1), b = ToTwips(s.p2);
            if (a == current || a == b) {
              straight(current, b);
            } else {
              AddCurvedEdges(*shape, current, a, b);
              current = b;
            }
          }
        }
        from = path.points[i + 2];
      }
    }
    // Every filled outline is closed, not only the last: an open outline
    // leaves its fill undefined.
    if (fillOn) straight(current, start);
  }
  shape->AddShapeRecord(new SwfEndShapeRecord);
  const uint16_t id = shape->GetCharacterId();
  target.AddTag(shape);
  auto* place = new SwfPlaceObject2(0, 0, 1, 0, context.nextDepth++, id, nullptr, nullptr, 0, nullptr, 0);
  target.AddTag(place);
  Reset();
  return place;
}

void PageRectSize(const FixedRect& rect, double* width, double* height) {
  *width = static_cast<double>(int64_t(rect.right) - rect.left) / 65536.0;
  *height = static_cast<double>(int64_t(rect.bottom) - rect.top) / 65536.0;
}

double FitScaleToSwfLimit(double heightPoints, double widthPoints, int32_t pagesAcross) {
  const int64_t w = static_cast<int64_t>(std::llround(widthPoints * kTwipsPerPoint)) * pagesAcross;
  const int64_t h = std::llround(heightPoints * kTwipsPerPoint);
  if (w <= kSwfMaxFrameSize && h <= kSwfMaxFrameSize) return 1.0;
  return static_cast<double>(kSwfMaxFrameSize) / static_cast<double>(h >= w ? h : w);
}

}  // namespace lm::flash
