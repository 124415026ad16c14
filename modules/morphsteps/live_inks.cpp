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
  PairView pair(attachment, object);
  if (!pair.whole || object == pair.record->path || BeingEdited(object)) return;
  const BlendRecord& record = *pair.record;
  CheckCmykKeys(record.keyA, record.keyB, object);
  if (pair.IsKey(object)) {
    Host().SuspendAttachment(attachment);
    RecolorSteps(pair.members, record);
    Host().ResumeAttachment(attachment);
  } else {
    SplitPairAtStep(attachment, pair.members, record, object, pair.group, SplitReaction::kRecolour);
  }
  Host().RecalcObjectBounds(pair.group, 0);
}

}  // namespace

int32_t OnBlendMemberInksChanged(AttachmentEvent& event) { return ForBlendMember(event, &MemberInksChanged); }

}  // namespace lm::morphsteps
