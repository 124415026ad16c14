#include "outlines.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "blend_records.h"
#include "blend_state.h"
#include "choice_seams.h"
#include "choices.h"
#include "sdk/matrix.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

constexpr Fixed kClosureGap = 0x4000;  // a quarter point

int32_t SegmentCount(MemBlock path) { return PointCount(path) / 4; }

// The anchor nearest the top left corner of the outline's box, measured in
// parts of its width and height: where a rectangle's outline starts.
int32_t TopLeftAnchor(MemBlock path) {
  const FixedPoint* points = Points(path);
  const int32_t count = PointCount(path);
  if (points == nullptr || count < 4) return 1;
  Fixed top = points[0].v, left = points[0].h, bottom = top, right = left;
  for (int32_t i = 1; i < count; ++i) {
    top = std::min(top, points[i].v), bottom = std::max(bottom, points[i].v);
    left = std::min(left, points[i].h), right = std::max(right, points[i].h);
  }
  const double height = std::max(1.0, double(bottom) - top), width = std::max(1.0, double(right) - left);
  int32_t best = 1;
  double nearest = 3.0;
  for (int32_t k = 0; k + 3 < count; k += 4) {
    const double d = (double(points[k].v) - top) / height + (double(points[k].h) - left) / width;
    if (d < nearest) nearest = d, best = k + 1;
  }
  return best;
}

MemBlock OutlineOf(ObjectRef object) { return Host().ConvertObjectToPath(object, 1); }

}  // namespace

int32_t PointCount(MemBlock path) {
  if (path == nullptr) return 0;
  PointBlockHeader header;
  std::memcpy(&header, path, sizeof header);
  return header.count;
}

FixedPoint* Points(MemBlock path) {
  return reinterpret_cast<FixedPoint*>(static_cast<std::byte*>(path) + sizeof(PointBlockHeader));
}

bool IsPathClosed(MemBlock path) {
  const int32_t count = PointCount(path);
  if (count < 2) return false;
  const FixedPoint* points = Points(path);
  return points[0].v == points[count - 1].v && points[0].h == points[count - 1].h;
}

bool PrepareOutlines(ObjectRef keyA, ObjectRef keyB, uint32_t flags) {
  BlendEngineState& state = Engine();
  ForgetOutlines();
  const int32_t kindA = Host().GetObjectKind(keyA);
  const int32_t kindB = Host().GetObjectKind(keyB);
  state.outlineA = OutlineOf(keyA);
  state.outlineB = OutlineOf(keyB);
  if ((flags & kBlendFlagDynamic) != 0) {
    MapPathsThroughGroup(state.container, uint16_t(flags), state.outlineA, state.outlineB);
  }
  // An oval against a rectangle or a polygon gets the corners it lacks.
  auto cornered = [](int32_t kind) { return kind == kObjectRect || kind == kObjectPolygon; };
  if (kindA == kObjectOval && cornered(kindB)) DoubleSegments(&state.outlineA);
  if (kindB == kObjectOval && cornered(kindA)) DoubleSegments(&state.outlineB);
  bool chosen = true;
  if ((flags & kBlendFlagChoosePoints) != 0) chosen = ChoosePoints(state.outlineA, state.outlineB) != kChoiceCancelled;
  EqualizeSegmentCounts(&state.outlineA, &state.outlineB);
  if (state.error == kErrorNone) MatchPathDirection(state.outlineA, state.outlineB);
  return chosen;
}

void MapPathsThroughGroup(ObjectRef container, uint16_t flags, MemBlock a, MemBlock b) {
  if (container == kSelectionContainer || (flags & kBlendFlagDynamic) == 0) return;
  Matrix matrix{};
  if (Services().transform->GetObjectTransform(container, &matrix) == 0) return;
  for (MemBlock path : {a, b}) {
    FixedPoint* points = path != nullptr ? Points(path) : nullptr;
    for (int32_t i = 0; i < PointCount(path); ++i) Host().TransformFixedPoint(&points[i], &matrix);
  }
}

int16_t SplitSegmentInPlace(MemBlock* path, int16_t first, Fixed t) {
  const int32_t count = PointCount(*path);
  if (first < 1 || first + 3 > count) return 0;
  MemBlock block = *path;
  if (Host().ResizeMemBlock(&block, uint32_t(count) * 8 + 40) != 0 || Host().GetMemError() != 0) return 1;
  *path = block;
  FixedPoint* points = Points(block);
  FixedPoint pieces[8];
  Host().SplitBezierSegment(&points[first - 1], t, pieces);
  // The four points after the segment move up by four; the segment becomes
  // the eight points of its two halves.
  std::memmove(&points[first + 7], &points[first + 3], sizeof(FixedPoint) * size_t(count - (first + 3)));
  std::memcpy(&points[first - 1], pieces, sizeof pieces);
  const int32_t grown = count + 4;
  std::memcpy(static_cast<std::byte*>(block) + offsetof(PointBlockHeader, count), &grown, sizeof grown);
  return 0;
}

