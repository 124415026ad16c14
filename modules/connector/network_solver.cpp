#include "network_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "connection_sites.h"
#include "fixed_doubles.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"

namespace lm::connector {
namespace {

constexpr int16_t kPlaced = 10;
constexpr Fixed kMeet = 254;

bool Meet(FixedPoint a, FixedPoint b) { return std::abs(a.v - b.v) <= kMeet && std::abs(a.h - b.h) <= kMeet; }
FixedRect Moved(FixedRect r, Fixed dv, Fixed dh) { return {r.top + dv, r.left + dh, r.bottom + dv, r.right + dh}; }
FixedPoint Start(const FixedRect& pair) { return {pair.top, pair.left}; }
FixedPoint End(const FixedRect& pair) { return {pair.bottom, pair.right}; }
void SetStart(FixedRect& pair, FixedPoint p) { pair.top = p.v, pair.left = p.h; }
void SetEnd(FixedRect& pair, FixedPoint p) { pair.bottom = p.v, pair.right = p.h; }
bool Elbowless(int32_t kind) { return kind == kSmartLineBasic || kind == kSmartLineKinked; }

FixedPoint SitePointOn(ObjectRef object, const FixedRect& rect, int16_t site) {
  FixedPoint point{};
  GetSitePoint(object, &rect, site, &point);
  return point;
}

// Within two degrees of the axis at `axis` radians (or the opposite way).
bool NearAxis(double angle, double axis) {
  const double d = std::fmod(std::fabs(angle - axis), kHalfTurn);
  return d < kTwoDegrees || kHalfTurn - d < kTwoDegrees;
}

// Where the free end of a line goes once its other end moved from
// `oldFixed` to `newFixed`; `oldFree` is where the free end is now.
FixedPoint FreeEnd(const SmartLineRecord& line, FixedPoint oldFixed, FixedPoint newFixed, FixedPoint oldFree) {
  const double fixedPair[2] = {Host().FixedToDouble(newFixed.v), Host().FixedToDouble(newFixed.h)};
  double free[2], old[2];
  FixedPointToDoubles(free, oldFree.v, oldFree.h);
  FixedPointToDoubles(old, oldFixed.v, oldFixed.h);
  switch (line.kind) {
    case kSmartLineFixedLength: {
      const double length = Host().FixedToDouble(line.parameter);
      double dv = free[0] - fixedPair[0], dh = free[1] - fixedPair[1];
      double d = std::hypot(dv, dh);
      if (d * 65536.0 < 255) dv = free[0] - old[0], dh = free[1] - old[1], d = std::hypot(dv, dh);
      if (d * 65536.0 < 255) return oldFree;
      return PairToPoint(DoublesToFixedPair(fixedPair[0] + dv * length / d, fixedPair[1] + dh * length / d));
    }
    case kSmartLineFixedAngle: {
      // The line keeps its direction through the moved end: the free end
      // goes to the foot of its old place on that line.
      const double dv = free[0] - old[0], dh = free[1] - old[1];
      const double angle = std::atan2(dv, dh);
      if (NearAxis(angle, 0)) return {newFixed.v, oldFree.h};
      if (NearAxis(angle, kHalfTurn / 2)) return {oldFree.v, newFixed.h};
      const double uv = std::sin(angle), uh = std::cos(angle);
      const double t = (free[0] - fixedPair[0]) * uv + (free[1] - fixedPair[1]) * uh;
      return PairToPoint(DoublesToFixedPair(fixedPair[0] + t * uv, fixedPair[1] + t * uh));
    }
    case kSmartLineLocked:
    case kSmartLineInvisible: return {oldFree.v + newFixed.v - oldFixed.v, oldFree.h + newFixed.h - oldFixed.h};
    default: return oldFree;
  }
}

// Whether the line's kind allows these end points.
bool ConstraintHolds(const SmartLineRecord& line, FixedPoint start, FixedPoint end) {
  switch (line.kind) {
    case kSmartLineBasic:
    case kSmartLineKinked: return true;
    case kSmartLineFixedLength: return std::abs(Host().PointDistance(&start, &end) - line.parameter) < 255;
    case kSmartLineFixedAngle: {
      const double was =
          std::atan2(Host().FixedToDouble(line.end.v - line.start.v), Host().FixedToDouble(line.end.h - line.start.h));
      const double now = std::atan2(Host().FixedToDouble(end.v - start.v), Host().FixedToDouble(end.h - start.h));
      return NearAxis(now, was);
    }
    case kSmartLineLocked:
    case kSmartLineInvisible:
      return std::abs((end.v - start.v) - (line.end.v - line.start.v)) < 255 &&
             std::abs((end.h - start.h) - (line.end.h - line.start.h)) < 255;
    default: return false;
  }
}

class Solver {
 public:
  explicit Solver(const std::vector<NetworkEntry>& moved) {
    for (const NetworkEntry& entry : moved) Entry(entry.object) = entry;
  }

