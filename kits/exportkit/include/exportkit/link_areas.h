// The link areas of a page: the outlines of linked objects and of the linked
// runs of text objects, each with its link text, collected once per page.
// Areas of linked objects that overlap others are cut apart by the host's
// path-combining tool so that every point of the page leads to one link.
//
// The lists run in parallel, entry i of each describing one area: paths (a
// BlockArray of path blocks, see link_paths.h), texts (a BlockArray of
// NUL-terminated link texts; one text block may stand in several entries, so
// its owner empties it with RemoveAllUnique) and, optionally, rectangles (a
// 16-byte RecordArray of FixedRect, the bounds of each path).
#pragma once

#include <cstdint>

#include "exportkit/link_paths.h"
#include "exportkit/record_array.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::exportkit {

// Whether a text object contributes areas (the writers pass their test of
// whether the text is rendered as a picture); null means every one does.
using AnchorTextPredicate = int32_t (*)(ObjectRef object, const FixedRect* pageRect);

// The record of the collection: an object, its overlap mark and its link.
struct AnchorRecord {
  ObjectRef object;
  uint32_t overlaps;
  lm::MemBlock text;
};

// 1 when the open rectangles overlap; a shared edge is no overlap.
int32_t RectsIntersect(const FixedRect& a, const FixedRect& b);
// 1 when `rect` meets the bounds of any member of `group`.
int32_t RectIntersectsMembers(const FixedRect& rect, ObjectRef group);
// Appends the bounds of every member; 1.
int32_t CollectMemberRects(ObjectRef group, RecordArray& rects);

// The object's link text in a new block (the caller frees it), or null: no
// link (error 0), or a failure (the URL engine's error, -1 without it).
lm::MemBlock GetObjectUrlString(ObjectRef object, int32_t* error);

// Fills the page's lists (passed empty). `extra` holds pointers to the
// caller's records whose first word is an object; `rects` may be null.
int32_t CollectPageAnchors(PageRef page, PointerArray* extra, AnchorTextPredicate predicate, BlockArray& paths,
                           BlockArray& texts, RecordArray* rects);
// The page's link rectangles and texts, adjacent pieces of one link joined.
int32_t CollectAnchors(PageRef page, RecordArray& rects, BlockArray& texts);

// Sets the overlap marks of records whose objects meet a linked one.
void MarkOverlappingAnchors(RecordArray& records);
// One object's areas; `text` given or asked for; unlinked objects only with
// `includeUnlinked`.
void AddObjectAnchors(ObjectRef object, BlockArray& paths, BlockArray& texts, int32_t includeUnlinked,
                      lm::MemBlock text, const FixedRect* pageRect, AnchorTextPredicate predicate);
// The areas of a text object's linked runs; 1 when the URL engine answered.
int32_t AddObjectUrlAreas(ObjectRef object, BlockArray& paths, BlockArray& texts);
// The overlapping areas replaced by the tool's pieces, one link each; the
// lists are left empty without the tool.
void ResolveOverlappingAnchors(BlockArray& paths, BlockArray& texts);
// `rects` emptied, then one bounds rectangle per path (zeros for none).
void ComputeAnchorRects(BlockArray& paths, RecordArray& rects);

// Appends the parts of the areas inside `rect`, each with its text (the
// page list's own blocks: give `outTexts` up with FreeStorage). With `rects`
// only areas whose rectangle meets `rect` are asked for.
int32_t ClipAnchorsToRect(const FixedRect& rect, BlockArray& paths, BlockArray& texts, BlockArray& outPaths,
                          BlockArray& outTexts, RecordArray* rects);
// Per listed rectangle 1 when it meets `rect`, else 0, into `flags`; 0
// without a list.
int32_t IntersectRectList(const FixedRect& rect, RecordArray* rects, ValueArray& flags, int32_t* count);
// Joins rectangles of one link on one line (gaps under 1 unit), then rounds
// every non-empty rectangle outward to whole units.
void MergeAdjacentAnchors(RecordArray& rects, BlockArray& texts);

}  // namespace lm::exportkit
