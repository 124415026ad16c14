#include "dxf_export_shapes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "dxf_colors.h"
#include "dxf_export_groups.h"
#include "dxf_export_state.h"
#include "dxf_export_tables.h"
#include "dxf_geometry.h"
#include "dxf_state.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

// Drawing modes above this one are the host's own and are handed back.
constexpr int32_t kHostDrawingModes = 25;
// The flattening the path hook asks for: within a quarter point.
constexpr double kBezierFlattening = 4.0;
constexpr double kNearPoint = 0.025;
constexpr int kMaxHalvings = 7;

DrawState& Drawn() { return *ModuleHostGlobals->hostContext->drawState; }

bool WhiteColor(const RGBColor16& c) { return c.red == 65535 && c.green == 65535 && c.blue == 65535; }

RGBColor16 RGBOf(const ColorRecord& color) {
  RGBColor16 rgb{};
  Host().GetColorRGB(&color, &rgb);
  return rgb;
}

FixedPoint FromDouble(const DoublePoint& p) { return {ToFixed(p.v), ToFixed(p.h)}; }

std::vector<FixedPoint> ToFixedPoints(const DoublePoint* points, size_t count) {
  std::vector<FixedPoint> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = FromDouble(points[i]);
  return out;
}

// The mean pen width; the smallest step stands for `hairline`.
Fixed PenWidth(Fixed hairline) {
  const Fixed mean = Fixed((int64_t(Drawn().penWidth) + Drawn().penHeight) / 2);
  return mean == 1 ? hairline : mean;
}

int16_t WritePolylineHead(int16_t closed, Fixed width) {
  DxfExportState& e = ExportState();
  int16_t s = WriteTextGroup(0, "POLYLINE");
  if (s == kStatusOk) s = WriteTextGroup(8, e.layerName);
  if (s == kStatusOk) s = WriteTextGroup(6, CurrentLineTypeName());
  if (s == kStatusOk) s = WriteShortGroup(62, EntityColor(false));
  if (s == kStatusOk) s = WriteShortGroup(66, 1);
  if (s == kStatusOk) s = WriteShortGroup(70, closed);
  if (s == kStatusOk) s = WriteFixedGroup(40, FixedToUnits(width));
  if (s == kStatusOk) s = WriteFixedGroup(41, FixedToUnits(width));
  return s;
}

// The subdivision of one cubic piece; flat pieces give their middle and end.
void Subdivide(const DoublePoint p[4], double tolerance, int depth, std::vector<DoublePoint>& out) {
  auto mid = [](const DoublePoint& a, const DoublePoint& b) { return DoublePoint{(a.h + b.h) / 2, (a.v + b.v) / 2}; };
  auto near = [tolerance](const DoublePoint& a, const DoublePoint& b) {
    return std::fabs(a.h - b.h) <= tolerance && std::fabs(a.v - b.v) <= tolerance;
  };
  const DoublePoint l1 = mid(p[0], p[1]), h = mid(p[1], p[2]), r2 = mid(p[2], p[3]);
  const DoublePoint l2 = mid(l1, h), r1 = mid(h, r2), m = mid(l2, r1);
  // A piece still curved after the last halving is taken as flat, so that
  // the outline keeps its every piece.
  if ((near(h, m) && near(p[1], l2) && near(p[2], r1)) || depth + 1 >= kMaxHalvings) {
    out.push_back(m);
    out.push_back(p[3]);
    return;
  }
  const DoublePoint left[4] = {p[0], l1, l2, m}, right[4] = {m, r1, r2, p[3]};
  Subdivide(left, tolerance, depth + 1, out);
  Subdivide(right, tolerance, depth + 1, out);
}

int16_t WriteLineEntity(const FixedPoint& from, const FixedPoint& to) {
  DxfExportState& e = ExportState();
  int16_t s = WriteTextGroup(0, "LINE");
  if (s == kStatusOk) s = WriteTextGroup(8, e.layerName);
  if (s == kStatusOk) s = WriteTextGroup(6, CurrentLineTypeName());
  if (s == kStatusOk) s = WriteShortGroup(62, EntityColor(false));
  if (s == kStatusOk) s = WriteDocPointGroups(PlacedPoint(from), 0);
  if (s == kStatusOk) s = WriteDocPointGroups(PlacedPoint(to), 1);
  return s;
}

// A straight line is an open polyline of its two ends.
int16_t WriteTwoVertexLine(const FixedPoint& from, const FixedPoint& to) {
  int16_t s = WritePolylineHead(0, PenWidth(IntToFixed(1)));
  if (s == kStatusOk) s = WriteVertex(from, 0, 0);
  if (s == kStatusOk) s = WriteVertex(to, 0, 0);
  return s == kStatusOk ? WriteTextGroup(0, "SEQEND") : s;
}

