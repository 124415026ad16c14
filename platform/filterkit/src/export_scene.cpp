// The scene of a drawing: primitives painted with the attributes in force.
#include "export_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace filterkit::detail {
namespace {

constexpr double kArc = 0.5522847498307936;  // control distance of a quarter circle

double X(const KitPoint& p) { return CellValue(p.x); }
double Y(const KitPoint& p) { return CellValue(p.y); }

PathOp Op(PathOp::Kind kind, double x, double y) { return {kind, {x, 0, 0}, {y, 0, 0}}; }
PathOp Curve(double x1, double y1, double x2, double y2, double x3, double y3) {
  return {PathOp::kCurve, {x1, x2, x3}, {y1, y2, y3}};
}

// Where the ops of a primitive go: into the clip being outlined, into the
// figure being built, or onto the page as a shape of their own.
void Paint(Scene& scene, std::vector<PathOp> ops, bool closed) {
  if (scene.regionDepth > 0) {
    scene.region.insert(scene.region.end(), ops.begin(), ops.end());
    return;
  }
  if (scene.figureDepth > 0) {
    scene.figure.insert(scene.figure.end(), ops.begin(), ops.end());
    return;
  }
  SceneItem item;
  item.ops = std::move(ops);
  if (closed) {
    item.fill = scene.interior != 4;
    item.fillColour = scene.fillColour;
    const auto pattern = scene.patterns.find(scene.patternIndex);
    if (scene.interior == 2 && pattern != scene.patterns.end() && scene.patternWidth > 0 && scene.patternHeight > 0) {
      item.pattern = pattern->second;
      item.patternWidth = scene.patternWidth;
      item.patternHeight = scene.patternHeight;
      item.patternX = scene.referenceX;
      item.patternY = scene.referenceY;
    }
    item.stroke = scene.edgeVisible;
    item.strokeColour = scene.edge.colour;
    item.width = scene.edge.width;
    item.lineType = scene.edge.type;
  } else {
    item.stroke = true;
    item.strokeColour = scene.line.colour;
    item.width = scene.line.width;
    item.lineType = scene.line.type;
  }
  if (item.fill || item.stroke) scene.items.push_back(std::move(item));
}

}  // namespace

Rgb ResolveColour(const Scene& scene, int16_t mode, const KitColour& colour) {
  const uint8_t* b = colour.bytes;
  const auto cell = [b](int i) { return uint8_t(lm::LoadLE32(b + 4 * i)); };
  switch (mode) {
    case kColourModeIndexed: {
      const auto index = int16_t(lm::LoadLE16(b));
      return index >= 0 && index < 256 ? scene.table[size_t(index)] : Rgb{};
    }
    case kColourModeDirect: return {cell(0), cell(1), cell(2)};
    default:
      if (lm::LoadLE32(b) == kModelCmyk) {
        const auto ink = [&](int i) { return uint8_t(255 - std::min(255, int(cell(i)) + int(cell(7)))); };
        return {ink(4), ink(5), ink(6)};
      }
      return {cell(4), cell(5), cell(6)};
  }
}

void ScenePolyline(Scene& scene, const KitPoint* points, int count, bool closed) {
  std::vector<PathOp> ops;
  for (int i = 0; i < count; ++i) ops.push_back(Op(i == 0 ? PathOp::kMove : PathOp::kLine, X(points[i]), Y(points[i])));
  if (closed && count > 0) ops.push_back(Op(PathOp::kClose, 0, 0));
  Paint(scene, std::move(ops), closed);
}

void SceneBezier(Scene& scene, const KitPoint* points, int count) {
  if (count < 1) return;
  std::vector<PathOp> ops{Op(PathOp::kMove, X(points[0]), Y(points[0]))};
  for (int i = 1; i + 2 < count; i += 3)
    ops.push_back(
        Curve(X(points[i]), Y(points[i]), X(points[i + 1]), Y(points[i + 1]), X(points[i + 2]), Y(points[i + 2])));
  // Inside a figure each part closes; on its own the curve stays open.
  if (scene.figureDepth > 0) ops.push_back(Op(PathOp::kClose, 0, 0));
  Paint(scene, std::move(ops), false);
}

