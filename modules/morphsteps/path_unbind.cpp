#include <optional>

#include "blend_queries.h"
#include "blend_undo.h"
#include "choice_seams.h"
#include "live_spacing.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {

ObjectRef GetBlendPath(ObjectRef group) {
  if (group == kNoObject) return kNoObject;
  const int32_t count = Host().CountMemberObjects(group);
  for (int32_t i = 0; i < count; ++i) {
    for (AttachmentRef attachment : BlendAttachmentsOf(Host().GetMemberObject(group, i))) {
      const std::optional<BlendRecord> record = PairRecordOf(attachment);
      if (record && record->path > 1) return record->path;
    }
  }
  return kNoObject;
}

ChoiceResult UnbindFromPath(ObjectRef path) {
  if (path <= 1) return kChoiceNotHandled;
  const ObjectRef group = Host().GetLinkedObject(path, kFieldGroup);
  ChoiceResult result = kChoiceNotHandled;
  for (AttachmentRef attachment : BlendAttachmentsOf(path)) {
    const std::optional<BlendRecord> before = PairRecordOf(attachment);
    if (!before || before->path != path) continue;
    StepList members;
    NewStepList(members);
    if (SortedMembers(attachment, group, members) && RemoveStep(path, members) != 0 && members.count >= 2) {
      BlendRecord after = *before;
      after.path = kNoObject;
      after.flags &= ~uint32_t(kBlendFlagBindToPath);
      Host().SuspendAttachment(attachment);
      Host().RemoveAttachmentMembers(attachment, 1, &path);
      WritePairRecord(attachment, after);
      SpaceStepsOnLine(members, after, group);
      Host().ResumeAttachment(attachment);
      PostMemberRemovedUndo(attachment, path, *before, after);
      result = kChoiceDone;
    }
    FreeStepList(members);
  }
  if (result == kChoiceDone) Host().RecalcObjectBounds(group, 0);
  return result;
}

}  // namespace lm::morphsteps
