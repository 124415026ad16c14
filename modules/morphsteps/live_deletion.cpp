#include "live_deletion.h"

#include "blend_queries.h"
#include "blend_undo.h"
#include "choice_seams.h"
#include "colours.h"
#include "live_spacing.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

void MemberDeleted(AttachmentRef attachment, ObjectRef object) {
  PairView pair(attachment, object);
  // A deleted path, a key shared by two pairs (which would join them) and a
  // pair without steps are left as they are.
  if (!pair.whole || object == pair.record->path || pair.members.count < 3 ||
      (pair.IsKey(object) && BlendAttachmentsOf(object).size() != 1)) {
    return;
  }
  const BlendRecord& record = *pair.record;
  StepList& members = pair.members;
  BlendRecord after = record;
  if (object == record.keyA) after.keyA = members.items[1];
  if (object == record.keyB) after.keyB = members.items[members.count - 2];
  RemoveStep(object, members);
  WritePairRecord(attachment, after);
  Host().SuspendAttachment(attachment);
  if (pair.bound()) {
    PlaceStepsOnPath(members, record.path, after);
  } else {
    SpaceStepsOnLine(members, after, pair.group);
  }
  RecolorSteps(members, after);
  Host().ResumeAttachment(attachment);
  Host().RemoveAttachmentMembers(attachment, 1, &object);
  PostMemberRemovedUndo(attachment, object, record, after);
  Host().RecalcObjectBounds(pair.group, 0);
}

}  // namespace

int32_t OnBlendMemberDeleted(AttachmentEvent& event) { return ForBlendMember(event, &MemberDeleted); }

}  // namespace lm::morphsteps
