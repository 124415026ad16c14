#include "flash_combine.h"

#include <cstring>

#include "exportkit/filter.h"
#include "sdk/fixed.h"
#include "sdk/path_records.h"
#include "shell/module_globals.h"

namespace lm::flash {
namespace {

FixedPoint ToFixed(const DoublePoint& p) { return {DoubleToFixed(p.v), DoubleToFixed(p.h)}; }

// A straight segment in the curve form: a, a, b, b.
void AppendLine(std::vector<FixedPoint>& out, const FixedPoint& a, const FixedPoint& b) {
  out.insert(out.end(), {a, a, b, b});
}

// All subpaths as one path block. The tool reads a block under the even-odd
// rule, so the contours keep their holes; each is reached from the first
// contour's start and left back to it, bridges that cancel out.
std::vector<FixedPoint> OnePath(int32_t curved, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  std::vector<FixedPoint> out;
  FixedPoint anchor{};
  bool haveAnchor = false;
  size_t q = 0;
  for (int16_t s = 0; s < subpaths; q += static_cast<size_t>(counts[s] > 0 ? counts[s] : 0), ++s) {
    const int32_t count = counts[s];
    if (count < 2) continue;
    const FixedPoint start = ToFixed(points[q]);
    if (haveAnchor) AppendLine(out, anchor, start);
    FixedPoint last = start;
    if (curved != 0) {
      for (int32_t k = 0; k + 3 < count; k += 4) {
        for (int32_t j = 0; j < 4; ++j) out.push_back(ToFixed(points[q + size_t(k + j)]));
        last = out.back();
      }
    } else {
      for (int32_t k = 1; k < count; ++k) {
        const FixedPoint next = ToFixed(points[q + size_t(k)]);
        AppendLine(out, last, next);
        last = next;
      }
    }
    // Each contour is an area: it ends where it starts.
    if (!(last == start)) AppendLine(out, last, start);
    if (haveAnchor) AppendLine(out, start, anchor);
    if (!haveAnchor) anchor = start, haveAnchor = true;
  }
  return out;
}

// Frees the blocks of a reply: every piece list's contours, the lists, both blocks.
void FreeReply(const PathCombineRequest& r) {
  HostProcs& procs = Host();
  for (int32_t i = 0; i < r.resultCount; ++i) {
    lm::MemBlock pieces = static_cast<lm::MemBlock*>(r.pieces)[i];
    for (uintptr_t k = 0; pieces != nullptr && k < RefListCount(pieces); ++k)
      procs.FreeMemBlock(RefListEntries(pieces)[k]);
    if (pieces != nullptr) procs.FreeMemBlock(pieces);
    if (r.resultTexts != nullptr && static_cast<lm::MemBlock*>(r.resultTexts)[i] != nullptr)
      procs.FreeMemBlock(static_cast<lm::MemBlock*>(r.resultTexts)[i]);
  }
  if (r.pieces != nullptr) procs.FreeMemBlock(r.pieces);
  if (r.resultTexts != nullptr) procs.FreeMemBlock(r.resultTexts);
}

}  // namespace

CombineStatus CombineSubpaths(int32_t curved, const DoublePoint* points, const int32_t* counts, int16_t subpaths,
                              std::vector<DoublePoint>& outPoints, std::vector<int32_t>& outCounts) {
  outPoints.clear();
  outCounts.clear();
  HostProcs& procs = Host();
  const int16_t tool = procs.FindToolByCode(kCombineToolCode);
  if (tool < 0) return kCombineUnavailable;
  const std::vector<FixedPoint> path = OnePath(curved, points, counts, subpaths);
  if (path.empty()) return kCombined;
  lm::MemBlock block = procs.AllocMemBlock(PointBlockBytes(uint32_t(path.size())), kMemFlagsZeroedTracked);
  lm::MemBlock list = procs.AllocMemBlock(uint32_t(sizeof(lm::MemBlock)), kMemFlagsZeroedTracked);
  if (block == nullptr || list == nullptr) {
    if (block != nullptr) procs.FreeMemBlock(block);
    if (list != nullptr) procs.FreeMemBlock(list);
    return kCombineUnavailable;
  }
  *static_cast<PointBlockHeader*>(block) = {0, int32_t(path.size())};
  std::memcpy(PointBlockPoints(block), path.data(), path.size() * sizeof(FixedPoint));
  *static_cast<lm::MemBlock*>(list) = block;
  PathCombineRequest request{};
  request.operation = kCombineUnion;
  request.count = 1;
  request.paths = list;
  const int32_t answer = procs.SendToolMessage(tool, 0, TM_COMBINE_PATHS, &request);
  procs.FreeMemBlock(block);
  procs.FreeMemBlock(list);
  if (lm::exportkit::ProgressCancelled() != 0) {
    FreeReply(request);
    return kCombineCancelled;
  }
  if (answer == -1 || request.error != kCombineErrorNone) {
    FreeReply(request);
    return kCombineUnavailable;
  }
  // Every contour comes back as straight segments a, a, b, b: its corners.
  for (int32_t i = 0; i < request.resultCount; ++i) {
    lm::MemBlock pieces = static_cast<lm::MemBlock*>(request.pieces)[i];
    for (uintptr_t k = 0; pieces != nullptr && k < RefListCount(pieces); ++k) {
      const lm::MemBlock contour = RefListEntries(pieces)[k];
      const FixedPoint* p = PointBlockPoints(contour);
      const int32_t n = PointBlockCount(contour);
      const size_t first = outPoints.size();
      for (int32_t j = 0; j < n; ++j) {
        const DoublePoint d{FixedToDouble(p[j].h), FixedToDouble(p[j].v)};
        if (outPoints.size() > first && outPoints.back() == d) continue;
        outPoints.push_back(d);
      }
      if (outPoints.size() - first < 3) {
        outPoints.resize(first);
        continue;
      }
      outCounts.push_back(static_cast<int32_t>(outPoints.size() - first));
    }
  }
  FreeReply(request);
  return kCombined;
}

}  // namespace lm::flash
