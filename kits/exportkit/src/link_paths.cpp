#include "exportkit/link_paths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "exportkit/host_access.h"
#include "sdk/fixed.h"
#include "sdk/matrix_points.h"
#include "sdk/path_records.h"
#include "sdk/services/group_service.h"

namespace lm::exportkit {
namespace {

using Points = std::vector<FixedPoint>;

constexpr int32_t kPointTolerance = 255;
constexpr int32_t kObjectSkippedFlag = 0x8;

// A new path block holding `points`; null without memory.
lm::MemBlock NewPathBlock(const FixedPoint* points, size_t count) {
  if (count > size_t(kMaxOutlinePoints) * 2) return nullptr;
  lm::MemBlock block = nullptr;
  int16_t status = Host().NewMemBlock(&block, PointBlockBytes(uint32_t(count)));
  status = Host().CheckAllocResult(status, 0, &block, 1, __LINE__, __FILE__);
  if (status != 0 || block == nullptr) return nullptr;
  *static_cast<PointBlockHeader*>(block) = {0, int32_t(count)};
  if (count != 0) std::memcpy(PointBlockPoints(block), points, count * sizeof(FixedPoint));
  return block;
}
lm::MemBlock NewPathBlock(const Points& points) { return NewPathBlock(points.data(), points.size()); }

void FreeBlock(lm::MemBlock& block) {
  if (block != nullptr) Host().FreeMemBlock(block);
  block = nullptr;
}

// The points of a path block, read only inside the block whatever its count says.
Points ReadPoints(lm::MemBlock block) {
  if (block == nullptr) return {};
  const uint32_t size = Host().GetBlockSize(block);
  if (size < sizeof(PointBlockHeader)) return {};
  const int32_t count = PointBlockCount(block);
  if (count <= 0 || uint64_t(count) > (size - sizeof(PointBlockHeader)) / sizeof(FixedPoint)) return {};
  const FixedPoint* p = PointBlockPoints(block);
  return Points(p, p + count);
}

void AppendLine(Points& out, const FixedPoint& a, const FixedPoint& b) { out.insert(out.end(), {a, a, b, b}); }

FixedRect BoxOf(const FixedPoint* p, size_t n) { return PointListBounds(p, int32_t(n)); }

// Open boxes: a shared edge is no overlap.
bool BoxesOverlap(const FixedRect& a, const FixedRect& b) {
  return !(a.right <= b.left || a.left >= b.right || a.bottom <= b.top || a.top >= b.bottom);
}

// Boxes of degenerate pieces (a horizontal or vertical line) have no area;
// for the piece tests their edges count.
bool BoxesMeet(const FixedRect& a, const FixedRect& b) {
  return !(a.right < b.left || a.left > b.right || a.bottom < b.top || a.top > b.bottom);
}

Points Flatten(const FixedPoint* segment) {
  Points out;
  Host().FlattenCubicSegment(
      segment, 0x10000,
      [](Fixed h, Fixed v, void* data) {
        static_cast<Points*>(data)->push_back({v, h});
      },
      &out);
  if (out.empty()) out = {segment[0], segment[3]};
  return out;
}

int64_t Cross(const FixedPoint& o, const FixedPoint& a, const FixedPoint& b) {
  return (int64_t(a.h) - o.h) * (int64_t(b.v) - o.v) - (int64_t(a.v) - o.v) * (int64_t(b.h) - o.h);
}

// Two straight pieces cross when each one's ends lie strictly on both sides
// of the other; pieces that only touch or run along each other do not.
bool LinesCross(const FixedPoint& p, const FixedPoint& q, const FixedPoint& r, const FixedPoint& s) {
  const int64_t d1 = Cross(p, q, r), d2 = Cross(p, q, s), d3 = Cross(r, s, p), d4 = Cross(r, s, q);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

Fixed ToFixed(double value) { return DoubleToFixed(value); }

}  // namespace

int32_t PointsDiffer(const FixedPoint& a, const FixedPoint& b) {
  return std::abs(int64_t(a.h) - b.h) > kPointTolerance || std::abs(int64_t(a.v) - b.v) > kPointTolerance ? 1 : 0;
}

void RectToPolygon(FixedPoint out[4], const FixedPoint& a, const FixedPoint& b) {
  out[0] = out[1] = a;
  out[2] = out[3] = b;
}

lm::MemBlock RectToPathBlock(const FixedRect& r) {
  const FixedPoint tl{r.top, r.left}, tr{r.top, r.right}, br{r.bottom, r.right}, bl{r.bottom, r.left};
  FixedPoint points[16];
  RectToPolygon(points, tl, tr);
  RectToPolygon(points + 4, tr, br);
  RectToPolygon(points + 8, br, bl);
  RectToPolygon(points + 12, bl, tl);
  return NewPathBlock(points, 16);
}

int32_t ClosePathBlock(lm::MemBlock* block) {
  if (block == nullptr || *block == nullptr) return 0;
  Points points = ReadPoints(*block);
  if (points.size() <= 3) return 0;
  const FixedPoint first = points.front(), last = points.back();
  if (PointsDiffer(last, first) == 0) {
    PointBlockPoints(*block)[points.size() - 1] = first;
    return 1;
  }
  const uint32_t n = uint32_t(points.size());
  if (Host().ResizeMemBlock(block, PointBlockBytes(n + 4)) != 0) return 0;
  RectToPolygon(PointBlockPoints(*block) + n, last, first);
  static_cast<PointBlockHeader*>(*block)->count = int32_t(n + 4);
  return 1;
}

int32_t MergeContours(lm::MemBlock* block, int32_t contourCount, const int32_t* counts, uint32_t total) {
  if (block == nullptr || *block == nullptr || counts == nullptr || contourCount <= 0) return 0;
  if (uint64_t(total) * sizeof(FixedPoint) > Host().GetBlockSize(*block)) return 0;
  const auto* source = static_cast<const FixedPoint*>(*block);
  // The outline is built apart from its source, sized for every contour's
  // closing segment, bridge and way back: nothing written can land on a
  // point not yet read.
  Points out;
  out.reserve(size_t(total) + 12 * size_t(contourCount));
  std::vector<FixedPoint> starts;
  FixedPoint previousEnd{};
  size_t at = 0;
  for (int32_t i = 0; i < contourCount; ++i) {
    const int32_t n = counts[i];
    if (n <= 0 || at + size_t(n) > total) {
      at += size_t(std::max(n, 0));
      continue;
    }
    Points contour(source + at, source + at + n);
    at += size_t(n);
    FixedPoint start = contour.front();
    const FixedPoint end = contour.back();
    if (PointsDiffer(start, end) != 0) {
      AppendLine(contour, end, start);
    } else {
      contour.back() = start;
    }
    if (!starts.empty()) {
      if (PointsDiffer(start, previousEnd) != 0) {
        AppendLine(out, previousEnd, start);
      } else {
        // The contour starts where the last one ended; it ends on that start too.
        start = previousEnd;
        contour.front() = start;
        contour.back() = start;
      }
    }
    out.insert(out.end(), contour.begin(), contour.end());
    starts.push_back(start);
    previousEnd = start;
  }
  if (starts.empty()) return 0;
  for (size_t k = starts.size() - 1; k-- > 0;) {
    if (PointsDiffer(out.back(), starts[k]) != 0) {
      AppendLine(out, out.back(), starts[k]);
    } else {
      out.back() = starts[k];
    }
  }
  lm::MemBlock merged = NewPathBlock(out);
  if (merged == nullptr) return 0;
  FreeBlock(*block);
  *block = merged;
  return 1;
}

int32_t IsCollapsedPath(lm::MemBlock block) {
  const Points p = ReadPoints(block);
  if (p.size() != 8) return 0;
  const FixedPoint a = p[0], b = p[2];
  const FixedPoint expected[8] = {a, a, b, b, b, b, a, a};
  for (size_t i = 0; i < 8; ++i)
    if (PointsDiffer(p[i], expected[i]) != 0) return 0;
  return 1;
}

int32_t JoinPathBlocks(int32_t pieceCount, const lm::MemBlock* pieces, lm::MemBlock* out) {
  if (out == nullptr) return 0;
  *out = nullptr;
  if (pieceCount <= 0 || pieces == nullptr) return 1;
  if (pieceCount == 1) {
    lm::MemBlock piece = pieces[0];
    if (piece == nullptr) return 1;
    if (IsCollapsedPath(piece) != 0) {
      FreeBlock(piece);
      return 1;
    }
    if (ClosePathBlock(&piece) == 0) {
      FreeBlock(piece);
      return 0;
    }
    *out = piece;
    return 1;
  }
  std::vector<FixedPoint> points;
  std::vector<int32_t> counts;
  for (int32_t i = 0; i < pieceCount; ++i) {
    lm::MemBlock piece = pieces[i];
    if (piece == nullptr) continue;
    if (IsCollapsedPath(piece) == 0) {
      const Points p = ReadPoints(piece);
      if (!p.empty()) {
        points.insert(points.end(), p.begin(), p.end());
        counts.push_back(int32_t(p.size()));
      }
    }
    FreeBlock(piece);
  }
  if (counts.empty()) return 1;
  lm::MemBlock joined = nullptr;
  int16_t status = Host().NewMemBlock(&joined, uint32_t(points.size() * sizeof(FixedPoint)));
  if (Host().CheckAllocResult(status, 0, &joined, 1, __LINE__, __FILE__) != 0 || joined == nullptr) return 0;
  std::memcpy(joined, points.data(), points.size() * sizeof(FixedPoint));
  if (MergeContours(&joined, int32_t(counts.size()), counts.data(), uint32_t(points.size())) == 0) {
    FreeBlock(joined);
    return 0;
  }
  *out = joined;
  return 1;
}

lm::MemBlock GetObjectBoundsPath(ObjectRef object) {
  FixedRect bounds{};
  if (Host().GetTextObjectBounds(object, &bounds) != 0) return nullptr;
  return RectToPathBlock(bounds);
}

lm::MemBlock GetObjectPath(ObjectRef object, int32_t* error) {
  if (error != nullptr) *error = 0;
  KnifePath outline{};
  const int16_t status = Host().GetObjectBezierPath(object, nullptr, 1, &outline);
  auto freeOutline = [&outline] {
    Host().FreeMemBlock(outline.counts);
    Host().FreeMemBlock(outline.points);
  };
  const bool usable = status == 0 && outline.subpathCount > 0 && outline.counts != nullptr &&
                      outline.points != nullptr && outline.totalPoints > 0 &&
                      outline.totalPoints <= kMaxOutlinePoints &&
                      uint64_t(outline.totalPoints) * 2 * sizeof(double) <= Host().GetBlockSize(outline.points) &&
                      uint64_t(outline.subpathCount) * sizeof(int32_t) <= Host().GetBlockSize(outline.counts);
  if (!usable) {
    if (status == 0) freeOutline();
    lm::MemBlock bounds = GetObjectBoundsPath(object);
    if (error != nullptr) *error = bounds != nullptr ? 0 : (status != 0 ? status : -1);
    return bounds;
  }
  const uint32_t total = uint32_t(outline.totalPoints);
  Points points(total);
  for (uint32_t i = 0; i < total; ++i) points[i] = {ToFixed(outline.points[2 * i + 1]), ToFixed(outline.points[2 * i])};
  std::vector<int32_t> counts(outline.counts, outline.counts + outline.subpathCount);
  freeOutline();
  // Counts that do not add up to the points are not trusted past the points.
  int64_t sum = 0;
  for (int32_t& c : counts) {
    c = int32_t(std::clamp<int64_t>(c, 0, int64_t(total) - sum));
    sum += c;
  }
  lm::MemBlock block = nullptr;
  if (counts.size() == 1) {
    block = NewPathBlock(points);
    if (block != nullptr && ClosePathBlock(&block) == 0) FreeBlock(block);
    return block;
  }
  int16_t allocStatus = Host().NewMemBlock(&block, uint32_t(total * sizeof(FixedPoint)));
  if (Host().CheckAllocResult(allocStatus, 0, &block, 1, __LINE__, __FILE__) != 0 || block == nullptr) return nullptr;
  std::memcpy(block, points.data(), total * sizeof(FixedPoint));
  if (MergeContours(&block, int32_t(counts.size()), counts.data(), total) == 0) FreeBlock(block);
  return block;
}

int32_t SegmentBoxesIntersect(const FixedPoint* a, const FixedPoint* b) {
  return BoxesOverlap(BoxOf(a, 4), BoxOf(b, 4)) ? 1 : 0;
}

int32_t SegmentsTouch(const FixedPoint* a, const FixedPoint* b) {
  if (SegmentBoxesIntersect(a, b) == 0) return 0;
  const FixedRect boxB = BoxOf(b, 4);
  const Points first = Flatten(a);
  Points second;
  for (size_t i = 0; i + 1 < first.size(); ++i) {
    if (!BoxesMeet(BoxOf(&first[i], 2), boxB)) continue;
    if (second.empty()) second = Flatten(b);
    for (size_t j = 0; j + 1 < second.size(); ++j)
      if (LinesCross(first[i], first[i + 1], second[j], second[j + 1])) return 1;
  }
  return 0;
}

int32_t PathsTouch(lm::MemBlock a, lm::MemBlock b) {
  const Points pa = ReadPoints(a), pb = ReadPoints(b);
  for (size_t i = 0; i + 3 < pa.size(); i += 4)
    for (size_t j = 0; j + 3 < pb.size(); j += 4)
      if (SegmentsTouch(&pa[i], &pb[j]) != 0) return 1;
  return 0;
}

lm::MemBlock DetachToHandleList(PointerArray& array) {
  const uint32_t n = array.count();
  if (n == 0) return nullptr;
  lm::MemBlock list = nullptr;
  int16_t status = Host().NewMemBlock(&list, uint32_t(n * sizeof(lm::MemBlock)));
  if (Host().CheckAllocResult(status, 0, &list, 1, __LINE__, __FILE__) != 0 || list == nullptr) return nullptr;
  for (uint32_t i = 0; i < n; ++i) static_cast<lm::MemBlock*>(list)[i] = array.GetValueAt(i);
  array.FreeStorage();
  return list;
}

void FreePathBlockList(lm::MemBlock* list, int32_t count) {
  if (list == nullptr || *list == nullptr) return;
  const uint32_t room = Host().GetBlockSize(*list) / sizeof(lm::MemBlock);
  for (int32_t i = 0; i < count && uint32_t(i) < room; ++i) FreeBlock(static_cast<lm::MemBlock*>(*list)[i]);
  FreeBlock(*list);
}

int32_t RequestCombine(int32_t operation, int32_t count, const lm::MemBlock* paths, const lm::MemBlock* texts,
                       CombineReply* reply) {
  *reply = CombineReply{};
  const int16_t tool = Host().FindToolByCode(kCombineToolCode);
  if (tool < 0 || count <= 0) return 0;
  // The tool reads its inputs from host blocks, as any sender hands them.
  lm::MemBlock pathList = nullptr, textList = nullptr;
  const uint32_t bytes = uint32_t(count * sizeof(lm::MemBlock));
  if (Host().NewMemBlock(&pathList, bytes) != 0 || Host().NewMemBlock(&textList, bytes) != 0) {
    FreeBlock(pathList);
    FreeBlock(textList);
    return 0;
  }
  for (int32_t i = 0; i < count; ++i) {
    static_cast<lm::MemBlock*>(pathList)[i] = paths[i];
    static_cast<lm::MemBlock*>(textList)[i] = texts != nullptr ? texts[i] : nullptr;
  }
  PathCombineRequest request{};
  request.operation = operation;
  request.count = count;
  request.paths = pathList;
  request.texts = textList;
  const int32_t sent = Host().SendToolMessage(tool, 0, TM_COMBINE_PATHS, &request);
  FreeBlock(pathList);
  FreeBlock(textList);
  reply->count = std::max(request.resultCount, 0);
  reply->pieces = request.pieces;
  reply->texts = request.resultTexts;
  // Counts beyond the result blocks are not followed.
  const uint32_t room = std::min(reply->pieces ? Host().GetBlockSize(reply->pieces) : 0u,
                                 reply->texts ? Host().GetBlockSize(reply->texts) : 0u) /
                        uint32_t(sizeof(lm::MemBlock));
  if (sent == -1 || request.error != 0 || uint32_t(reply->count) > room) {
    FreeCombineReply(*reply);
    return 0;
  }
  return 1;
}

lm::MemBlock CombineResultText(const CombineReply& reply, int32_t k, int32_t which) {
  if (k < 0 || k >= reply.count || reply.texts == nullptr) return nullptr;
  lm::MemBlock list = static_cast<lm::MemBlock*>(reply.texts)[k];
  if (list == nullptr) return nullptr;
  // Entries past the count are read only inside the list block.
  const uint32_t room = Host().GetBlockSize(list) / sizeof(lm::MemBlock);
  if (uint32_t(which) + 1 >= room || uintptr_t(which) >= RefListCount(list)) return nullptr;
  return RefListEntries(list)[which];
}

int32_t JoinCombineResult(CombineReply& reply, int32_t k, lm::MemBlock* out) {
  *out = nullptr;
  if (k < 0 || k >= reply.count || reply.pieces == nullptr) return 0;
  lm::MemBlock list = static_cast<lm::MemBlock*>(reply.pieces)[k];
  if (list == nullptr) return 1;
  const uint32_t room = Host().GetBlockSize(list) / sizeof(lm::MemBlock);
  const uintptr_t n = room == 0 ? 0 : std::min<uintptr_t>(RefListCount(list), room - 1);
  std::vector<lm::MemBlock> pieces(RefListEntries(list), RefListEntries(list) + n);
  RefListCount(list) = 0;  // the pieces are JoinPathBlocks' now
  return JoinPathBlocks(int32_t(pieces.size()), pieces.data(), out);
}

void FreeCombineReply(CombineReply& reply) {
  for (int32_t k = 0; k < reply.count; ++k) {
    if (reply.pieces != nullptr) {
      lm::MemBlock list = static_cast<lm::MemBlock*>(reply.pieces)[k];
      if (list != nullptr) {
        const uint32_t room = Host().GetBlockSize(list) / sizeof(lm::MemBlock);
        const uintptr_t n = room == 0 ? 0 : std::min<uintptr_t>(RefListCount(list), room - 1);
        for (uintptr_t i = 0; i < n; ++i) FreeBlock(RefListEntries(list)[i]);
        FreeBlock(list);
      }
    }
    if (reply.texts != nullptr) FreeBlock(static_cast<lm::MemBlock*>(reply.texts)[k]);
  }
  FreeBlock(reply.pieces);
  FreeBlock(reply.texts);
  reply = CombineReply{};
}

void UnitePaths(BlockArray& list) {
  if (list.count() < 2) return;
  std::vector<lm::MemBlock> inputs;
  for (uint32_t i = 0; i < list.count(); ++i) inputs.push_back(list.GetValueAt(i));
  list.FreeStorage();
  CombineReply reply;
  if (RequestCombine(kCombineUnion, int32_t(inputs.size()), inputs.data(), nullptr, &reply) != 0) {
    for (int32_t k = 0; k < reply.count; ++k) {
      lm::MemBlock joined = nullptr;
      if (JoinCombineResult(reply, k, &joined) != 0 && joined != nullptr && list.AddBlock(joined) == nullptr)
        FreeBlock(joined);
    }
    FreeCombineReply(reply);
  }
  for (lm::MemBlock& input : inputs) FreeBlock(input);
}

void JoinTouchingPaths(BlockArray& list) {
  if (list.count() < 2) return;
  std::vector<lm::MemBlock> pending;
  for (uint32_t i = 0; i < list.count(); ++i) pending.push_back(list.GetValueAt(i));
  list.FreeStorage();
  auto keep = [&list](lm::MemBlock block) {
    if (list.AddBlock(block) == nullptr) FreeBlock(block);
  };
  while (!pending.empty()) {
    // Outlines that cross none of the others go back as they are, until the
    // first that crosses one: it and all that cross it, transitively, are
    // one cluster, united in its place.
    std::vector<size_t> cluster;
    while (!pending.empty() && cluster.empty()) {
      for (size_t j = 1; j < pending.size() && cluster.empty(); ++j)
        if (PathsTouch(pending[0], pending[j]) != 0) cluster = {0, j};
      if (cluster.empty()) {
        keep(pending.front());
        pending.erase(pending.begin());
      }
    }
    if (cluster.empty()) break;
    for (size_t c = 0; c < cluster.size(); ++c) {
      for (size_t j = 1; j < pending.size(); ++j) {
        if (std::find(cluster.begin(), cluster.end(), j) != cluster.end()) continue;
        if (PathsTouch(pending[cluster[c]], pending[j]) != 0) cluster.push_back(j);
      }
    }
    std::sort(cluster.begin(), cluster.end());
    BlockArray united(10, 10);
    for (size_t index : cluster) united.AddBlock(pending[index]);
    UnitePaths(united);
    for (uint32_t i = 0; i < united.count(); ++i) keep(united.GetValueAt(i));
    united.FreeStorage();
    std::vector<lm::MemBlock> remaining;
    for (size_t j = 0; j < pending.size(); ++j)
      if (!std::binary_search(cluster.begin(), cluster.end(), j)) remaining.push_back(pending[j]);
    pending = std::move(remaining);
  }
}

int32_t CollectGroupPaths(ObjectRef group, BlockArray& list) {
  GroupService& groups = *Services().group;
  const int32_t members = groups.GetChildCount(group);
  int32_t error = 0;
  for (int32_t i = 1; i <= members && error == 0; ++i) {
    const ObjectRef member = groups.GetChild(group, i);
    if (member == kNoObject) continue;
    const ObjectHeader* header = Host().GetObjectHeader(member);
    if (header == nullptr || (header->flags & kObjectSkippedFlag) != 0) continue;
    if (Host().GetObjectKind(member) == kObjectGroup) {
      BlockArray inner(10, 10);
      error = CollectGroupPaths(member, inner);
      if (error == 0) {
        for (uint32_t k = 0; k < inner.count(); ++k)
          if (list.AddBlock(inner.GetValueAt(k)) == nullptr) Host().FreeMemBlock(inner.GetValueAt(k));
        inner.FreeStorage();
      }
      continue;
    }
    lm::MemBlock path = GetObjectPath(member, &error);
    if (error == 0 && path != nullptr && list.AddBlock(path) == nullptr) FreeBlock(path);
    if (error != 0) FreeBlock(path);
  }
  if (error != 0) {
    list.RemoveAll();
    return error;
  }
  JoinTouchingPaths(list);
  return 0;
}

void ScalePathForResolution(lm::MemBlock block, int32_t direction) {
  const int32_t resolution = Host().GetScreenResolution();
  if (resolution == 72 || resolution <= 0 || block == nullptr) return;
  const Fixed factor = Host().DoubleToFixed(direction == 0 ? resolution / 72.0 : 72.0 / resolution);
  const size_t n = ReadPoints(block).size();
  FixedPoint* p = PointBlockPoints(block);
  for (size_t i = 0; i < n; ++i) {
    p[i].h = Host().FixedMul(p[i].h, factor);
    p[i].v = Host().FixedMul(p[i].v, factor);
  }
}

void ScaleAnchorPaths(BlockArray& list, int32_t direction) {
  for (uint32_t i = 0; i < list.count(); ++i)
    if (lm::MemBlock block = list.GetValueAt(i); block != nullptr) ScalePathForResolution(block, direction);
}

}  // namespace lm::exportkit
