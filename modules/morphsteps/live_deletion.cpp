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
  const std::optional<BlendRecord> record = PairRecordOf(attachment);
  if (!record) return;
  const ObjectRef group = Host().GetLinkedObject(object, kFieldGroup);
  const bool bound = record->path > 1;
  StepList members;
  NewStepList(members);
  const bool whole = SortedMembers(attachment, group, members) && (!bound || RemoveStep(record->path, members)) &&
                     members.count >= 2 && members.items[0] == record->keyA &&
                     members.items[members.count - 1] == record->keyB;
  // A deleted path, a key shared by two pairs (which would join them) and a
  // pair without steps are left as they are.
  const bool key = object == record->keyA || object == record->keyB;
  if (!whole || object == record->path || members.count < 3 || (key && BlendAttachmentsOf(object).size() != 1)) {
    FreeStepList(members);
    return;
  }
  BlendRecord after = *record;
  if (object == record->keyA) after.keyA = members.items[1];
  if (object == record->keyB) after.keyB = members.items[members.count - 2];
  RemoveStep(object, members);
  WritePairRecord(attachment, after);
  Host().SuspendAttachment(attachment);
  if (bound) {
    PlaceStepsOnPath(members, record->path, after);
  } else {
    SpaceStepsOnLine(members, after, group);
  }
  RecolorSteps(members, after);
  Host().ResumeAttachment(attachment);
  Host().RemoveAttachmentMembers(attachment, 1, &object);
  PostMemberRemovedUndo(attachment, object, *record, after);
  Host().RecalcObjectBounds(group, 0);
  FreeStepList(members);
}

}  // namespace

int32_t OnBlendMemberDeleted(AttachmentEvent& event) {
  if (event.object == kNoObject || IsBlendMember(event.object) == 0) return 0;
  MemberDeleted(event.attachment, event.object);
  return 0;
}

}  // namespace lm::morphsteps
