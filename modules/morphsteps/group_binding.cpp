#include <cstdint>
#include <optional>
#include <vector>

#include "blend_queries.h"
#include "blend_undo.h"
#include "choice_seams.h"
#include "live_spacing.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {

ChoiceResult BindGroupToPath(ObjectRef group, ObjectRef path, const BlendSettings& settings, BlendGroupInfo& info) {
  if (group == kNoObject || path <= 1 || path == group || info.entries == nullptr) return kChoiceNotHandled;
  // The path must stand outside the blend: none of its pairs may hold it.
  if (!BlendAttachmentsOf(path).empty() || GetBlendPath(group) != kNoObject) return kChoiceNotHandled;
  // The pairs are found from a member: the group itself holds only its mark.
  const ObjectRef first = Host().GetMemberObject(group, 0);
  ReadBlendGroupInfo(first, info);
  const int32_t pairs = info.entryCount;
  if (pairs <= 0) return kChoiceNotHandled;
  const int32_t span = settings.endPercent - settings.startPercent;
  struct Change {
    AttachmentRef attachment;
    BlendRecord before, after;
  };
  std::vector<Change> changes;
  for (int32_t k = 0; k < pairs; ++k) {
    const auto attachment = AttachmentRef(info.entries[k].attachment);
    const std::optional<BlendRecord> before = PairRecordOf(attachment);
    if (!before) continue;
    BlendRecord after = *before;
    after.path = path;
    after.flags |= kBlendFlagBindToPath;
    after.pathStart = int16_t(settings.startPercent + span * k / pairs);
    after.pathEnd = int16_t(settings.startPercent + span * (k + 1) / pairs);
    changes.push_back({attachment, *before, after});
  }
  // The pairs' records go before the host's step that puts the path in the
  // group, so that undo takes the path out of the group first and the
  // records then find the group without it.
  for (const Change& change : changes) PostMemberAddedUndo(change.attachment, path, change.before, change.after);
  if (Host().GetLinkedObject(path, kFieldGroup) != group && Host().SetLinkedObject(path, group, kFieldGroup) != 0)
    return kChoiceNotHandled;
  // Each pair takes its share of the range, in the pairs' order.
  for (const Change& change : changes) {
    Host().SuspendAttachment(change.attachment);
    Host().AddAttachmentMembers(change.attachment, 1, &path);
    WritePairRecord(change.attachment, change.after);
    Host().ResumeAttachment(change.attachment);
  }
  ReadBlendGroupInfo(first, info);
  return kChoiceDone;
}

}  // namespace lm::morphsteps
