#include <cstdint>
#include <optional>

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
  // The path joins the group, then each pair, taking its share of the range
  // in the pairs' order.
  if (Host().GetLinkedObject(path, kFieldGroup) != group && Host().SetLinkedObject(path, group, kFieldGroup) != 0)
    return kChoiceNotHandled;
  const int32_t span = settings.endPercent - settings.startPercent;
  for (int32_t k = 0; k < pairs; ++k) {
    const auto attachment = AttachmentRef(info.entries[k].attachment);
    const std::optional<BlendRecord> before = PairRecordOf(attachment);
    if (!before) continue;
    BlendRecord after = *before;
    after.path = path;
    after.flags |= kBlendFlagBindToPath;
    after.pathStart = int16_t(settings.startPercent + span * k / pairs);
    after.pathEnd = int16_t(settings.startPercent + span * (k + 1) / pairs);
    Host().SuspendAttachment(attachment);
    Host().AddAttachmentMembers(attachment, 1, &path);
    WritePairRecord(attachment, after);
    Host().ResumeAttachment(attachment);
    PostMemberAddedUndo(attachment, path, *before, after);
  }
  ReadBlendGroupInfo(first, info);
  return kChoiceDone;
}

}  // namespace lm::morphsteps