// Inks that are not solid colours go to the port's ink procedures.
void ApplyOtherInks(int32_t flags) {
  const HostContext& context = *ModuleHostGlobals->hostContext;
  DrawPortProcs* live = ExportState().livePort;
  if (live == nullptr) return;
  if ((flags & kPathStroke) && Drawn().penInkKind != kInkSolid && live->ApplyPenInk != nullptr)
    live->ApplyPenInk(context.defaultTextInk);
  if ((flags & kPathFill) && Drawn().fillInkKind != kInkSolid && live->ApplyFillInk != nullptr)
    live->ApplyFillInk(context.defaultFillInk);
}

int32_t Failed(int16_t status) {
  KeepExportError(status);
  return status;
}

}  // namespace

FixedPoint PlacedPoint(const FixedPoint& p) {
  const DrawState& s = Drawn();
  if (s.transformed == 0) return p;
  const Matrix& m = s.objectMatrix;
  const double x = FixedToDouble(p.h), y = FixedToDouble(p.v);
  return {ToFixed(x * m.m[1] + y * m.m[4] + m.m[7]), ToFixed(x * m.m[0] + y * m.m[3] + m.m[6])};
}

int16_t EntityColor(bool fill) {
  const DxfExportState& e = ExportState();
  if (e.layerOverride) return e.layerColor;
  const DrawState& s = Drawn();
  const int16_t number = ColorToDxfColor(RGBOf(fill ? s.fillColor : s.penColor));
  return number >= 0 && number <= 255 ? number : 7;
}

int16_t GetPaintMode(int32_t flags, const DrawState& s) {
  const bool penSolid = s.penInkOn != 0 && s.penInkKind == kInkSolid;
  const bool line = (flags & kPathStroke) && penSolid;
  const bool fillInk = (flags & kPathFill) && s.fillInkOn != 0 && s.fillInkKind == kInkSolid;
  const bool area = fillInk || ((flags & kPathPenFill) && penSolid);
  const RGBColor16 areaRGB = RGBOf(fillInk ? s.fillColor : s.penColor);
  if (line && area) {
    const RGBColor16 lineRGB = RGBOf(s.penColor);
    return lineRGB.red == areaRGB.red && lineRGB.green == areaRGB.green && lineRGB.blue == areaRGB.blue ? 1 : 3;
  }
  if (line) return 2;
  if (area) return WhiteColor(areaRGB) ? 2 : 1;
  return 0;
}

std::vector<DoublePoint> FlattenBezierPath(const DoublePoint* points, int32_t count, double tolerance) {
  const double flat = std::max(tolerance > 0 ? 1.0 / tolerance : 1.0, kNearPoint);
  std::vector<DoublePoint> out;
  for (int32_t i = 0; i + 3 < count; i += 4) {
    const DoublePoint* p = points + i;
    out.push_back(p[0]);
    const bool straight = std::fabs(p[1].h - p[0].h) <= kNearPoint && std::fabs(p[1].v - p[0].v) <= kNearPoint &&
                          std::fabs(p[2].h - p[3].h) <= kNearPoint && std::fabs(p[2].v - p[3].v) <= kNearPoint;
    if (straight) {
      out.push_back(p[3]);
      continue;
    }
    Subdivide(p, flat, 0, out);
  }
  return out;
}

int16_t WriteVertex(const FixedPoint& point, Fixed bulge, int16_t flags) {
  const std::string lineType = CurrentLineTypeName();
  int16_t s = WriteTextGroup(0, "VERTEX");
  if (s == kStatusOk) s = WriteTextGroup(8, ExportState().layerName);
  if (s == kStatusOk && lineType != "CONTINUOUS") s = WriteTextGroup(6, lineType);
  if (s == kStatusOk) s = WriteDocPointGroups(PlacedPoint(point), 0);
  if (s == kStatusOk && bulge != 0) s = WriteFixedGroup(42, bulge);
  if (s == kStatusOk) s = WriteShortGroup(70, flags);
  return s;
}

int16_t WritePolyline(const FixedPoint* points, int32_t count) {
  const bool closed = ExportState().objectClosed;
  // A closed outline drawn back to its start: the closed flag draws that
  // last edge, so the repeated start is not written again.
  if (closed && count > 2 && points[count - 1] == points[0]) --count;
  int16_t s = WritePolylineHead(closed ? 1 : 0, PenWidth(0x100));
  for (int32_t i = 0; i < count && s == kStatusOk; ++i) s = WriteVertex(points[i], 0, 0);
  return s == kStatusOk ? WriteTextGroup(0, "SEQEND") : s;
}

