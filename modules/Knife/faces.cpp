// Components, faces, regions and labels. The depth-first walks of the
// components and of the orientation use explicit stacks: their depth can
// reach the number of nodes or edges.
#include "faces.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "arrangement.h"
#include "ray_candidates.h"
#include "segment_split.h"

namespace lm::knife {
namespace {

int32_t FacesAbs(int32_t v) { return v < 0 ? -v : v; }

// The node a directed edge leaves and the node it reaches.
int32_t TailNode(const Engine& engine, int32_t directed) {
  const CombineEdge& e = engine.edges[size_t(FacesAbs(directed))];
  return directed > 0 ? e.startNode : e.endNode;
}
int32_t HeadNode(const Engine& engine, int32_t directed) {
  const CombineEdge& e = engine.edges[size_t(FacesAbs(directed))];
  return directed > 0 ? e.endNode : e.startNode;
}

int32_t& SideFace(CombineEdge& e, int32_t directed) { return directed > 0 ? e.forwardFace : e.reverseFace; }

// The test point of a face: the start vertex of the first sub-edge of its
// first edge.
int32_t TestSubEdge(const Engine& engine, int32_t face) {
  return engine.edges[size_t(FacesAbs(engine.faces[size_t(face)].edges.front()))].firstSubEdge;
}

// The y (rightward ray) or x derivative of an edge at a crossing; at the
// ends the stored tangents.
Vec2 CrossingDerivative(const Engine& engine, int32_t edge, double t) {
  const SubEdge& sub = engine.subEdges[size_t(engine.edges[size_t(edge)].firstSubEdge)];
  if (t == 0) return engine.tangents[size_t(sub.startTangent)];
  if (t == 1) return engine.tangents[size_t(sub.endTangent)];
  return BezierDerivative(engine.edgeCurves[size_t(edge)], t);
}

}  // namespace

void LabelComponents(Engine& engine) {
  engine.componentCount = 0;
  std::vector<int32_t> stack;
  for (int32_t n = 1; n <= engine.nodeCount(); ++n) {
    if (engine.nodes[size_t(n)].state != -1) continue;
    const int32_t component = ++engine.componentCount;
    engine.nodes[size_t(n)].state = component;
    stack.push_back(n);
    while (!stack.empty()) {
      const int32_t at = stack.back();
      stack.pop_back();
      for (int32_t e : engine.nodes[size_t(at)].edges) {
        const CombineEdge& edge = engine.edges[size_t(e)];
        const int32_t other = edge.startNode == at ? edge.endNode : edge.startNode;
        if (engine.nodes[size_t(other)].state == -1) {
          engine.nodes[size_t(other)].state = component;
          stack.push_back(other);
        }
      }
    }
  }
  for (int32_t e = 1; e <= engine.edgeCount(); ++e) {
    CombineEdge& edge = engine.edges[size_t(e)];
    if (edge.state != 0) edge.state = engine.nodes[size_t(edge.startNode)].state;
  }
}

namespace {

void TraceFace(Engine& engine, int32_t first, int32_t component) {
  const int32_t face = int32_t(engine.faces.size());
  engine.faces.push_back(CombineFace{});
  engine.faces.back().component = component;
  std::vector<int32_t> walked;
  int32_t d = first;
  // Every edge side is walked at most once, so the walk ends within them.
  const size_t limit = 2 * size_t(engine.edgeCount()) + 1;
  for (;;) {
    walked.push_back(d);
    int32_t& side = SideFace(engine.edges[size_t(FacesAbs(d))], d);
    if (side != 0 || walked.size() > limit) {
      engine.SetError(kErrorFaceSideTaken);
      engine.faces.back().edges = std::move(walked);
      return;
    }
    side = face;
    const int32_t head = HeadNode(engine, d);
    const auto& list = engine.nodes[size_t(head)].edges;
    const auto at = std::find(list.begin(), list.end(), FacesAbs(d));
    if (at == list.end()) {
      engine.SetError(kErrorFaceSideTaken);
      engine.faces.back().edges = std::move(walked);
      return;
    }
    const int32_t next = (at + 1 == list.end()) ? list.front() : *(at + 1);
    d = engine.edges[size_t(next)].startNode == head ? next : -next;
    if (d == first) break;
  }
  double area = 0;
  for (int32_t w : walked) {
    const CombineEdge& edge = engine.edges[size_t(FacesAbs(w))];
    if (edge.forwardFace == edge.reverseFace) continue;
    area += w > 0 ? edge.areaTerm : -edge.areaTerm;
  }
  CombineFace& f = engine.faces[size_t(face)];
  f.area = area;
  f.orientation = area > 0 ? 1 : (area < 0 ? -1 : 0);
  f.edges = std::move(walked);
}

}  // namespace

void TraceFaces(Engine& engine) {
  engine.faces.assign(1, CombineFace{});
  // Edges of each component, in edge order.
  std::vector<std::vector<int32_t>> byComponent(size_t(engine.componentCount + 1));
  for (int32_t e = 1; e <= engine.edgeCount(); ++e) {
    const int32_t state = engine.edges[size_t(e)].state;
    if (state > 0) byComponent[size_t(state)].push_back(e);
  }
  for (int32_t c = 1; c <= engine.componentCount && !engine.failed(); ++c) {
    for (int32_t e : byComponent[size_t(c)]) {
      if (engine.edges[size_t(e)].forwardFace == 0) TraceFace(engine, e, c);
      if (engine.failed()) return;
      if (engine.edges[size_t(e)].reverseFace == 0) TraceFace(engine, -e, c);
      if (engine.failed()) return;
    }
  }
}

double RayHit(int32_t axis, Vec2 from, const Bezier& curve, double* parameter) {
  const bool rightward = axis == 0;
  double c[4], largest = 0;
  for (int32_t k = 0; k < 4; ++k) {
    const double across = rightward ? curve.p[k].y : curve.p[k].x;
    largest = std::max(largest, std::fabs(across));
    c[k] = across - (rightward ? from.y : from.x);
  }
  const double tol = 1e-10 * std::max(1.0, largest);
  bool above = true, below = true;
  for (double& v : c) {
    if (std::fabs(v) <= tol) v = 0;
    above = above && v > 0;
    below = below && v < 0;
  }
  if (above || below) return -1;
  const BernsteinRoots r = FindBernsteinRoots(c);
  if (r.count == 0) return -1;
  if (r.count == -1) return -2;
  double best = -1;
  for (int32_t i = 0; i < r.count; ++i) {
    const Vec2 at = BezierPoint(curve, r.roots[i]);
    const double distance = rightward ? at.x - from.x : at.y - from.y;
    if (distance > 0 && (best < 0 || distance <= best)) {
      best = distance;
      *parameter = r.roots[i];
    }
  }
  return best;
}

bool IsInsideFace(const Engine& engine, int32_t subEdge, int32_t face) {
  const Vec2 from = engine.vertices[size_t(engine.subEdges[size_t(subEdge)].startVertex)];
  double nearest = -1, at = 0;
  int32_t hit = 0;
  for (int32_t d : engine.faces[size_t(face)].edges) {
    const CombineEdge& edge = engine.edges[size_t(FacesAbs(d))];
    if (edge.forwardFace == edge.reverseFace) continue;
    double t = 0;
    const double distance = RayHit(0, from, engine.edgeCurves[size_t(FacesAbs(d))], &t);
    if (distance > 0 && (nearest < 0 || distance < nearest)) {
      nearest = distance;
      at = t;
      hit = d;
    }
  }
  if (hit == 0) return false;
  double dy = CrossingDerivative(engine, FacesAbs(hit), at).y;
  if (hit < 0) dy = -dy;
  return dy > 0;
}

void BuildRegions(Engine& engine) {
  engine.regions.clear();
  const int32_t faces = engine.faceCount();
  if (engine.componentCount == 0 || faces == 0) return;
  // Faces of each component are consecutive.
  std::vector<int32_t> firstFace(size_t(engine.componentCount + 2), faces + 1);
  for (int32_t f = faces; f >= 1; --f) firstFace[size_t(engine.faces[size_t(f)].component)] = f;
  firstFace[size_t(engine.componentCount + 1)] = faces + 1;
  for (int32_t c = engine.componentCount; c >= 1; --c) {
    if (firstFace[size_t(c)] > faces) firstFace[size_t(c)] = firstFace[size_t(c + 1)];
  }
  for (int32_t c = 1; c <= engine.componentCount; ++c) {
    int32_t outer = 0;
    for (int32_t f = firstFace[size_t(c)]; f < firstFace[size_t(c + 1)]; ++f) {
      if (engine.faces[size_t(f)].orientation > 0) continue;
      if (outer != 0) {
        engine.SetError(kErrorTwoOuterFaces);
        return;
      }
      outer = f;
    }
    if (outer == 0) {
      engine.SetError(kErrorNoOuterFace);
      return;
    }
    std::vector<CombineRegion> added;
    for (int32_t f = firstFace[size_t(c)]; f < firstFace[size_t(c + 1)]; ++f) {
      if (f != outer) added.push_back(CombineRegion{f, {}});
    }
    if (c == 1) {
      engine.regions.push_back(CombineRegion{0, {outer}});
      for (CombineRegion& r : added) engine.regions.push_back(std::move(r));
      continue;
    }
    const int32_t test = TestSubEdge(engine, outer);
    size_t containing = 0;
    for (size_t r = engine.regions.size(); r-- > 1;) {
      if (IsInsideFace(engine, test, engine.regions[r].face)) {
        containing = r;
        break;
      }
    }
    CombineRegion& home = engine.regions[containing];
    // Earlier holes that lie inside one of the new faces move there.
    for (int32_t& hole : home.holes) {
      if (hole == 0) continue;
      const int32_t holeTest = TestSubEdge(engine, hole);
      for (CombineRegion& r : added) {
        if (IsInsideFace(engine, holeTest, r.face)) {
          r.holes.push_back(hole);
          hole = 0;
          break;
        }
      }
    }
    home.holes.push_back(outer);
    size_t insertAt;
    if (containing + 1 == engine.regions.size()) {
      insertAt = engine.regions.size();
    } else if (containing == 0) {
      insertAt = 1;
    } else {
      const int32_t homeComponent = engine.faces[size_t(engine.regions[containing].face)].component;
      insertAt = engine.regions.size();
      for (size_t r = containing + 1; r < engine.regions.size(); ++r) {
        if (engine.faces[size_t(engine.regions[r].face)].component != homeComponent) {
          insertAt = r;
          break;
        }
      }
    }
    engine.regions.insert(engine.regions.begin() + ptrdiff_t(insertAt), std::make_move_iterator(added.begin()),
                          std::make_move_iterator(added.end()));
  }
}

void CompactRegions(Engine& engine) {
  for (size_t r = 0; r < engine.regions.size(); ++r) {
    auto& holes = engine.regions[r].holes;
    holes.erase(std::remove(holes.begin(), holes.end(), 0), holes.end());
    if (engine.regions[r].face != 0) engine.faces[size_t(engine.regions[r].face)].parent = int32_t(r);
    for (int32_t h : holes) engine.faces[size_t(h)].parent = -int32_t(r);
  }
}

int32_t CountOddNodes(const Engine& engine) {
  int32_t odd = 0;
  for (int32_t n = 1; n <= engine.nodeCount(); ++n) {
    const CombineNode& node = engine.nodes[size_t(n)];
    if (node.state != 0 && (node.edges.size() & 1) != 0) ++odd;
  }
  return odd;
}

namespace {

void PreLabel(Engine& engine, int32_t column) {
  for (int32_t e = 1; e <= engine.edgeCount(); ++e) {
    int8_t& label = engine.labels.at(e, column);
    if (label == 0) {
      label = kLabelNotOnPath;
    } else if (engine.edges[size_t(e)].state == 0) {
      label = engine.closedCounts.at(e, column) != 0 ? kLabelEvenClosed : kLabelEvenOpen;
    } else {
      label = kLabelAllEdges;
    }
  }
}

// Orients the component's edges from `start` at `node`: around every node
// the boundary alternates between the two senses.
void OrientFrom(Engine& engine, int32_t node, int32_t start, int32_t column) {
  struct Frame {
    int32_t node;
    int32_t directed;
    size_t position;  // of the directed edge in the node's list
    size_t next;      // next list position to look at
  };
  std::vector<Frame> stack;
  auto enter = [&](int32_t at, int32_t directed) {
    CombineEdge& edge = engine.edges[size_t(FacesAbs(directed))];
    edge.state = -edge.state;
    engine.labels.at(FacesAbs(directed), column) = int8_t(directed > 0 ? 1 : -1);
    const auto& list = engine.nodes[size_t(at)].edges;
    const size_t position = size_t(std::find(list.begin(), list.end(), FacesAbs(directed)) - list.begin());
    stack.push_back(Frame{at, directed, position, 0});
  };
  enter(node, start);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const auto& list = engine.nodes[size_t(frame.node)].edges;
    if (frame.next >= list.size()) {
      stack.pop_back();
      continue;
    }
    const size_t i = frame.next++;
    const int32_t g = list[i];
    if (engine.edges[size_t(g)].state >= 0) continue;
    const CombineEdge& edge = engine.edges[size_t(g)];
    const int32_t other = edge.startNode == frame.node ? edge.endNode : edge.startNode;
    const bool leaves = TailNode(engine, frame.directed) == frame.node;
    int32_t same = leaves ? (edge.startNode == frame.node ? g : -g) : (edge.endNode == frame.node ? g : -g);
    const bool even = ((i > frame.position ? i - frame.position : frame.position - i) & 1) == 0;
    enter(other, even ? same : -same);
  }
}

}  // namespace

