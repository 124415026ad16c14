// The pass sequences of the six operations: per-path passes that label every
// edge against each path, the classification of the remaining edges, the
// selection of the result edges and the final pass over them.
#include "passes.h"

#include <cstdlib>

#include "arrangement.h"
#include "faces.h"

namespace lm::knife {
namespace {

// Answers false when a stage failed.
bool BuildArrangement(Engine& engine) {
  BuildSubEdges(engine);
  MergeVertices(engine);
  BuildEdges(engine);
  return !engine.failed();
}

// Sorting, components, faces and regions of the active edges.
void TraceActiveEdges(Engine& engine) {
  SortNodeEdges(engine);
  LabelComponents(engine);
  TraceFaces(engine);
  if (engine.failed()) return;
  BuildRegions(engine);
  if (engine.failed()) return;
  CompactRegions(engine);
}

void PathPass(Engine& engine, int32_t path, int32_t selector) {
  SelectPassEdges(engine, selector);
  if (CountOddNodes(engine) != 0) {
    engine.SetError(kErrorOddNodeInPathPass);
    return;
  }
  TraceActiveEdges(engine);
  if (engine.failed()) return;
  LabelEdges(engine, path);
  if (!engine.regions.empty()) ++engine.labels.at(0, path);
  FreeFacesAndRegions(engine);
}

void PathPasses(Engine& engine, bool closedOnly) {
  for (int32_t k = 1; k <= engine.pathCount && !engine.failed(); ++k) {
    PathPass(engine, k, closedOnly ? -(k + 1) : k);
  }
}

void FinalPass(Engine& engine) {
  SelectPassEdges(engine, 0);
  if (CountOddNodes(engine) != 0) {
    engine.SetError(kErrorOddNodeInFinalPass);
    return;
  }
  TraceActiveEdges(engine);
  if (engine.failed()) return;
  if (!engine.regions.empty()) LabelEdges(engine, 0);
}

// Union keeps boundary edges inside no other path, intersection those
// outside no other path; where two boundaries meet from opposite sides
// neither is kept.
void SelectResultEdges(Engine& engine, int32_t mode) {
  const int32_t n = engine.pathCount;
  bool anyNegative = false, anyPositive = false;
  for (int32_t k = 1; k <= n; ++k) {
    anyNegative = anyNegative || engine.pathNumbers[size_t(k)] < 0;
    anyPositive = anyPositive || engine.pathNumbers[size_t(k)] > 0;
  }
  if (mode == kEmitUnion) {
    engine.pathNumbers[0] = anyNegative ? -1 : 1;
  } else {
    engine.pathNumbers[0] = anyPositive ? 1 : -1;
  }
  const int8_t target = mode == kEmitUnion ? 10 : -10;
  for (int32_t e = 1; e <= engine.edgeCount(); ++e) {
    bool boundary = false, blocked = false, plus = false, minus = false;
    for (int32_t c = 1; c <= n; ++c) {
      const int8_t label = engine.labels.at(e, c);
      plus = plus || label == 1;
      minus = minus || label == -1;
      blocked = blocked || label == target || label == target / 2;
    }
    boundary = plus || minus;
    engine.labels.at(e, 0) = boundary && !blocked && !(plus && minus) ? 1 : 0;
  }
}

void ComplementOthers(Engine& engine, int32_t path) {
  for (int32_t c = 1; c <= engine.pathCount; ++c) {
    if (c == path) continue;
    for (int32_t e = 1; e <= engine.edgeCount(); ++e) engine.labels.at(e, c) = int8_t(-engine.labels.at(e, c));
    engine.pathNumbers[size_t(c)] = -engine.pathNumbers[size_t(c)];
  }
}

void ExclusiveStep(Engine& engine, int32_t path) {
  ComplementOthers(engine, path);
  SelectResultEdges(engine, kEmitIntersect);
  FinalPass(engine);
  if (engine.failed()) return;
  ResultPath result;
  for (size_t r = 0; r < engine.regions.size(); ++r) {
    if (IsRegionFilled(engine, r)) AppendRegion(engine, r, result);
  }
  for (int32_t e = 1; e <= engine.edgeCount(); ++e) {
    if (IsFreeDoubledEdge(engine, e, kEmitIntersect)) AppendFreeEdge(engine, e, result);
  }
  if (!result.counts.empty()) {
    result.attributes.push_back(engine.attributes[size_t(path)]);
    engine.results.push_back(std::move(result));
  }
  FreeFacesAndRegions(engine);
  ComplementOthers(engine, path);
}

void CountDegrees(Engine& engine) {
  for (CombineNode& node : engine.nodes) node.degree = 0;
  for (int32_t e = 1; e <= engine.edgeCount(); ++e) {
    ++engine.nodes[size_t(engine.edges[size_t(e)].startNode)].degree;
    ++engine.nodes[size_t(engine.edges[size_t(e)].endNode)].degree;
  }
}

}  // namespace

void RunFacesPass(Engine& engine) {
  if (!BuildArrangement(engine)) return;
  SelectPassEdges(engine, -1);
  TraceActiveEdges(engine);
  if (engine.failed()) return;
  LabelEdges(engine, -1);
}

void RunBooleanPasses(Engine& engine, int32_t mode) {
  if (!BuildArrangement(engine)) return;
  PathPasses(engine, false);
  if (engine.failed()) return;
  ClassifyEdges(engine);
  SelectResultEdges(engine, mode);
  FinalPass(engine);
  if (!engine.failed() && engine.regions.empty()) engine.SetError(kCombineNoResult);
}

void RunKnifePasses(Engine& engine) {
  if (!BuildArrangement(engine)) return;
  CountDegrees(engine);
  PathPasses(engine, true);
  if (engine.failed()) return;
  ClassifyEdges(engine);
  SelectPassEdges(engine, -1);
  TraceActiveEdges(engine);
  if (!engine.failed() && engine.regions.empty()) engine.SetError(kCombineNoResult);
}

void RunExclusivePasses(Engine& engine) {
  if (!BuildArrangement(engine)) return;
  for (int32_t k = 1; k <= engine.pathCount && !engine.failed(); ++k) {
    engine.labels.at(0, k) = 0;
    PathPass(engine, k, k);
  }
  if (engine.failed()) return;
  ClassifyEdges(engine);
  for (int32_t k = engine.pathCount; k >= 1 && !engine.failed(); --k) ExclusiveStep(engine, k);
  if (!engine.failed() && engine.results.empty()) engine.SetError(kCombineNoResult);
}

}  // namespace lm::knife