int16_t WriteSolid(const FixedPoint* p, int16_t count, int32_t orderFlag) {
  int order[4] = {3, 0, 2, 1};
  if (count == 3) {
    const int corners[4] = {1, 2, 0, 0};
    std::copy(corners, corners + 4, order);
  } else if (count == 4) {
    const int flagged[4] = {0, 3, 1, 2}, plain[4] = {2, 3, 1, 1};
    std::copy(orderFlag != 0 ? flagged : plain, (orderFlag != 0 ? flagged : plain) + 4, order);
  }
  int16_t s = WriteTextGroup(0, "SOLID");
  if (s == kStatusOk) s = WriteTextGroup(8, ExportState().layerName);
  if (s == kStatusOk) s = WriteShortGroup(62, EntityColor(true));
  for (int16_t k = 0; k < 4 && s == kStatusOk; ++k) s = WriteDocPointGroups(PlacedPoint(p[order[k]]), int16_t(k));
  return s;
}

int32_t HookDrawLine(const FixedPoint* from, const FixedPoint* to) {
  const DrawState& state = Drawn();
  const DrawPortProcs* saved = ExportState().savedPort.get();
  if (state.passThrough != 0 || state.mode > kHostDrawingModes)
    return saved != nullptr && saved->DrawLine != nullptr ? saved->DrawLine(from, to) : 0;
  if (from == nullptr || to == nullptr) return 0;
  const int16_t s = State().options.linesAsLines == 1 ? WriteLineEntity(*from, *to) : WriteTwoVertexLine(*from, *to);
  return s == kStatusOk ? 0 : Failed(s);
}

int32_t HookDrawPolygonPaths(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  const DrawState& state = Drawn();
  int16_t s = kStatusOk;
  if (points != nullptr && counts != nullptr && subpaths > 0 &&
      !((flags & kPathStroke) && state.mode > kHostDrawingModes)) {
    try {
      size_t total = 0;
      for (int16_t i = 0; i < subpaths; ++i) total += size_t(std::max(counts[i], 0));
      const std::vector<FixedPoint> fixed = ToFixedPoints(points, total);
      const int16_t mode = subpaths == 1 ? GetPaintMode(flags, state) : 0;
      size_t at = 0;
      for (int16_t i = 0; i < subpaths && s == kStatusOk; ++i) {
        const int32_t n = std::max(counts[i], 0);
        const FixedPoint* p = fixed.data() + at;
        if ((n == 4 || n == 5) && mode == 1) {
          if (flags & kPathFill)
            s = WriteSolid(p, int16_t(n), 1);
          else if (flags & kPathStroke)
            s = WritePolyline(p, n);
        } else if (flags & kPathStroke) {
          s = WritePolyline(p, n);
        } else if ((flags & kPathPenFill) && n > 1) {
          s = WritePolyline(p, n - 1);
        }
        at += size_t(n);
      }
    } catch (const std::bad_alloc&) {
      s = kStatusOutOfMemory;
    }
  }
  ApplyOtherInks(flags);
  if (s != kStatusOk) return Failed(s);
  const DrawPortProcs* saved = ExportState().savedPort.get();
  return saved != nullptr && saved->DrawPolygonPaths != nullptr
             ? saved->DrawPolygonPaths(flags, points, counts, subpaths)
             : 0;
}

int32_t HookDrawBezierPaths(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  const DrawState& state = Drawn();
  const DrawPortProcs* saved = ExportState().savedPort.get();
  const int16_t mode = GetPaintMode(flags, state);
  if (flags == kPathFill && saved == nullptr) return 0;
  int32_t result = 0;
  const bool stroked = (flags & kPathStroke) != 0;
  if (((stroked && state.passThrough != 0) || state.mode > kHostDrawingModes) && saved != nullptr &&
      saved->DrawBezierPaths != nullptr)
    result = saved->DrawBezierPaths(flags, points, counts, subpaths);
  int16_t s = kStatusOk;
  if ((!stroked || state.mode <= kHostDrawingModes) && (stroked || mode == 1) && points != nullptr &&
      counts != nullptr) {
    size_t at = 0;
    for (int16_t i = 0; i < subpaths && s == kStatusOk; ++i) {
      const int32_t n = std::max(counts[i], 0);
      try {
        const std::vector<FixedPoint> flat = [&] {
          const std::vector<DoublePoint> d = FlattenBezierPath(points + at, n, kBezierFlattening);
          return ToFixedPoints(d.data(), d.size());
        }();
        const size_t m = flat.size();
        const FixedPoint* f = flat.data();
        if (state.flatness == 0 && mode == 1 && (flags & kPathFill) && (m == 6 || m == 8)) {
          const FixedPoint corners[4] = {f[0], f[1], f[3], f[5]};
          s = WriteSolid(corners, 4, m == 8 ? 1 : 0);
        } else if (state.flatness == 0 && mode == 1 && (flags & kPathFill) && m == 9) {
          const FixedPoint corners[3] = {f[0], f[4], f[6]};
          s = WriteSolid(corners, 3, 1);
        } else if (m > 0) {
          s = WritePolyline(f, int32_t(m));
        }
      } catch (const std::bad_alloc&) {
        s = kStatusOutOfMemory;
      }
      at += size_t(n);
    }
  }
  ApplyOtherInks(flags);
  return s != kStatusOk ? Failed(s) : result;
}

}  // namespace lm::cadbridge