void SceneRectangle(Scene& scene, const KitPoint* corners, double rx, double ry) {
  const double x0 = std::min(X(corners[0]), X(corners[1])), x1 = std::max(X(corners[0]), X(corners[1]));
  const double y0 = std::min(Y(corners[0]), Y(corners[1])), y1 = std::max(Y(corners[0]), Y(corners[1]));
  rx = std::min(std::fabs(rx), (x1 - x0) / 2);
  ry = std::min(std::fabs(ry), (y1 - y0) / 2);
  std::vector<PathOp> ops;
  if (rx <= 0 || ry <= 0) {
    ops = {Op(PathOp::kMove, x0, y0), Op(PathOp::kLine, x1, y0), Op(PathOp::kLine, x1, y1), Op(PathOp::kLine, x0, y1),
           Op(PathOp::kClose, 0, 0)};
  } else {
    const double kx = rx * kArc, ky = ry * kArc;
    ops = {Op(PathOp::kMove, x0 + rx, y0),
           Op(PathOp::kLine, x1 - rx, y0),
           Curve(x1 - rx + kx, y0, x1, y0 + ry - ky, x1, y0 + ry),
           Op(PathOp::kLine, x1, y1 - ry),
           Curve(x1, y1 - ry + ky, x1 - rx + kx, y1, x1 - rx, y1),
           Op(PathOp::kLine, x0 + rx, y1),
           Curve(x0 + rx - kx, y1, x0, y1 - ry + ky, x0, y1 - ry),
           Op(PathOp::kLine, x0, y0 + ry),
           Curve(x0, y0 + ry - ky, x0 + rx - kx, y0, x0 + rx, y0),
           Op(PathOp::kClose, 0, 0)};
  }
  Paint(scene, std::move(ops), true);
}

// An ellipse from its centre and two conjugate semi-diameters a and b.
void SceneEllipse(Scene& scene, double cx, double cy, double ax, double ay, double bx, double by) {
  const auto at = [&](double c, double s) { return std::pair{cx + ax * c + bx * s, cy + ay * c + by * s}; };
  std::vector<PathOp> ops;
  const auto [sx, sy] = at(1, 0);
  ops.push_back(Op(PathOp::kMove, sx, sy));
  for (int q = 0; q < 4; ++q) {
    const double t0 = q * std::numbers::pi / 2, t1 = t0 + std::numbers::pi / 2;
    const auto [x0, y0] = at(std::cos(t0), std::sin(t0));
    const auto [x3, y3] = at(std::cos(t1), std::sin(t1));
    const auto [d0x, d0y] = std::pair{-ax * std::sin(t0) + bx * std::cos(t0), -ay * std::sin(t0) + by * std::cos(t0)};
    const auto [d1x, d1y] = std::pair{-ax * std::sin(t1) + bx * std::cos(t1), -ay * std::sin(t1) + by * std::cos(t1)};
    ops.push_back(Curve(x0 + kArc * d0x, y0 + kArc * d0y, x3 - kArc * d1x, y3 - kArc * d1y, x3, y3));
  }
  ops.push_back(Op(PathOp::kClose, 0, 0));
  Paint(scene, std::move(ops), true);
}

void SceneText(Scene& scene, const KitPoint& at, const char* text) {
  if (scene.regionDepth > 0 || text == nullptr || *text == '\0') return;
  SceneItem item;
  item.kind = SceneItem::kText;
  item.text = text;
  item.font = scene.font;
  item.x = X(at);
  item.y = Y(at);
  item.height = scene.textHeight;
  item.angle = scene.textAngle;
  item.fillColour = scene.textColour;
  scene.items.push_back(std::move(item));
}

void SceneBeginFigure(Scene& scene) { ++scene.figureDepth; }

void SceneEndFigure(Scene& scene) {
  if (scene.figureDepth == 0) return;
  if (--scene.figureDepth > 0) return;
  std::vector<PathOp> ops = std::move(scene.figure);
  scene.figure.clear();
  if (!ops.empty()) Paint(scene, std::move(ops), true);
}

void SceneBeginRegion(Scene& scene) { ++scene.regionDepth; }
void SceneEndRegion(Scene& scene) {
  if (scene.regionDepth > 0) --scene.regionDepth;
}

void SceneRegionIndicator(Scene& scene, int16_t value) {
  if (value == 2 && scene.regionDepth == 0) {
    SceneItem clip;
    clip.kind = SceneItem::kClipBegin;
    clip.ops = std::move(scene.region);
    scene.region.clear();
    scene.items.push_back(std::move(clip));
    ++scene.clipsOpen;
  } else if (value == 1 && scene.clipsOpen > 0) {
    SceneItem end;
    end.kind = SceneItem::kClipEnd;
    scene.items.push_back(std::move(end));
    --scene.clipsOpen;
  }
}

void SceneEndPicture(Scene& scene) {
  while (scene.clipsOpen > 0) SceneRegionIndicator(scene, 1);
  scene.figureDepth = scene.regionDepth = 0;
  scene.figure.clear();
  scene.region.clear();
}

}  // namespace filterkit::detail