  bool Solve(const NetworkLink* links, int32_t count) {
    for (int32_t from = 0; from < count;) {
      int32_t to = from;
      while (to < count && links[to].level == links[from].level) ++to;
      for (bool rigid : {true, false}) {
        for (int32_t i = from; i < to; ++i) {
          if ((links[i].link.elastic == 0) == rigid && !Take(links[i].link)) return false;
        }
      }
      from = to;
    }
    FinishLines();
    return true;
  }

  std::vector<NetworkEntry> entries;

 private:
  // The line whose end placed an object, and the sites of that tie.
  struct Placement {
    ObjectRef line;
    int16_t lineSite;
    int16_t objectSite;
  };
  // Every line whose end an object was placed by, or reached through.
  std::unordered_map<ObjectRef, std::vector<Placement>> placedThrough_;

  NetworkEntry& Entry(ObjectRef object) {
    auto at = std::lower_bound(entries.begin(), entries.end(), object,
                               [](const NetworkEntry& e, ObjectRef o) { return e.object < o; });
    if (at == entries.end() || at->object != object) at = entries.insert(at, {object, PresentRect(object), 0, 0});
    return *at;
  }

  bool Placed(const NetworkEntry& entry, int16_t site) const {
    if (!IsSmartLine(entry.object) || (site != 0 && site != 8)) return entry.startState != 0 && entry.endState != 0;
    return (site == 0 ? entry.startState : entry.endState) != 0;
  }

  // The point of `site` on the entry; a line's end not yet placed is put
  // where its kind wants it first.
  FixedPoint PointOf(ObjectRef object, int16_t site) {
    NetworkEntry& entry = Entry(object);
    const SmartLineRecord* line = LineRecord(object);
    if (line != nullptr && (site == 0 || site == 8) && !Placed(entry, site)) {
      const bool otherPlaced = site == 0 ? entry.endState != 0 : entry.startState != 0;
      if (otherPlaced) PlaceFreeEnd(entry, *line, site);
    }
    return SitePointOn(object, entry.rect, site);
  }

  void PlaceFreeEnd(NetworkEntry& entry, const SmartLineRecord& line, int16_t freeSite) {
    if (freeSite == 0) {
      SetStart(entry.rect, FreeEnd(line, line.end, End(entry.rect), line.start));
      entry.startState = kPlaced;
    } else {
      SetEnd(entry.rect, FreeEnd(line, line.start, Start(entry.rect), line.end));
      entry.endState = kPlaced;
    }
  }

  // One link, its first side reached before: its second side follows.
  bool Take(const LinkRecord& link) {
    if (link.first <= 0 || link.second <= 0) return true;
    const FixedPoint reached = PointOf(link.first, link.firstSite);
    NetworkEntry& second = Entry(link.second);
    const SmartLineRecord* line = LineRecord(link.second);
    if (link.elastic == 0 || (line != nullptr && IsRigidKind(line->kind)) ||
        (line != nullptr && link.secondSite != 0 && link.secondSite != 8)) {
      // Carried along whole: its site keeps its offset from the first side's.
      const FixedPoint was = SitePointOn(link.first, PresentRect(link.first), link.firstSite);
      const FixedRect target = Moved(PresentRect(link.second), reached.v - was.v, reached.h - was.h);
      if (second.startState != 0 || second.endState != 0) return Meets(link, reached);
      second.rect = target, second.startState = second.endState = kPlaced;
      return true;
    }
    if (Placed(second, link.secondSite)) return Meets(link, reached);
    if (line != nullptr) {
      (link.secondSite == 0 ? second.startState : second.endState) = kPlaced;
      link.secondSite == 0 ? SetStart(second.rect, reached) : SetEnd(second.rect, reached);
      return true;
    }
    const FixedRect present = PresentRect(link.second);
    second.rect =
        PlaceBySite(link.second, link.secondSite, reached, present.bottom - present.top, present.right - present.left);
    second.startState = second.endState = kPlaced;
    if (IsSmartLine(link.first)) placedThrough_[link.second] = {{link.first, link.firstSite, link.secondSite}};
    return true;
  }

