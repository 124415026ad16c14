// The six combination operations: validation and set-up of the segment
// table, the mode's passes, the emission, and the hand-out of the results
// into host heap blocks that the caller frees with FreeCombineResults.
#include "combine.h"

#include <cmath>
#include <cstring>
#include <new>

#include "combine_engine.h"
#include "passes.h"
#include "segment_split.h"
#include "shell/module_globals.h"

namespace lm::knife {
namespace {

constexpr double kJoinGap = 1e-14;

enum Mode : int32_t { kModeFaces = 0, kModeIntersect = 2, kModeUnion = 3, kModeExclusive = 4, kModeKnifeCut = 5 };

// Internal codes become the returned ones: odd nodes 8, other codes of 100
// and above 11.
int32_t MapStatus(int32_t status) {
  if (status == kErrorOddNodeInPathPass || status == kErrorOddNodeInFinalPass) return kCombineOddNode;
  return status >= 100 ? int32_t(kCombineInternal) : status;
}

Vec2 PointAt(const double* points, int64_t index) { return {points[2 * index], points[2 * index + 1]}; }

bool Usable(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCombineCoordinate &&
         std::fabs(p.y) <= kMaxCombineCoordinate;
}

int32_t SetUp(Engine& engine, int32_t mode, const CombinePath* paths, int32_t count) {
  if (count < 1 || paths == nullptr) return kCombineNoPaths;
  for (int32_t k = 0; k < count; ++k) {
    if (paths[k].attributeCount < 1 || paths[k].attributes == nullptr) return kCombineBadValue;
  }
  int64_t segments = 0;
  for (int32_t k = 0; k < count; ++k) {
    const CombinePath& path = paths[k];
    if (path.subpathCount < 0 || (path.subpathCount > 0 && path.counts == nullptr)) return kCombineBadValue;
    for (int32_t s = 0; s < path.subpathCount; ++s) {
      const int32_t points = path.counts[s];
      if (points < 1) return kCombineEmptySubpath;
      if (points % 4 != 0) return kCombineBadPointCount;
      if (path.points == nullptr) return kCombineBadValue;
      segments += points / 4 + 1;
    }
  }
  if (segments > kMaxCombineSegments) return kCombineBadValue;

  engine.pathCount = count;
  engine.segments.reserve(size_t(segments));
  for (int32_t k = 0; k < count; ++k) {
    const CombinePath& path = paths[k];
    int64_t first = 0;
    for (int32_t s = 0; s < path.subpathCount; ++s) {
      const int64_t points = path.counts[s];
      const size_t begin = engine.segments.size();
      for (int64_t at = first; at < first + points; at += 4) {
        CombineSegment segment;
        for (int32_t i = 0; i < 4; ++i) {
          segment.curve.p[i] = PointAt(path.points, at + i);
          if (!Usable(segment.curve.p[i])) return kCombineBadValue;
        }
        if (at > first && Taxicab(segment.curve.p[0], engine.segments.back().curve.p[3]) > kJoinGap) {
          return kCombineGap;
        }
        segment.pathNumber = k + 1;
        engine.segments.push_back(segment);
      }
      const Vec2 start = PointAt(path.points, first), end = PointAt(path.points, first + points - 1);
      if (Taxicab(start, end) > kJoinGap) {
        if (mode == kModeKnifeCut) {
          for (size_t i = begin; i < engine.segments.size(); ++i) engine.segments[i].openMark = 1;
        } else if (mode != kModeFaces) {
          CombineSegment closing;
          closing.curve = {{end, end, start, start}};
          closing.pathNumber = k + 1;
          engine.segments.push_back(closing);
        }
      }
      first += points;
    }
  }
  engine.pathNumbers.resize(size_t(count + 1));
  engine.attributes.resize(size_t(count + 1));
  for (int32_t k = 1; k <= count; ++k) {
    engine.pathNumbers[size_t(k)] = k;
    engine.attributes[size_t(k)] = paths[k - 1].attributes[0];
  }
  SplitAtIntersections(engine);
  return MapStatus(engine.status);
}

// Copies the results into host heap blocks: the array and, per result, its
// points, counts and attributes.
int32_t HandOut(const std::vector<ResultPath>& built, CombinePath** results, int32_t* resultCount) {
  HostProcs* procs = ModuleHostProcs;
  if (procs == nullptr) return kCombineOutOfMemory;
  const int32_t n = int32_t(built.size());
  auto* array = static_cast<CombinePath*>(procs->AllocZeroedHeapBlock(uint32_t(sizeof(CombinePath) * size_t(n))));
  if (array == nullptr) return kCombineOutOfMemory;
  auto copy = [procs](const auto& values) -> void* {
    const size_t bytes = values.size() * sizeof(values[0]);
    if (bytes > UINT32_MAX) return nullptr;
    void* block = procs->AllocHeapBlock(uint32_t(bytes));
    if (block != nullptr && bytes != 0) std::memcpy(block, values.data(), bytes);
    return block;
  };
  for (int32_t i = 0; i < n; ++i) {
    const ResultPath& from = built[size_t(i)];
    CombinePath& to = array[i];
    to.points = static_cast<double*>(copy(from.points));
    to.counts = static_cast<int32_t*>(copy(from.counts));
    to.attributes = static_cast<int32_t*>(copy(from.attributes));
    to.subpathCount = int32_t(from.counts.size());
    to.attributeCount = int32_t(from.attributes.size());
    if (to.points == nullptr || to.counts == nullptr || to.attributes == nullptr) {
      FreeCombineResults(array, n);
      return kCombineOutOfMemory;
    }
  }
  *results = array;
  *resultCount = n;
  return kCombineOk;
}

int32_t RunOperation(int32_t mode, bool outline, const CombinePath* paths, int32_t count, CombinePath** results,
                     int32_t* resultCount) {
  if (results != nullptr) *results = nullptr;
  if (resultCount != nullptr) *resultCount = 0;
  if (results == nullptr || resultCount == nullptr) return kCombineBadValue;
  const bool boolean = mode == kModeIntersect || mode == kModeUnion || mode == kModeExclusive;
  if (boolean && count == 1) return kCombineSinglePath;
  try {
    Engine engine;
    if (const int32_t status = SetUp(engine, mode, paths, count); status != 0) return status;
    switch (mode) {
      case kModeFaces: RunFacesPass(engine); break;
      case kModeIntersect:
      case kModeUnion: RunBooleanPasses(engine, mode); break;
      case kModeExclusive: RunExclusivePasses(engine); break;
      default: RunKnifePasses(engine); break;
    }
    const bool goesOnWithNothing = (mode == kModeIntersect || mode == kModeUnion) && engine.status == kCombineNoResult;
    if (engine.status != 0 && !goesOnWithNothing) return MapStatus(engine.status);
    engine.status = 0;
    const int32_t emitted = EmitResults(engine, outline ? int32_t(kEmitOutline) : mode);
    if (emitted == kCombineNoResult && !boolean) return kCombineOk;
    if (emitted != 0) return MapStatus(emitted);
    return HandOut(engine.results, results, resultCount);
  } catch (const std::bad_alloc&) {
    return kCombineOutOfMemory;
  } catch (const std::length_error&) {
    return kCombineOutOfMemory;
  }
}

}  // namespace

int32_t CombineFaces(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount) {
  return RunOperation(kModeFaces, false, paths, count, results, resultCount);
}

int32_t CombineOutline(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount) {
  return RunOperation(kModeFaces, true, paths, count, results, resultCount);
}

int32_t CombineIntersect(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount) {
  return RunOperation(kModeIntersect, false, paths, count, results, resultCount);
}

int32_t CombineUnion(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount) {
  return RunOperation(kModeUnion, false, paths, count, results, resultCount);
}

int32_t CombineExclusive(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount) {
  return RunOperation(kModeExclusive, false, paths, count, results, resultCount);
}

int32_t CombineKnifeCut(const CombinePath* paths, int32_t count, CombinePath** results, int32_t* resultCount) {
  return RunOperation(kModeKnifeCut, false, paths, count, results, resultCount);
}

void FreeCombineResults(CombinePath* results, int32_t count) {
  if (count == 0 || results == nullptr || ModuleHostProcs == nullptr) return;
  HostProcs* procs = ModuleHostProcs;
  for (int32_t i = count - 1; i >= 0; --i) {
    if (results[i].points != nullptr) procs->FreeHeapBlock(results[i].points);
    if (results[i].counts != nullptr) procs->FreeHeapBlock(results[i].counts);
    if (results[i].attributes != nullptr) procs->FreeHeapBlock(results[i].attributes);
  }
  procs->FreeHeapBlock(results);
}

}  // namespace lm::knife
