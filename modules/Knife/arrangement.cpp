// Vertices, nodes, sub-edges, edges and their angular order. The Part-exact
// pairwise comparisons (every vertex with every later one, every sub-edge
// with every later one) are answered from a grid of vertices and from the
// sub-edges grouped by node pair: the same claims in the same order, without
// the quadratic walk.
#include "arrangement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "segment_split.h"

namespace lm::knife {
namespace {

constexpr double kNodeGap = 1e-10;
constexpr double kRatioGap = 1e-10;
constexpr double kShortSubEdge = 1e-10;
constexpr double kAngleGap = 1e-10;
constexpr uint64_t kMaxLabelCells = uint64_t(1) << 30;

int32_t VertexOf(int32_t other) { return -1 - other; }

}  // namespace

void BuildSubEdges(Engine& engine) {
  auto& splits = engine.splits;
  size_t total = 0;
  for (const auto& list : splits) total += list.size();
  const size_t pieces = splits.size();
  engine.vertices.clear();
  engine.vertices.reserve(total);
  engine.subEdges.assign(total - pieces, SubEdge{});
  engine.tangents.assign(2 * (total - pieces), Vec2{});
  size_t next = 0;
  for (size_t i = 0; i < pieces; ++i) {
    const CombineSegment& piece = engine.segments[i];
    auto& list = splits[i];
    for (size_t j = 0; j < list.size(); ++j) {
      SplitEntry& entry = list[j];
      int32_t vertex;
      if (entry.other < 0) {
        vertex = VertexOf(entry.other);
      } else {
        Vec2 point, derivative;
        if (j == 0) {
          point = piece.curve.p[0];
        } else {
          EvaluateSegment(piece, entry.t, &point, &derivative);
        }
        const int32_t other = entry.other;
        if (other != int32_t(i)) {
          Vec2 there;
          EvaluateSegment(engine.segments[size_t(other)], entry.u, &there, &derivative);
          point = 0.5 * (point + there);
        }
        vertex = int32_t(engine.vertices.size());
        engine.vertices.push_back(point);
        if (other != int32_t(i)) {
          // The other piece's matching entry uses the same vertex.
          for (SplitEntry& theirs : splits[size_t(other)]) {
            if (theirs.other == int32_t(i) && theirs.u == entry.t && theirs.t == entry.u) {
              theirs.other = -1 - vertex;
            }
          }
        }
      }
      if (j > 0) {
        SubEdge& ending = engine.subEdges[next - 1];
        ending.endVertex = vertex;
        ending.endParameter = entry.t;
      }
      if (j + 1 < list.size()) {
        SubEdge& starting = engine.subEdges[next];
        starting.piece = int32_t(i);
        starting.straight = piece.bend;
        starting.startVertex = vertex;
        starting.startParameter = entry.t;
        starting.startTangent = int32_t(2 * next);
        starting.endTangent = int32_t(2 * next + 1);
        ++next;
      }
    }
  }
  for (size_t s = 0; s < engine.subEdges.size(); ++s) {
    const SubEdge& sub = engine.subEdges[s];
    const Vec2 chord = engine.vertices[size_t(sub.endVertex)] - engine.vertices[size_t(sub.startVertex)];
    Vec2& start = engine.tangents[2 * s];
    Vec2& end = engine.tangents[2 * s + 1];
    if (sub.straight == 0) {
      start = end = chord;
    } else if (std::fabs(sub.endParameter - sub.startParameter) > kShortSubEdge) {
      const double h = (sub.endParameter - sub.startParameter) / 3;
      const CombineSegment& piece = engine.segments[size_t(sub.piece)];
      Vec2 point, derivative;
      EvaluateSegment(piece, sub.startParameter, &point, &derivative);
      start = h * derivative;
      EvaluateSegment(piece, sub.endParameter, &point, &derivative);
      end = h * derivative;
    } else {
      start = end = (1.0 / 3) * chord;
    }
  }
}

void MergeVertices(Engine& engine) {
  const auto& vertices = engine.vertices;
  const size_t n = vertices.size();
  engine.vertexNode.assign(n, 0);
  engine.nodes.assign(1, CombineNode{});
  // Cells at least as wide as the merge distance: every vertex within it
  // lies in one of the 3 x 3 cells around.
  double largest = 0;
  for (const Vec2& v : vertices) largest = std::max({largest, std::fabs(v.x), std::fabs(v.y)});
  const double cell = std::max(kNodeGap, largest * 1e-17);
  auto key = [cell](double x, double y) {
    const int64_t cx = int64_t(std::floor(x / cell)), cy = int64_t(std::floor(y / cell));
    return std::pair{cx, cy};
  };
  struct PairHash {
    size_t operator()(const std::pair<int64_t, int64_t>& k) const {
      return std::hash<int64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
  };
  std::unordered_map<std::pair<int64_t, int64_t>, std::vector<int32_t>, PairHash> grid;
  grid.reserve(n);
  for (size_t v = 0; v < n; ++v) grid[key(vertices[v].x, vertices[v].y)].push_back(int32_t(v));
  for (size_t v = 0; v < n; ++v) {
    if (engine.vertexNode[v] != 0) continue;
    const int32_t node = int32_t(engine.nodes.size());
    CombineNode opened;
    opened.vertex = int32_t(v);
    engine.nodes.push_back(std::move(opened));
    engine.vertexNode[v] = node;
    const auto [cx, cy] = key(vertices[v].x, vertices[v].y);
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const auto found = grid.find({cx + dx, cy + dy});
        if (found == grid.end()) continue;
        for (int32_t w : found->second) {
          if (size_t(w) <= v || engine.vertexNode[size_t(w)] != 0) continue;
          if (std::fabs(vertices[size_t(w)].x - vertices[v].x) <= kNodeGap &&
              std::fabs(vertices[size_t(w)].y - vertices[v].y) <= kNodeGap) {
            engine.vertexNode[size_t(w)] = node;
          }
        }
      }
    }
  }
}