  // Both sides are placed: the tie holds when they meet, or when an end of
  // a Basic or Kinked line may simply go where the other side is.
  bool Meets(const LinkRecord& link, FixedPoint reached) {
    const FixedPoint there = SitePointOn(link.second, Entry(link.second).rect, link.secondSite);
    if (Meet(reached, there)) return Through(link);
    for (const auto& [object, site, point] :
         {std::tuple{link.second, link.secondSite, reached}, std::tuple{link.first, link.firstSite, there}}) {
      const SmartLineRecord* line = LineRecord(object);
      if (line == nullptr || !Elbowless(line->kind) || (site != 0 && site != 8)) continue;
      NetworkEntry& entry = Entry(object);
      site == 0 ? SetStart(entry.rect, point) : SetEnd(entry.rect, point);
      return Through(link);
    }
    return SolveAround(link);
  }

  // A line's end that met an object placed before is kept with the lines
  // that placed it, so that it goes along when a later line moves it.
  bool Through(const LinkRecord& link) {
    if (!IsSmartLine(link.first) || IsSmartLine(link.second) || (link.firstSite != 0 && link.firstSite != 8)) {
      return true;
    }
    const auto through = placedThrough_.find(link.second);
    if (through == placedThrough_.end()) return true;
    for (const Placement& line : through->second) {
      if (line.line == link.first && line.lineSite == link.firstSite) return true;
    }
    through->second.push_back({link.first, link.firstSite, link.secondSite});
    return true;
  }

  // An object placed by Fixed Length or Fixed Angle lines and reached by
  // another: it goes where every line meeting it keeps its kind, the place
  // nearest to where it was.
  bool SolveAround(const LinkRecord& link) {
    const auto through = placedThrough_.find(link.second);
    const SmartLineRecord* second = LineRecord(link.first);
    if (through == placedThrough_.end() || second == nullptr || (link.firstSite != 0 && link.firstSite != 8)) {
      return false;
    }
    std::vector<Placement> lines = through->second;
    for (const Placement& before : lines) {
      if (before.line == link.first) return false;
    }
    lines.push_back({link.first, link.firstSite, link.secondSite});
    const ObjectRef object = link.second;
    const FixedRect present = PresentRect(object);
    // Every line's constraint moved to the first line's site on the object.
    const FixedPoint site = SitePointOn(object, present, lines.front().objectSite);
    std::vector<Shape> shapes;
    bool newUsable = false;  // the new line's shape is the last one
    for (const Placement& line : lines) {
      const SmartLineRecord* record = LineRecord(line.line);
      if (record == nullptr) return false;
      const FixedPoint own = SitePointOn(object, present, line.objectSite);
      const Shape shape = ShapeOf(*record, Entry(line.line).rect, line.lineSite, {site.v - own.v, site.h - own.h});
      if (shape.usable) shapes.push_back(shape);
      newUsable = shape.usable;
    }
    // A place where all hold is where the new line meets each of the
    // others (one that lies along another meets it nowhere, so a pair of
    // parallel lines gives no place but the others may).
    std::vector<FixedPoint> points;
    if (newUsable) {
      for (size_t i = 0; i + 1 < shapes.size(); ++i) Intersect(shapes[i], shapes.back(), points);
    }
    SortByDistance(points, site);
    for (const FixedPoint& point : points) {
      const FixedRect placed = PlaceBySite(object, lines.front().objectSite, point, present.bottom - present.top,
                                           present.right - present.left);
      if (!AllHold(object, placed, lines)) continue;
      Entry(object).rect = placed;
      for (const Placement& line : lines) {
        NetworkEntry& entry = Entry(line.line);
        const FixedPoint at = SitePointOn(object, placed, line.objectSite);
        line.lineSite == 0 ? SetStart(entry.rect, at) : SetEnd(entry.rect, at);
      }
      through->second = std::move(lines);
      return true;
    }
    return false;
  }

  // Whether every line meeting the object keeps its kind with its end on
  // the object placed at `placed`.
  bool AllHold(ObjectRef object, const FixedRect& placed, const std::vector<Placement>& lines) {
    for (const Placement& line : lines) {
      const SmartLineRecord* record = LineRecord(line.line);
      if (record == nullptr) return false;
      FixedRect pair = Entry(line.line).rect;
      const FixedPoint at = SitePointOn(object, placed, line.objectSite);
      line.lineSite == 0 ? SetStart(pair, at) : SetEnd(pair, at);
      if (!ConstraintHolds(*record, Start(pair), End(pair))) return false;
    }
    return true;
  }

