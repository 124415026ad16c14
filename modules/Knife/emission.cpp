// Result emission: which regions and edges each operation hands out, the
// paths built from them, and the attribute values each result carries.
#include <cstdlib>

#include "faces.h"
#include "passes.h"

namespace lm::knife {
namespace {

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

void ClearContributions(Engine& engine) { std::fill(engine.contributions.begin(), engine.contributions.end(), 0); }

// Flags every path that runs along the edge (a label below 10 in magnitude).
void FlagPathsOn(Engine& engine, int32_t edge) {
  for (int32_t c = 1; c <= engine.pathCount; ++c) {
    if (std::abs(engine.labels.at(edge, c)) < kLabelNotOnPath) engine.contributions[size_t(c)] = 1;
  }
}

void AppendPoint(ResultPath& result, Vec2 p) {
  result.points.push_back(p.x);
  result.points.push_back(p.y);
}

// One segment per directed edge: the edge's curve, reversed for -e.
void AppendDirectedEdge(const Engine& engine, int32_t directed, ResultPath& result) {
  const Bezier& c = engine.edgeCurves[size_t(Abs(directed))];
  for (int32_t k = 0; k < 4; ++k) AppendPoint(result, c.p[directed > 0 ? k : 3 - k]);
}

void AppendFace(Engine& engine, int32_t face, ResultPath& result, bool mark) {
  const auto& edges = engine.faces[size_t(face)].edges;
  for (int32_t d : edges) {
    AppendDirectedEdge(engine, d, result);
    if (mark) FlagPathsOn(engine, Abs(d));
  }
  result.counts.push_back(int32_t(4 * edges.size()));
}

void BuildRegionResult(Engine& engine, size_t region, ResultPath& result, bool mark) {
  const CombineRegion& r = engine.regions[region];
  if (r.face != 0) AppendFace(engine, r.face, result, mark);
  for (int32_t h : r.holes) AppendFace(engine, h, result, mark);
}

bool RegionTouchesClosedPath(Engine& engine, size_t region) {
  if (region == 0) return false;
  ClearContributions(engine);
  const CombineRegion& r = engine.regions[region];
  bool any = false;
  auto look = [&](int32_t face) {
    for (int32_t d : engine.faces[size_t(face)].edges) {
      for (int32_t c = 1; c <= engine.pathCount; ++c) {
        const int8_t label = engine.labels.at(Abs(d), c);
        if ((d > 0 && label == 1) || (d < 0 && label == -1) || label > 1) {
          engine.contributions[size_t(c)] = 1;
          any = true;
        }
      }
    }
  };
  look(r.face);
  for (int32_t h : r.holes) look(h);
  return any;
}

bool ChainContinues(const Engine& engine, int32_t a, int32_t b) {
  bool shared = false;
  for (int32_t c = 1; c <= engine.pathCount && !shared; ++c) {
    shared = std::abs(engine.labels.at(a, c)) < kLabelNotOnPath && std::abs(engine.labels.at(b, c)) < kLabelNotOnPath;
  }
  if (!shared) return false;
  const CombineEdge& ea = engine.edges[size_t(a)];
  const CombineEdge& eb = engine.edges[size_t(b)];
  return engine.subEdges[size_t(eb.firstSubEdge)].piece == engine.subEdges[size_t(ea.firstSubEdge)].piece + 1 &&
         ea.endNode == eb.startNode && engine.nodes[size_t(ea.endNode)].degree == 2;
}

// The attribute values of a result from the flagged paths; 404 when none.
int32_t AttachAttributes(Engine& engine, int32_t mode, ResultPath& result) {
  result.attributes.clear();
  if (mode == kEmitIntersect) {
    for (int32_t c = 1; c <= engine.pathCount; ++c) result.attributes.push_back(engine.attributes[size_t(c)]);
    return 0;
  }
  for (int32_t c = 1; c <= engine.pathCount; ++c) {
    if (engine.contributions[size_t(c)] == 0) continue;
    if (mode == kEmitOutline || mode == kEmitUnion) result.attributes.clear();
    result.attributes.push_back(engine.attributes[size_t(c)]);
  }
  return result.attributes.empty() ? kErrorNoContributor : 0;
}

}  // namespace

bool IsRegionFilled(const Engine& engine, size_t region) {
  const CombineRegion& r = engine.regions[region];
  int32_t face = r.face;
  if (region == 0) face = r.holes.empty() ? 0 : r.holes.front();
  if (face == 0) return false;
  const int32_t d = engine.faces[size_t(face)].edges.front();
  const int8_t label = engine.labels.at(Abs(d), 0);
  return (d > 0 && label >= 1) || (d < 0 && label <= -1);
}

bool IsFreeDoubledEdge(const Engine& engine, int32_t edge, int32_t mode) {
  if (mode == kEmitKnifeCut) {
    for (int32_t c = 1; c <= engine.pathCount; ++c) {
      const int8_t label = engine.labels.at(edge, c);
      if (label == 1 || label == -1 || label > 0) return false;
    }
    return true;
  }
  bool doubled = false;
  const int8_t outside = mode == kEmitUnion ? 10 : -10;
  for (int32_t c = 1; c <= engine.pathCount; ++c) {
    const int8_t label = engine.labels.at(edge, c);
    if (label == outside) return false;
    doubled = doubled || label == 5 || label == -5;
  }
  return doubled && engine.labels.at(edge, 0) == 0;
}

void AppendRegion(Engine& engine, size_t region, ResultPath& result) {
  BuildRegionResult(engine, region, result, true);
}

void AppendFreeEdge(Engine& engine, int32_t edge, ResultPath& result) {
  const Bezier& c = engine.edgeCurves[size_t(edge)];
  for (int32_t k = 0; k < 4; ++k) AppendPoint(result, c.p[k]);
  for (int32_t k = 3; k >= 0; --k) AppendPoint(result, c.p[k]);
  result.counts.push_back(8);
  FlagPathsOn(engine, edge);
}

int32_t EmitResults(Engine& engine, int32_t mode) {
  if (mode == kEmitExclusive) return engine.results.empty() ? int32_t(kCombineNoResult) : 0;
  engine.results.clear();
  const int32_t edges = engine.edgeCount();
  if (mode == kEmitFaces || mode == kEmitOutline) {
    if (engine.regions.empty()) return kCombineNoResult;
    for (size_t r = 0; r < engine.regions.size(); ++r) {
      ClearContributions(engine);
      ResultPath result;
      BuildRegionResult(engine, r, result, true);
      if (const int32_t status = AttachAttributes(engine, mode, result); status != 0) return status;
      engine.results.push_back(std::move(result));
      if (mode == kEmitOutline) break;
    }
    return 0;
  }
  if (mode == kEmitIntersect || mode == kEmitUnion) {
    ClearContributions(engine);
    ResultPath result;
    for (size_t r = 0; r < engine.regions.size(); ++r) {
      if (IsRegionFilled(engine, r)) AppendRegion(engine, r, result);
    }
    for (int32_t e = 1; e <= edges; ++e) {
      if (IsFreeDoubledEdge(engine, e, mode)) AppendFreeEdge(engine, e, result);
    }
    if (result.counts.empty()) return kCombineNoResult;
    if (const int32_t status = AttachAttributes(engine, mode, result); status != 0) return status;
    engine.results.push_back(std::move(result));
    return 0;
  }
  // The knife cut: the areas that touch a closed path, then the open chains.
  for (size_t r = 0; r < engine.regions.size(); ++r) {
    if (!RegionTouchesClosedPath(engine, r)) continue;
    ResultPath result;
    BuildRegionResult(engine, r, result, false);
    if (const int32_t status = AttachAttributes(engine, mode, result); status != 0) return status;
    engine.results.push_back(std::move(result));
  }
  int32_t previous = 0;
  bool open = false;
  ResultPath chain;
  for (int32_t e = 1; e <= edges; ++e) {
    if (!IsFreeDoubledEdge(engine, e, mode)) continue;
    if (!(open && ChainContinues(engine, previous, e))) {
      if (open) {
        if (const int32_t status = AttachAttributes(engine, mode, chain); status != 0) return status;
        engine.results.push_back(std::move(chain));
        chain = ResultPath{};
      }
      ClearContributions(engine);
      open = true;
    }
    AppendDirectedEdge(engine, e, chain);
    chain.counts.push_back(4);
    FlagPathsOn(engine, e);
    previous = e;
  }
  if (open) {
    if (const int32_t status = AttachAttributes(engine, mode, chain); status != 0) return status;
    engine.results.push_back(std::move(chain));
  }
  return engine.results.empty() ? int32_t(kCombineNoResult) : 0;
}

}  // namespace lm::knife
