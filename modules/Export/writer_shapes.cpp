// The shapes the gate hands the writer, as kit primitives after their
// attributes.
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "attributes.h"
#include "checks.h"
#include "insofilt.h"
#include "kit_interface.h"
#include "shell/module_globals.h"

namespace lm::exporter {

using namespace filterkit;

namespace {

bool Fills(int32_t verb) { return (verb & (kVerbFill | kPaintVerb)) != 0 && (verb & kVerbClip) == 0; }
bool Frames(int32_t verb) { return (verb & (kVerbFrame | kVerbClip)) != 0; }

KitPoint KitPointOf(const FixedPoint& p) { return MakePoint(RoundCoordinate(p.h), RoundCoordinate(p.v)); }

// A start point and three points a segment, from the host's four a segment;
// a trailing part of fewer than four points is no segment and is left out.
std::vector<KitPoint> BezierList(const KitPoint* points, int32_t count) {
  std::vector<KitPoint> list;
  const int32_t segments = count / 4;
  if (segments == 0) return list;
  list.reserve(size_t(segments) * 3 + 1);
  list.push_back(points[0]);
  for (int32_t s = 0; s < segments; ++s)
    for (int32_t i = 1; i < 4; ++i) list.push_back(points[4 * s + i]);
  return list;
}

// The top-left and bottom-right corners of a rectangle.
std::array<KitPoint, 2> Corners(const FixedRect& rect) {
  return {MakePoint(RoundCoordinate(rect.left), RoundCoordinate(rect.top)),
          MakePoint(RoundCoordinate(rect.right), RoundCoordinate(rect.bottom))};
}

int16_t Count16(size_t count) { return int16_t(count > 0x7FFF ? 0x7FFF : count); }

std::vector<KitPoint> RoundedPoints(const DoublePoint* points, int32_t count) {
  std::vector<KitPoint> out;
  out.reserve(size_t(count));
  const auto whole = [](double value) {
    const double r = std::round(value);
    return int16_t(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
  };
  for (int32_t i = 0; i < count; ++i) out.push_back(MakePoint(whole(points[i].h), whole(points[i].v)));
  return out;
}

// Converts and writes each path; `write` gets its 16.16 points.
template <typename Write>
void EachPath(const DoublePoint* points, const int32_t* counts, int16_t pathCount, Write write) {
  const DrawState& state = CurrentDrawState();
  for (int16_t k = 0; k < pathCount; ++k) {
    const int32_t c = counts[k];
    EXPORT_CHECK(c > 0, "numPts > 0");
    if (c > 0) {
      std::vector<FixedPoint> fixed(static_cast<size_t>(c));
      for (int32_t i = 0; i < c; ++i) {
        fixed[size_t(i)] = {Fixed(points[i].v * 65536.0), Fixed(points[i].h * 65536.0)};
        if (state.transformed != 0) Host().UntransformFixedPoint(&fixed[size_t(i)], &state.objectMatrix);
      }
      write(fixed.data(), c);
      points += c;
    }
  }
}

}  // namespace

void CExInsoFilt::WritePolygon(int32_t verb, const FixedPoint* points, int32_t count, bool isPolygon) {
  if (count <= 0) return;
  std::vector<KitPoint> kit(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) kit[size_t(i)] = KitPointOf(points[i]);
  const std::vector<KitPoint> list = isPolygon ? std::vector<KitPoint>{} : BezierList(kit.data(), count);
  if (!isPolygon && list.empty()) return;
  const ExportTable& t = KitTable();
  const int16_t n = Count16(kit.size());
  if (Fills(verb)) {
    WriteAttribute(verb & ~kVerbFrame, false);
    if (isPolygon) {
      t.CPolygon(KitHandle(), n, kit.data());
    } else {
      t.CBeginFigure(KitHandle());
      t.C_PolyBezier(KitHandle(), Count16(list.size()), list.data(), 3);
      t.CEndFigure(KitHandle());
    }
  }
  if (Frames(verb)) {
    WriteAttribute(verb & ~(kVerbFill | kPaintVerb), true);
    if (isPolygon)
      t.CLine(KitHandle(), n, kit.data());
    else
      t.C_PolyBezier(KitHandle(), Count16(list.size()), list.data(), 3);
  }
}

void CExInsoFilt::WriteOffsetPath(int32_t verb, const FixedPoint* points, int32_t count, bool isPolygon) {
  const Fixed offset = CurrentDrawState().penOffset;
  if (offset == 0) {
    WritePolygon(verb, points, count, isPolygon);
    return;
  }
  // A filled polygon is a closed figure: its outline is offset round the
  // corner where it closes too, not as a line with two ends.
  std::vector<FixedPoint> closed;
  if (isPolygon && Fills(verb) && count > 2 &&
      (points[0].h != points[count - 1].h || points[0].v != points[count - 1].v)) {
    closed.assign(points, points + count);
    closed.push_back(points[0]);
    points = closed.data();
    count = int32_t(closed.size());
  }
  // The host's offset outline is a polygon of its own points (a block: a
  // word, the count, then the points).
  MemBlock moved = Host().FlattenPath(points, count, offset);
  int32_t movedCount = 0;
  if (moved != nullptr) std::memcpy(&movedCount, static_cast<const uint8_t*>(moved) + 4, sizeof movedCount);
  const uint32_t size = moved != nullptr ? Host().GetBlockSize(moved) : 0;
  if (moved == nullptr || movedCount <= 0 || size < 8 || uint32_t(movedCount) > (size - 8) / sizeof(FixedPoint)) {
    // The path goes out as it is rather than not at all.
    EXPORT_REPORT("gCurrentPort->penOffset");
    if (moved != nullptr) Host().FreeMemBlock(moved);
    WritePolygon(verb, points, count, isPolygon);
    return;
  }
  std::vector<FixedPoint> outline(static_cast<size_t>(movedCount));
  std::memcpy(outline.data(), static_cast<const uint8_t*>(moved) + 8, sizeof(FixedPoint) * outline.size());
  Host().FreeMemBlock(moved);
  WritePolygon(verb, outline.data(), movedCount, true);
}

int32_t CExInsoFilt::FPDrawPolygon(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t pathCount) {
  if (verb == kDoNothingVerb || points == nullptr || counts == nullptr) return 1;
  EachPath(points, counts, pathCount, [&](const FixedPoint* p, int32_t c) { WriteOffsetPath(verb, p, c, true); });
  return 1;
}

int32_t CExInsoFilt::FPDrawBezier(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t pathCount) {
  if (verb == kDoNothingVerb || points == nullptr || counts == nullptr) return 1;
  EachPath(points, counts, pathCount, [&](const FixedPoint* p, int32_t c) { WriteOffsetPath(verb, p, c, false); });
  return 1;
}

int32_t CExInsoFilt::FPLowDrawPolygon(int32_t verb, const DoublePoint* points, const int32_t* counts,
                                      int16_t pathCount) {
  if (verb == kDoNothingVerb || points == nullptr || counts == nullptr) return 1;
  // A path that is only stroked stays open: as a line, not a polygon whose
  // edge would add the closing side.
  const bool open = (verb & (kVerbFill | kPaintVerb)) == 0;
  WriteAttribute(verb, open);
  for (int16_t k = 0; k < pathCount; ++k) {
    const int32_t c = counts[k];
    if (c > 0) {
      const std::vector<KitPoint> kit = RoundedPoints(points, c);
      open ? KitTable().CLine(KitHandle(), Count16(kit.size()), kit.data())
           : KitTable().CPolygon(KitHandle(), Count16(kit.size()), kit.data());
      points += c;
    }
  }
  return 1;
}

int32_t CExInsoFilt::FPLowDrawBezier(int32_t verb, const DoublePoint* points, const int32_t* counts,
                                     int16_t pathCount) {
  if (verb == kDoNothingVerb || points == nullptr || counts == nullptr) return 1;
  const bool filled = (verb & (kVerbFill | kPaintVerb)) != 0;
  WriteAttribute(verb, !filled);
  const ExportTable& t = KitTable();
  // A figure is a closed area: curves that are only stroked stay open paths.
  const bool parts = filled && pathCount > 1;
  if (parts) t.CBeginFigure(KitHandle());
  for (int16_t k = 0; k < pathCount; ++k) {
    const int32_t c = counts[k];
    if (c <= 0) continue;
    const std::vector<KitPoint> kit = RoundedPoints(points, c);
    points += c;
    const std::vector<KitPoint> list = BezierList(kit.data(), c);
    if (list.empty()) continue;
    if (filled) t.CBeginFigure(KitHandle());
    t.C_PolyBezier(KitHandle(), Count16(list.size()), list.data(), 3);
    if (filled) t.CEndFigure(KitHandle());
    if (parts) t.CNextFigurePart(KitHandle());
  }
  if (parts) t.CEndFigure(KitHandle());
  return 1;
}

int32_t CExInsoFilt::ExDrawRect(int32_t verb, const FixedRect* rect) {
  if (verb == kDoNothingVerb || rect == nullptr) return 1;
  WriteAttribute(verb, false);
  const std::array<KitPoint, 2> corners = Corners(*rect);
  KitTable().CRectangle(KitHandle(), corners.data());
  return 1;
}

int32_t CExInsoFilt::ExDrawRoundRect(int32_t verb, const FixedRect* rect, Fixed cornerWidth, Fixed cornerHeight) {
  if (verb == kDoNothingVerb || rect == nullptr) return 1;
  WriteAttribute(verb, false);
  const std::array<KitPoint, 2> corners = Corners(*rect);
  const KitCell radii[2] = {MakeCell(RoundCoordinate(cornerWidth)), MakeCell(RoundCoordinate(cornerHeight))};
  KitTable().CRoundRectangle(KitHandle(), corners.data(), radii);
  return 1;
}

int32_t CExInsoFilt::ExDrawOval(int32_t verb, const FixedRect* rect) {
  if (verb == kDoNothingVerb || rect == nullptr) return 1;
  WriteAttribute(verb, false);
  const Fixed w = rect->right - rect->left, h = rect->bottom - rect->top;
  if (w == h) {
    const int16_t r = int16_t(RoundCoordinate(w) / 2);
    const KitPoint centre =
        MakePoint(int16_t(RoundCoordinate(rect->left) + r), int16_t(RoundCoordinate(rect->top) + r));
    KitTable().CCircle(KitHandle(), &centre, MakeCell(r));
    return 1;
  }
  const Fixed cx = Fixed((int64_t(rect->left) + rect->right) / 2), cy = Fixed((int64_t(rect->top) + rect->bottom) / 2);
  const KitPoint points[3] = {MakePoint(RoundCoordinate(cx), RoundCoordinate(cy)),
                              MakePoint(RoundCoordinate(rect->right), RoundCoordinate(cy)),
                              MakePoint(RoundCoordinate(cx), RoundCoordinate(rect->top))};
  KitTable().CEllipse(KitHandle(), points);
  return 1;
}

int32_t CExInsoFilt::ExDrawLine(const FixedPoint* from, const FixedPoint* to) {
  if (from == nullptr || to == nullptr) return 1;
  const KitPoint points[2] = {MakePoint(Host().RoundFixedToShort(from->h), Host().RoundFixedToShort(from->v)),
                              MakePoint(Host().RoundFixedToShort(to->h), Host().RoundFixedToShort(to->v))};
  WriteAttribute(kVerbFrame, true);
  KitTable().CLine(KitHandle(), 2, points);
  return 1;
}

}  // namespace lm::exporter
