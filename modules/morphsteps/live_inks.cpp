#include "live_inks.h"

#include "blend_queries.h"
#include "colours.h"
#include "live_spacing.h"
#include "module_state.h"
#include "pair_split.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

// Objects whose editing began and has not ended are left alone until it
// does.
bool BeingEdited(ObjectRef object) {
  const BlendToolData* tool = ToolData();
  if (tool == nullptr) return false;
  const ObjectRef group = Host().GetLinkedObject(object, kFieldGroup);
  return FindStep(group != kNoObject ? group : object, tool->editList) >= 0 || FindStep(object, tool->editList) >= 0;
}

void MemberInksChanged(AttachmentRef attachment, ObjectRef object) {
  const std::optional<BlendRecord> record = PairRecordOf(attachment);
  if (!record || object == record->path || BeingEdited(object)) return;
  const ObjectRef group = Host().GetLinkedObject(object, kFieldGroup);
  const bool bound = record->path > 1;
  StepList members;
  NewStepList(members);
  const bool whole = SortedMembers(attachment, group, members) && (!bound || RemoveStep(record->path, members)) &&
                     members.count >= 2 && members.items[0] == record->keyA &&
                     members.items[members.count - 1] == record->keyB;
  if (whole) {
    CheckCmykKeys(record->keyA, record->keyB, object);
    if (object == record->keyA || object == record->keyB) {
      Host().SuspendAttachment(attachment);
      RecolorSteps(members, *record);
      Host().ResumeAttachment(attachment);
    } else {
      SplitPairAtStep(attachment, members, *record, object, group, SplitReaction::kRecolour);
    }
    Host().RecalcObjectBounds(group, 0);
  }
  FreeStepList(members);
}

}  // namespace

int32_t OnBlendMemberInksChanged(AttachmentEvent& event) {
  if (event.object == kNoObject || IsBlendMember(event.object) == 0) return 0;
  MemberInksChanged(event.attachment, event.object);
  return 0;
}

}  // namespace lm::morphsteps