  // Where a line lets the end at `site` go with its other end placed: a
  // circle (Fixed Length) or a straight line (Fixed Angle), moved by `shift`.
  struct Shape {
    bool usable = false;
    bool circle = false;
    double v = 0, h = 0;    // the centre, or a point of the straight line
    double r = 0;           // the radius
    double dv = 0, dh = 0;  // the straight line's direction
  };
  static Shape ShapeOf(const SmartLineRecord& line, const FixedRect& pair, int16_t site, FixedPoint shift) {
    Shape shape;
    const FixedPoint other = site == 0 ? End(pair) : Start(pair);
    shape.v = FixedToDouble(other.v + shift.v), shape.h = FixedToDouble(other.h + shift.h);
    if (line.kind == kSmartLineFixedLength) {
      shape.usable = shape.circle = true;
      shape.r = FixedToDouble(line.parameter);
    } else if (line.kind == kSmartLineFixedAngle) {
      const double dv = FixedToDouble(line.end.v - line.start.v), dh = FixedToDouble(line.end.h - line.start.h);
      const double length = std::hypot(dv, dh);
      shape.usable = length > 0;
      if (shape.usable) shape.dv = dv / length, shape.dh = dh / length;
    }
    return shape;
  }

  // The meeting points of the two shapes; false when they do not meet.
  static bool Intersect(const Shape& a, const Shape& b, std::vector<FixedPoint>& out) {
    std::vector<std::pair<double, double>> points;
    if (a.circle && b.circle) {
      const double dv = b.v - a.v, dh = b.h - a.h, d = std::hypot(dv, dh);
      if (d < 1e-9 || d > a.r + b.r + 0.004 || d < std::fabs(a.r - b.r) - 0.004) return false;
      const double along = (a.r * a.r - b.r * b.r + d * d) / (2 * d);
      const double across = std::sqrt(std::max(0.0, a.r * a.r - along * along));
      const double mv = a.v + along * dv / d, mh = a.h + along * dh / d;
      points = {{mv + across * dh / d, mh - across * dv / d}, {mv - across * dh / d, mh + across * dv / d}};
    } else if (a.circle || b.circle) {
      const Shape& c = a.circle ? a : b;
      const Shape& l = a.circle ? b : a;
      // Points l + t * dir at distance r from the centre.
      const double pv = l.v - c.v, ph = l.h - c.h;
      const double half = pv * l.dv + ph * l.dh, rest = pv * pv + ph * ph - c.r * c.r;
      const double disc = half * half - rest;
      if (disc < -1e-6) return false;
      const double root = std::sqrt(std::max(0.0, disc));
      for (double t : {-half + root, -half - root}) points.push_back({l.v + t * l.dv, l.h + t * l.dh});
    } else {
      const double cross = a.dv * b.dh - a.dh * b.dv;
      if (std::fabs(cross) < 1e-9) return false;
      const double t = ((b.v - a.v) * b.dh - (b.h - a.h) * b.dv) / cross;
      points.push_back({a.v + t * a.dv, a.h + t * a.dh});
    }
    for (const auto& [v, h] : points) out.push_back(PairToPoint(DoublesToFixedPair(v, h)));
    return true;
  }

  static void SortByDistance(std::vector<FixedPoint>& points, FixedPoint near) {
    const auto distance = [&](const FixedPoint& p) {
      return std::hypot(FixedToDouble(p.v) - FixedToDouble(near.v), FixedToDouble(p.h) - FixedToDouble(near.h));
    };
    std::stable_sort(points.begin(), points.end(),
                     [&](const FixedPoint& x, const FixedPoint& y) { return distance(x) < distance(y); });
  }

  // Lines with one end placed: the other goes where the kind wants it; and
  // every line's points must keep its kind.
  void FinishLines() {
    for (NetworkEntry& entry : entries) {
      const SmartLineRecord* line = LineRecord(entry.object);
      if (line == nullptr) continue;
      if (entry.startState != 0 && entry.endState == 0) PlaceFreeEnd(entry, *line, 8);
      if (entry.endState != 0 && entry.startState == 0) PlaceFreeEnd(entry, *line, 0);
    }
  }

 public:
  bool Holds() const {
    for (const NetworkEntry& entry : entries) {
      const SmartLineRecord* line = LineRecord(entry.object);
      if (line != nullptr && !ConstraintHolds(*line, Start(entry.rect), End(entry.rect))) return false;
    }
    return true;
  }
};

}  // namespace

const NetworkEntry* NetworkSolution::Find(ObjectRef object) const {
  auto at = std::lower_bound(entries.begin(), entries.end(), object,
                             [](const NetworkEntry& e, ObjectRef o) { return e.object < o; });
  return at != entries.end() && at->object == object ? &*at : nullptr;
}

FixedRect PresentRect(ObjectRef object) {
  FixedRect rect{};
  GetSiteRect(object, &rect);
  return rect;
}

NetworkSolution SolveNetwork(const std::vector<NetworkEntry>& moved, const NetworkLink* links, int32_t count) {
  NetworkSolution solution;
  if (links == nullptr || count < 1) return solution;
  Solver solver(moved);
  solution.solved = solver.Solve(links, count) && solver.Holds();
  solution.entries = std::move(solver.entries);
  return solution;
}

}  // namespace lm::connector
