#include "path_cache.h"

#include <cstdlib>

#include "blend_queries.h"
#include "live_spacing.h"
#include "outlines.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

struct PathCache {
  MemBlock points = nullptr;  // the path as ConvertObjectToPath gives it
  ObjectRef member = kNoObject;
  Fixed fraction = 0;
  bool snapped = false;  // a step of the drag found the path
};

PathCache& Cache() {
  static PathCache cache;
  return cache;
}

// Farther from the path than this, a dragged member is left where it is.
constexpr Fixed kSnapReach = 0x1000000;  // 256 pt

// The bound path of the member's pair, when the member is not that path.
ObjectRef BoundPathOf(AttachmentRef attachment, ObjectRef member) {
  const std::optional<BlendRecord> record = PairRecordOf(attachment);
  if (!record || record->path <= 1 || record->path == member) return kNoObject;
  return record->path;
}

bool FollowsEvent(const AttachmentEvent& event) {
  return event.phase == 0 && event.object > 1 && IsBlendMember(event.object) != 0;
}

}  // namespace

void CachePathForDrag(ObjectRef path, ObjectRef member) {
  PathCache& cache = Cache();
  if (cache.points != nullptr && cache.member == member) return;
  ClearPathCache();
  cache.points = Host().ConvertObjectToPath(path, 1);
  cache.member = cache.points != nullptr ? member : kNoObject;
  cache.fraction = 0;
  cache.snapped = false;
}

void SnapRectToPath(FixedRect* rect) {
  PathCache& cache = Cache();
  if (rect == nullptr || cache.points == nullptr) return;
  const FixedPoint centre{rect->top + (rect->bottom - rect->top) / 2, rect->left + (rect->right - rect->left) / 2};
  FixedPoint nearest{};
  Fixed along = 0;
  Fixed length = 0;
  if (Host().FindPathSegmentAt(Points(cache.points), PointCount(cache.points), &centre, &nearest, &along, &length) <
          0 ||
      length <= 0) {
    return;
  }
  cache.fraction = Host().FixedDiv(along, length);
  cache.snapped = true;
  if (std::abs(Host().PointDistance(&centre, &nearest)) >= kSnapReach) return;
  const Fixed dv = nearest.v - centre.v;
  const Fixed dh = nearest.h - centre.h;
  rect->top += dv, rect->bottom += dv;
  rect->left += dh, rect->right += dh;
}

void ClearPathCache() {
  PathCache& cache = Cache();
  if (cache.points != nullptr) Host().FreeMemBlock(cache.points);
  cache = PathCache{};
}

std::optional<Fixed> DragFractionOf(ObjectRef member) {
  const PathCache& cache = Cache();
  if (cache.points == nullptr || cache.member != member || !cache.snapped) return std::nullopt;
  return cache.fraction;
}

namespace {

void BeginFollowing(AttachmentEvent& event) {
  if (!FollowsEvent(event)) return;
  const ObjectRef path = BoundPathOf(event.attachment, event.object);
  if (path != kNoObject) CachePathForDrag(path, event.object);
}

// The host hands the bounds the move reaches in a record of its own and moves
// the objects to where the owners leave them.
void FollowStep(AttachmentEvent& event) {
  if (FollowsEvent(event) && Cache().member == event.object) SnapRectToPath(const_cast<FixedRect*>(event.rect));
}

const MessageTable kMoveEvents = MessageTable{}
                                     .On<TM_ATTACHMENT_MOVE_BEGIN>(&BeginFollowing)
                                     .On<TM_ATTACHMENT_MOVE_STEP>(&FollowStep)
                                     .On<TM_ATTACHMENT_MOVE_END>(&FollowStep);

}  // namespace

int32_t OnBlendAttachmentEvent(uint32_t code, AttachmentEvent& event) {
  kMoveEvents.Dispatch(code, &event);
  return 0;
}

}  // namespace lm::morphsteps
