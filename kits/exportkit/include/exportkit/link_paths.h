// The outlines of link areas as path blocks: one closed outline of cubic
// segments per host memory block ({0, n}, then n points, four a segment).
// Outlines of several contours become one outline with zero-width bridges
// between the contours; unions, intersections and separations go to the
// host's path-combining tool.
#pragma once

#include <cstdint>

#include "exportkit/record_array.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::exportkit {

// The most points an object's outline may bring; a larger one is refused
// and the object's bounds stand in for it.
inline constexpr int32_t kMaxOutlinePoints = 1 << 18;

// 1 when either coordinate differs by more than 255 units (about 0.004 pt).
int32_t PointsDiffer(const FixedPoint& a, const FixedPoint& b);

// A straight segment a, a, b, b.
void RectToPolygon(FixedPoint out[4], const FixedPoint& a, const FixedPoint& b);
// The 16-point block of `rect`, clockwise from the top left; null without memory.
lm::MemBlock RectToPathBlock(const FixedRect& rect);

// Ends the block at its first point: the last point moved onto it when the
// two are the same, else a straight segment appended. 0 for a block of
// fewer than four points or when it cannot grow.
int32_t ClosePathBlock(lm::MemBlock* block);
// `*block` holds `total` points without a header, `contourCount` contours of
// `counts` points one after another; it is replaced by one closed outline
// (contour 0, a bridge, contour 1, ..., then the bridges back). 0 when
// memory runs out (the block is then left as it was).
int32_t MergeContours(lm::MemBlock* block, int32_t contourCount, const int32_t* counts, uint32_t total);
// The pieces of one combined result as one outline; the pieces are freed. 1
// on success, `*out` then 0 when nothing was left to keep.
int32_t JoinPathBlocks(int32_t pieceCount, const lm::MemBlock* pieces, lm::MemBlock* out);
// 1 for the eight points A, A, B, B, B, B, A, A: an outline that encloses nothing.
int32_t IsCollapsedPath(lm::MemBlock block);

// The object's outline (through its transformation) as one closed block, or
// its bounds when it has none; null when neither can be had. `error` gets 0
// or the host's outline status when even the bounds failed.
lm::MemBlock GetObjectPath(ObjectRef object, int32_t* error);
lm::MemBlock GetObjectBoundsPath(ObjectRef object);

// Segments are four points. 1 when their point boxes overlap (edges that
// only touch do not), 1 when their flattened pieces cross.
int32_t SegmentBoxesIntersect(const FixedPoint* a, const FixedPoint* b);
int32_t SegmentsTouch(const FixedPoint* a, const FixedPoint* b);
// 1 when some segment of one outline crosses one of the other; an outline
// lying wholly inside the other does not touch it.
int32_t PathsTouch(lm::MemBlock a, lm::MemBlock b);

// The outlines of the group's members (groups within it too), skipping
// excluded ones, with crossing outlines united. 0 or an error; on an error
// the list is left empty.
int32_t CollectGroupPaths(ObjectRef group, BlockArray& list);
// Replace each set of transitively crossing outlines by their union.
void JoinTouchingPaths(BlockArray& list);
// Replace all outlines by their union (the list is left empty without the tool).
void UnitePaths(BlockArray& list);

// Direction 0: document units to screen pixels; 1 back. Nothing at 72 dpi.
void ScalePathForResolution(lm::MemBlock block, int32_t direction);
void ScaleAnchorPaths(BlockArray& list, int32_t direction);

// A new memory block of the array's references; the array is left empty
// without freeing them. Null for an empty array or without memory.
lm::MemBlock DetachToHandleList(PointerArray& array);
// Frees the `count` non-null entries and the list block; clears the reference.
void FreePathBlockList(lm::MemBlock* list, int32_t count);

// One request to the path-combining tool. The inputs stay the caller's; the
// reply is freed with FreeCombineReply (its pieces not, when taken).
struct CombineReply {
  int32_t count = 0;
  lm::MemBlock pieces = nullptr;  // r piece lists
  lm::MemBlock texts = nullptr;   // r text lists
};
// 1 when the tool answered without error.
int32_t RequestCombine(int32_t operation, int32_t count, const lm::MemBlock* paths, const lm::MemBlock* texts,
                       CombineReply* reply);
// Text `which` (0 first, 1 second) of result `k`, or null.
lm::MemBlock CombineResultText(const CombineReply& reply, int32_t k, int32_t which);
// Joins result `k`'s pieces (JoinPathBlocks); its piece list then holds none.
int32_t JoinCombineResult(CombineReply& reply, int32_t k, lm::MemBlock* out);
// Frees the lists and whatever pieces were not joined.
void FreeCombineReply(CombineReply& reply);

}  // namespace lm::exportkit
