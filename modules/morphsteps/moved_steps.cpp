#include "moved_steps.h"

#include <functional>
#include <vector>

#include "blend_queries.h"
#include "live_spacing.h"
#include "pair_split.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

constexpr uint32_t kSplittingMoves = 0x1 | 0x2 | 0x4;

// The selected objects and, for a selected group, its members at any depth.
std::vector<ObjectRef> SelectedWithMembers() {
  std::vector<ObjectRef> out;
  const std::function<void(ObjectRef)> visit = [&](ObjectRef object) {
    if (Host().GetObjectKind(object) != kObjectGroup) {
      out.push_back(object);
      return;
    }
    const int32_t n = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < n; ++i) visit(Host().GetMemberObject(object, i));
  };
  const int32_t n = Host().CountSelectedObjects();
  for (int32_t i = 0; i < n; ++i) visit(Host().GetMemberObject(kSelectionContainer, i));
  return out;
}

}  // namespace

void SplitAtStep(AttachmentRef attachment, ObjectRef step) {
  PairView pair(attachment, step);
  if (!pair.whole || pair.IsKey(step) || step == pair.record->path) return;
  SplitPairAtStep(attachment, pair.members, *pair.record, step, pair.group, SplitReaction::kKeepPlaces);
}

int32_t SplitMovedSteps(const MembersMovedNotice& notice) {
  if ((notice.flags & kSplittingMoves) == 0) return 1;
  for (ObjectRef object : SelectedWithMembers()) {
    // A split replaces the pair's attachment: each is looked up afresh.
    for (AttachmentRef attachment : BlendAttachmentsOf(object)) {
      const AttachmentRecord* record = attachment > 0 ? Host().GetAttachmentRecord(attachment) : nullptr;
      if (record != nullptr && record->key == 0) SplitAtStep(attachment, object);
    }
  }
  return 1;
}

}  // namespace lm::morphsteps