namespace {

Bezier CurveBetween(const Engine& engine, int32_t startNode, int32_t endNode, int32_t subEdge) {
  const SubEdge& sub = engine.subEdges[size_t(subEdge)];
  Bezier c;
  c.p[0] = engine.vertices[size_t(engine.nodes[size_t(startNode)].vertex)];
  c.p[3] = engine.vertices[size_t(engine.nodes[size_t(endNode)].vertex)];
  if (sub.straight != 0) {
    c.p[1] = c.p[0] + engine.tangents[size_t(sub.startTangent)];
    c.p[2] = c.p[3] - engine.tangents[size_t(sub.endTangent)];
  } else {
    c.p[1] = c.p[0];
    c.p[2] = c.p[3];
  }
  return c;
}

double BulgeRatio(const Bezier& c) { return CurveBulge(c) / ChordLength(c); }

// Adds one to a count and keeps it in a signed byte: past 127 it steps back
// by one instead, which keeps what the passes read of it (its parity and
// that it is not 0).
void CountOnce(int8_t& count) { count = count == 127 ? int8_t(126) : int8_t(count + 1); }

}  // namespace

Bezier EdgeCurve(const Engine& engine, int32_t edge) {
  const CombineEdge& e = engine.edges[size_t(edge)];
  return CurveBetween(engine, e.startNode, e.endNode, e.firstSubEdge);
}

double ChordLength(const Bezier& c) { return VectorLength(c.p[3] - c.p[0]); }

double CurveBulge(const Bezier& c) {
  const Vec2 d1 = c.p[1] - c.p[0], d2 = c.p[2] - c.p[1], d3 = c.p[3] - c.p[2];
  return -0.15 * (3 * Cross(d3, d1) + 2 * Cross(d3, d2) + 2 * Cross(d2, d1));
}

double EdgeAreaTerm(const Bezier& c) { return 0.5 * Cross(c.p[0], c.p[3]) + CurveBulge(c); }

