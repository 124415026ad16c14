// Stroke adjustment. Each edge of a rectangle or of a line's band that runs
// along the pixel grid moves to the nearest pixel edge, both edges of a band
// rounded on their own, and a band that would then be empty keeps one pixel:
// so a line of five points' width is five whole pixels wherever it lies, and
// a hairline one. A stroke becomes a rectangle for each segment; where two
// segments meet at a right angle the segment reaches over the band of the
// other (the mitred corner), in a straight run it reaches half the width on.
#include "host/stroke_adjust.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lm::host {
namespace {

// Far outside any picture (or not a number): left to the ordinary road.
bool Reasonable(const DoublePoint& p) { return std::fabs(p.h) < 1e7 && std::fabs(p.v) < 1e7; }

// Coordinates closer than this are one (device pixels).
constexpr double kSame = 1e-6;

bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
bool SamePoint(const DoublePoint& a, const DoublePoint& b) { return Same(a.h, b.h) && Same(a.v, b.v); }

int32_t RoundToEdge(double x) { return static_cast<int32_t>(std::floor(x + 0.5)); }

// One segment of a rectilinear line: along h (horizontal) or along v.
struct Segment {
  bool horizontal;
  double across;      // the line's coordinate across the segment
  double from, to;    // along it, in the segment's direction
  int32_t low, high;  // the band across, snapped
};

}  // namespace

void SnapSpan(double from, double to, int32_t* low, int32_t* high) {
  *low = RoundToEdge(from);
  *high = RoundToEdge(to);
  if (*high <= *low) *high = *low + 1;
}

bool ImageSpan(double from, double to, int32_t* low, int32_t* high) {
  if (!(std::fabs(from) < 1e7 && std::fabs(to) < 1e7)) return false;
  *low = static_cast<int32_t>(std::floor(from + kSame));
  *high = static_cast<int32_t>(std::floor(to + kSame)) + 1;
  return true;
}

std::optional<PixelRectangle> SnappedRectangle(const DoublePoint* device, int32_t count) {
  if (count == 5 && SamePoint(device[0], device[4])) count = 4;
  if (count != 4) return std::nullopt;
  for (int32_t i = 0; i < 4; ++i)
    if (!Reasonable(device[i])) return std::nullopt;
  // The sides alternate, horizontal then vertical or the other way round.
  const bool firstFlat = Same(device[0].v, device[1].v);
  for (int32_t i = 0; i < 4; ++i) {
    const DoublePoint &a = device[i], &b = device[(i + 1) % 4];
    const bool flat = (i % 2 == 0) == firstFlat;
    if (flat ? !Same(a.v, b.v) : !Same(a.h, b.h)) return std::nullopt;
  }
  const double left = std::fmin(device[0].h, device[2].h), right = std::fmax(device[0].h, device[2].h);
  const double top = std::fmin(device[0].v, device[2].v), bottom = std::fmax(device[0].v, device[2].v);
  PixelRectangle r;
  SnapSpan(left, right, &r.left, &r.right);
  SnapSpan(top, bottom, &r.top, &r.bottom);
  return r;
}

namespace {

// The subpath's segments, points repeated one after the other dropped; false
// when a segment is slanted or a point unreasonable.
bool SegmentsOf(const DoublePoint* p, int32_t count, double half, std::vector<Segment>* out, bool* closed) {
  out->clear();
  std::vector<DoublePoint> points;
  for (int32_t i = 0; i < count; ++i) {
    if (!Reasonable(p[i])) return false;
    if (points.empty() || !SamePoint(points.back(), p[i])) points.push_back(p[i]);
  }
  *closed = points.size() > 2 && SamePoint(points.front(), points.back());
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const DoublePoint &a = points[i], &b = points[i + 1];
    Segment s;
    if (Same(a.v, b.v)) {
      s = {true, a.v, a.h, b.h, 0, 0};
    } else if (Same(a.h, b.h)) {
      s = {false, a.h, a.v, b.v, 0, 0};
    } else {
      return false;
    }
    SnapSpan(s.across - half, s.across + half, &s.low, &s.high);
    out->push_back(s);
  }
  return true;
}

// Where a segment's band ends at its end `at` (+1 its far end, -1 its
// start), given the segment met there (none at an open end).
int32_t EndOf(const Segment& s, int at, const Segment* met, const StrokeEnds& ends) {
  const double point = at > 0 ? s.to : s.from;
  const double outward = (s.to > s.from ? 1 : -1) * at;  // the direction beyond the end, along the axis
  const double half = ends.width / 2;
  if (met == nullptr) return RoundToEdge(ends.cap == StrokeEnds::Cap::kSquare ? point + outward * half : point);
  if (met->horizontal != s.horizontal) return outward > 0 ? met->high : met->low;  // over the band met
  return RoundToEdge(point + outward * half);
}

}  // namespace

std::optional<std::vector<PixelRectangle>> SnappedStroke(const DoublePoint* device, const int32_t* counts,
                                                         int16_t subpaths, const StrokeEnds& ends) {
  if (!(ends.width > 0) || ends.width > 1e6) return std::nullopt;
  std::vector<PixelRectangle> out;
  std::vector<Segment> segments;
  size_t q = 0;
  for (int16_t k = 0; k < subpaths; ++k) {
    const int32_t count = std::max(counts[k], 0);
    bool closed = false;
    if (!SegmentsOf(device + q, count, ends.width / 2, &segments, &closed)) return std::nullopt;
    q += static_cast<size_t>(count);
    const size_t n = segments.size();
    // A dot, or open ends that are rounded, are not rectangles.
    if ((n == 0 && count > 0) || (!closed && ends.cap == StrokeEnds::Cap::kRound)) return std::nullopt;
    for (size_t i = 0; i < n; ++i) {
      const Segment& s = segments[i];
      const Segment* before = i > 0 ? &segments[i - 1] : closed ? &segments[n - 1] : nullptr;
      const Segment* after = i + 1 < n ? &segments[i + 1] : closed ? &segments[0] : nullptr;
      // A line that turns back on itself ends in a point no rectangle draws.
      auto turnsBack = [&s](const Segment* m) {
        return m != nullptr && m->horizontal == s.horizontal && (m->to > m->from) != (s.to > s.from);
      };
      auto cornerCut = [&s, &ends](const Segment* m) {
        return m != nullptr && m->horizontal != s.horizontal && !ends.mitred;
      };
      if (turnsBack(before) || turnsBack(after) || cornerCut(before) || cornerCut(after)) return std::nullopt;
      int32_t a = EndOf(s, -1, before, ends), b = EndOf(s, +1, after, ends);
      if (a > b) std::swap(a, b);
      if (b == a) b = a + 1;
      out.push_back(s.horizontal ? PixelRectangle{a, s.low, b, s.high} : PixelRectangle{s.low, a, s.high, b});
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace lm::host