namespace {

// Splits P (m segments) until it has M: its new anchors lie at the positions
// j / M of its old parameterisation that it lacked. The splits walk P from
// its last segment to its first, so earlier point numbers stay valid.
void SplitToSegments(MemBlock* path, int32_t m, int32_t bigM) {
  int16_t prev = 0;
  bool split = false;
  Fixed lastT = kFixedOne;
  for (int32_t i = 1; i <= bigM - 1; ++i) {
    const Fixed x = m * Host().FixedRatio(i, bigM);
    const auto g = int16_t(x >> 16);
    if (g != prev) {
      prev = g;
      split = false;
      continue;
    }
    // The split point seen from the end of the segment.
    Fixed t = (kFixedOne - x) & 0xFFFF;
    if (split) t = Host().FixedDiv(t, lastT);
    if (SplitSegmentInPlace(path, int16_t(4 * (m - g) - 3), t) != 0) continue;
    lastT = t;
    split = true;
  }
}

}  // namespace

void EqualizeSegmentCounts(MemBlock* a, MemBlock* b) {
  const int32_t sA = SegmentCount(*a);
  const int32_t sB = SegmentCount(*b);
  if (sA == sB || sA == 0 || sB == 0) return;
  if (sA < sB) {
    SplitToSegments(a, sA, sB);
  } else {
    SplitToSegments(b, sB, sA);
  }
}

void DoubleSegments(MemBlock* path) {
  const int32_t count = PointCount(*path);
  if (count < 4) return;
  SplitToSegments(path, count / 4, count / 2);
  // The doubled oval starts at its top left diagonal, as the rectangle it
  // is blended with starts at its top left corner; the steps would turn
  // otherwise. The host's ovals start at the top.
  SetPathStart(*path, TopLeftAnchor(*path));
}

void MatchPathDirection(MemBlock a, MemBlock b) {
  if (a == nullptr || b == nullptr || !IsPathClosed(b)) return;
  // Control held while the points are chosen asks for the other direction.
  const bool inverted = Host().IsControlKeyDown() != 0;
  const int32_t wa = Host().GetPathWinding(Points(a), PointCount(a));
  const int32_t wb = Host().GetPathWinding(Points(b), PointCount(b));
  const bool differ = (wa < 0 && wb > 0) || (wa > 0 && wb < 0);
  if (differ != inverted) Host().ReversePathPoints(Points(b), PointCount(b));
}

MemBlock InterpolatePaths(MemBlock a, MemBlock b, Fixed t) {
  const int32_t count = PointCount(a);
  const uint32_t size = uint32_t(sizeof(PointBlockHeader) + sizeof(FixedPoint) * size_t(std::max(count, 0)));
  MemBlock copy = a != nullptr ? Host().AllocMemBlock(size, 2) : nullptr;
  if (copy == nullptr || Host().GetMemError() != 0) {
    if (copy != nullptr) Host().FreeMemBlock(copy);
    Engine().error = kErrorNoMemory;
    return nullptr;
  }
  std::memcpy(copy, a, size);
  FixedPoint* out = Points(copy);
  // Points that B lacks (its block could not grow for a split) stay A's.
  const int32_t shared = std::min(count, PointCount(b));
  const FixedPoint* to = b != nullptr ? Points(b) : nullptr;
  for (int32_t i = 0; i < shared; ++i) {
    out[i].v += Host().FixedMul(to[i].v - out[i].v, t);
    out[i].h += Host().FixedMul(to[i].h - out[i].h, t);
  }
  return copy;
}

void SnapPathClosure(MemBlock path) {
  const int32_t count = PointCount(path);
  if (count < 2) return;
  FixedPoint* points = Points(path);
  FixedPoint& last = points[count - 1];
  if (std::abs(last.v - points[0].v) < kClosureGap && std::abs(last.h - points[0].h) < kClosureGap) last = points[0];
}

void JoinSegmentEnds(MemBlock path) {
  const int32_t count = PointCount(path);
  FixedPoint* points = Points(path);
  // Point k + 1 (from 1) starts the segment that point k ends.
  for (int32_t k = 4; k < count; k += 4) points[k] = points[k - 1];
}

}  // namespace lm::morphsteps