void BuildEdges(Engine& engine) {
  const size_t count = engine.subEdges.size();
  std::vector<int32_t> startNode(count), endNode(count);
  // Sub-edges by their unordered node pair, in sub-edge order.
  struct PairHash {
    size_t operator()(const std::pair<int32_t, int32_t>& k) const {
      return std::hash<int64_t>()(int64_t(k.first) << 32 | uint32_t(k.second));
    }
  };
  std::unordered_map<std::pair<int32_t, int32_t>, std::vector<int32_t>, PairHash> groups;
  for (size_t s = 0; s < count; ++s) {
    startNode[s] = engine.vertexNode[size_t(engine.subEdges[s].startVertex)];
    endNode[s] = engine.vertexNode[size_t(engine.subEdges[s].endVertex)];
    if (startNode[s] == endNode[s]) continue;
    groups[{std::min(startNode[s], endNode[s]), std::max(startNode[s], endNode[s])}].push_back(int32_t(s));
  }
  engine.subEdgeEdge.assign(count, 0);
  engine.edges.assign(1, CombineEdge{});
  std::vector<double> ratio(count, 0);
  for (size_t s = 0; s < count; ++s) {
    if (startNode[s] != endNode[s]) ratio[s] = BulgeRatio(CurveBetween(engine, startNode[s], endNode[s], int32_t(s)));
  }
  for (size_t s = 0; s < count; ++s) {
    if (startNode[s] == endNode[s] || engine.subEdgeEdge[s] != 0) continue;
    const int32_t edge = int32_t(engine.edges.size());
    CombineEdge opened;
    opened.startNode = startNode[s];
    opened.endNode = endNode[s];
    opened.firstSubEdge = int32_t(s);
    opened.areaTerm = EdgeAreaTerm(CurveBetween(engine, startNode[s], endNode[s], int32_t(s)));
    engine.edges.push_back(opened);
    engine.subEdgeEdge[s] = edge;
    for (int32_t other : groups[{std::min(startNode[s], endNode[s]), std::max(startNode[s], endNode[s])}]) {
      if (size_t(other) <= s || engine.subEdgeEdge[size_t(other)] != 0) continue;
      const bool same = startNode[size_t(other)] == startNode[s];
      if ((same && std::fabs(ratio[size_t(other)] - ratio[s]) <= kRatioGap) ||
          (!same && std::fabs(ratio[size_t(other)] + ratio[s]) <= kRatioGap)) {
        engine.subEdgeEdge[size_t(other)] = edge;
      }
    }
  }
  const int32_t edges = engine.edgeCount();
  const int32_t paths = engine.pathCount;
  // Two tables of a byte per edge and path: refused as out of memory beyond
  // what a drawing could need, before the allocator is asked for it.
  if (uint64_t(edges + 1) * uint64_t(paths + 1) > kMaxLabelCells) {
    engine.SetError(kCombineOutOfMemory);
    return;
  }
  engine.labels.Reset(edges + 1, paths + 1);
  engine.closedCounts.Reset(edges + 1, paths + 1);
  engine.contributions.assign(size_t(paths + 1), 0);
  for (size_t s = 0; s < count; ++s) {
    const int32_t edge = engine.subEdgeEdge[s];
    if (edge == 0) continue;
    const CombineSegment& piece = engine.segments[size_t(engine.subEdges[s].piece)];
    CountOnce(engine.labels.at(edge, piece.pathNumber));
    if (piece.openMark == 0) CountOnce(engine.closedCounts.at(edge, piece.pathNumber));
  }
  engine.vertexNode.clear();
  engine.vertexNode.shrink_to_fit();
  // A zero tangent is replaced by the direction the curve takes just inside.
  for (int32_t e = 1; e <= edges; ++e) {
    const SubEdge& sub = engine.subEdges[size_t(engine.edges[size_t(e)].firstSubEdge)];
    Vec2& start = engine.tangents[size_t(sub.startTangent)];
    Vec2& end = engine.tangents[size_t(sub.endTangent)];
    if (VectorLength(start) == 0) start = (1.0 / 3) * BezierDerivative(EdgeCurve(engine, e), 1e-10);
    if (VectorLength(end) == 0) end = (1.0 / 3) * BezierDerivative(EdgeCurve(engine, e), 0.9999999999);
  }
  engine.edgeCurves.assign(size_t(edges + 1), Bezier{});
  for (int32_t e = 1; e <= edges; ++e) engine.edgeCurves[size_t(e)] = EdgeCurve(engine, e);
}