void LabelEdges(Engine& engine, int32_t pass) {
  if (pass < 0) {
    for (int32_t c = 1; c <= engine.pathCount; ++c) PreLabel(engine, c);
    return;
  }
  if (pass > 0) PreLabel(engine, pass);
  if (engine.regions.empty()) return;
  std::vector<int32_t> startFace(size_t(engine.componentCount + 1), 0);
  const bool positive = engine.pathNumbers[size_t(pass)] > 0;
  for (int32_t h : engine.regions[0].holes) {
    startFace[size_t(engine.faces[size_t(h)].component)] = positive ? -h : h;
  }
  if (engine.regions.size() > 1 && engine.componentCount > 1) {
    // The sign alternates with the nesting depth.
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t r = 1; r < engine.regions.size(); ++r) {
        const int32_t value = startFace[size_t(engine.faces[size_t(engine.regions[r].face)].component)];
        if (value == 0) continue;
        for (int32_t h : engine.regions[r].holes) {
          int32_t& slot = startFace[size_t(engine.faces[size_t(h)].component)];
          if (slot != 0) continue;
          slot = value < 0 ? h : -h;
          changed = true;
        }
      }
    }
  }
  for (int32_t c = 1; c <= engine.componentCount; ++c) {
    const int32_t value = startFace[size_t(c)];
    if (value == 0) continue;
    int32_t start = engine.faces[size_t(FacesAbs(value))].edges.front();
    if (value < 0) start = -start;
    for (int32_t e = 1; e <= engine.edgeCount(); ++e) {
      if (engine.edges[size_t(e)].state == c) engine.edges[size_t(e)].state = -c;
    }
    if (engine.edges[size_t(FacesAbs(start))].state < 0) OrientFrom(engine, TailNode(engine, start), start, pass);
  }
}

namespace {

// Whether edge e lies inside path c, by a ray to the path's boundary edges
// near its line (`near[axis]`, made from `boundary` on the first ray of its
// direction). Of equal distances the lowest edge wins, as a scan of the
// boundary in edge order would pick.
bool IsEdgeInsidePath(const Engine& engine, int32_t e, int32_t c, const std::vector<int32_t>& boundary,
                      std::optional<RayCandidates> (&near)[2]) {
  const Bezier& curve = engine.edgeCurves[size_t(e)];
  const Vec2 from = BezierPoint(curve, 0.4487989505128276);
  const int32_t axis = std::fabs(curve.p[3].y - curve.p[0].y) <= std::fabs(curve.p[3].x - curve.p[0].x) ? 1 : 0;
  double nearest = -1, at = 0;
  int32_t hit = 0;
  if (!near[axis]) near[axis].emplace(engine.edgeCurves, boundary, axis);
  near[axis]->ForEachNear(axis == 0 ? from.y : from.x, [&](int32_t g) {
    double t = 0;
    const double distance = RayHit(axis, from, engine.edgeCurves[size_t(g)], &t);
    if (distance > 0 && (nearest < 0 || distance < nearest || (distance == nearest && g < hit))) {
      nearest = distance;
      at = t;
      hit = g;
    }
  });
  if (hit == 0) return engine.pathNumbers[size_t(c)] < 0;
  const Vec2 d = CrossingDerivative(engine, hit, at);
  double v = axis == 0 ? d.y : -d.x;
  if (engine.labels.at(hit, c) == -1) v = -v;
  return v > 0;
}

}  // namespace

void ClassifyEdges(Engine& engine) {
  std::vector<int32_t> boundary;
  for (int32_t c = 1; c <= engine.pathCount; ++c) {
    boundary.clear();
    for (int32_t e = 1; e <= engine.edgeCount(); ++e) {
      const int8_t label = engine.labels.at(e, c);
      if (label == 1 || label == -1) boundary.push_back(e);
    }
    const bool passed = engine.labels.at(0, c) != 0;
    const bool positive = engine.pathNumbers[size_t(c)] > 0;
    std::optional<RayCandidates> near[2];
    for (int32_t e = 1; e <= engine.edgeCount(); ++e) {
      int8_t& label = engine.labels.at(e, c);
      if (label <= 1) continue;
      bool inside;
      if (!passed) {
        inside = !positive;
      } else {
        inside = IsEdgeInsidePath(engine, e, c, boundary, near);
      }
      if (!inside) label = int8_t(-label);
    }
  }
}

void FreeFacesAndRegions(Engine& engine) {
  engine.faces.clear();
  engine.faces.shrink_to_fit();
  engine.regions.clear();
  engine.regions.shrink_to_fit();
}

}  // namespace lm::knife