void SelectPassEdges(Engine& engine, int32_t selector) {
  for (CombineNode& node : engine.nodes) {
    node.state = 0;
    node.edges.clear();
  }
  for (int32_t e = 1; e <= engine.edgeCount(); ++e) {
    CombineEdge& edge = engine.edges[size_t(e)];
    edge.state = 0;
    edge.forwardFace = edge.reverseFace = 0;
    bool active;
    if (selector == -1) {
      active = true;
    } else if (selector < -1) {
      active = (engine.closedCounts.at(e, -selector - 1) & 1) != 0;
    } else if (selector >= 1) {
      active = (engine.labels.at(e, selector) & 1) != 0;
    } else {
      active = engine.labels.at(e, 0) != 0;
    }
    if (!active) continue;
    edge.state = -1;
    engine.nodes[size_t(edge.startNode)].edges.push_back(e);
    engine.nodes[size_t(edge.endNode)].edges.push_back(e);
    engine.nodes[size_t(edge.startNode)].state = -1;
    engine.nodes[size_t(edge.endNode)].state = -1;
  }
}

Vec2 OutgoingTangent(const Engine& engine, int32_t edge, int32_t node) {
  const CombineEdge& e = engine.edges[size_t(edge)];
  const SubEdge& sub = engine.subEdges[size_t(e.firstSubEdge)];
  if (e.startNode == node) return engine.tangents[size_t(sub.startTangent)];
  return -1.0 * engine.tangents[size_t(sub.endTangent)];
}

double ExitAngle(const Bezier& curve, bool reversed, double d) {
  const Vec2 n = reversed ? curve.p[3] : curve.p[0];
  // Sides: y = n.y + d, y = n.y - d, x = n.x + d, x = n.x - d.
  for (int32_t side = 0; side < 4; ++side) {
    const bool horizontal = side < 2;
    const double position = horizontal ? (side == 0 ? n.y + d : n.y - d) : (side == 2 ? n.x + d : n.x - d);
    double largest = 0;
    double c[4];
    for (int32_t k = 0; k < 4; ++k) {
      const double v = horizontal ? curve.p[k].y : curve.p[k].x;
      largest = std::max(largest, std::fabs(v));
      c[k] = v - position;
    }
    for (double& v : c) {
      if (std::fabs(v) <= 1e-10 * std::max(1.0, largest)) v = 0;
    }
    const BernsteinRoots r = FindBernsteinRoots(c);
    if (r.count <= 0) continue;
    const Vec2 at = BezierPoint(curve, reversed ? r.roots[r.count - 1] : r.roots[0]);
    const double offset = horizontal ? at.x - n.x : at.y - n.y;
    switch (side) {
      case 0:
        if (offset >= -d && offset < d) return TangentAngle({offset, d});
        break;
      case 1:
        if (offset > -d && offset <= d) return TangentAngle({offset, -d});
        break;
      case 2:
        if (offset > -d && offset <= d) return TangentAngle({d, offset});
        break;
      default:
        if (offset >= -d && offset < d) return TangentAngle({-d, offset});
        break;
    }
  }
  return 0;
}

namespace {

// Descending by key, by the exchange order that the faces rely on.
void SortByKeys(std::vector<int32_t>& list, std::vector<double>& keys) {
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (keys[i] < keys[j]) {
        std::swap(keys[i], keys[j]);
        std::swap(list[i], list[j]);
      }
    }
  }
}

}  // namespace

void SortNodeEdges(Engine& engine) {
  std::vector<double> keys;
  for (int32_t n = 1; n <= engine.nodeCount(); ++n) {
    CombineNode& node = engine.nodes[size_t(n)];
    if (node.state == 0 || node.edges.size() <= 2) continue;
    keys.resize(node.edges.size());
    double shortest = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < node.edges.size(); ++i) {
      keys[i] = TangentAngle(OutgoingTangent(engine, node.edges[i], n));
      shortest = std::min(shortest, ChordLength(engine.edgeCurves[size_t(node.edges[i])]));
    }
    const double d = 0.3 * shortest;
    SortByKeys(node.edges, keys);
    bool close = false;
    for (size_t i = 0; i < keys.size() && !close; ++i) {
      close = std::fabs(keys[i] - keys[(i + 1) % keys.size()]) < kAngleGap;
    }
    if (!close) continue;
    for (size_t i = 0; i < node.edges.size(); ++i) {
      const int32_t e = node.edges[i];
      keys[i] = ExitAngle(engine.edgeCurves[size_t(e)], engine.edges[size_t(e)].startNode != n, d);
    }
    SortByKeys(node.edges, keys);
  }
}

}  // namespace lm::knife
