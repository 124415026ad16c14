#include "live_deletion.h"

#include "blend_queries.h"
#include "blend_undo.h"
#include "choice_seams.h"
#include "colours.h"
#include "live_reshape.h"
#include "live_spacing.h"
#include "member_removal.h"
#include "pair_replacement.h"
#include "pair_split.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

// The key that two pairs share deleted: one pair from the first pair's keyA
// to the second one's keyB takes all their steps, remade between those keys.
void JoinAtKey(AttachmentRef attachment, const PairView& pair, ObjectRef key) {
  AttachmentRef other = kNoObject;
  for (AttachmentRef each : BlendAttachmentsOf(key)) {
    if (each != attachment) other = each;
  }
  const PairView next(other, key);
  if (!next.whole || next.record->path != pair.record->path) return;
  const bool before = key == pair.record->keyB && key == next.record->keyA;
  if (!before && !(key == pair.record->keyA && key == next.record->keyB)) return;
  const PairView& first = before ? pair : next;
  const PairView& second = before ? next : pair;
  const AttachmentRef firstAttachment = before ? attachment : other;
  const AttachmentRef secondAttachment = before ? other : attachment;
  BlendRecord joined = *first.record;
  joined.keyB = second.record->keyB;
  joined.pathEnd = second.record->pathEnd;
  StepList members, halves[2];
  NewStepList(members);
  for (int32_t i = 0; i < first.members.count - 1; ++i) AppendStep(first.members.items[i], members);
  for (int32_t i = 1; i < second.members.count; ++i) AppendStep(second.members.items[i], members);
  for (int32_t h = 0; h < 2; ++h) {
    NewStepList(halves[h]);
    CopyStepList(h == 0 ? first.members : second.members, halves[h]);
  }
  Host().SuspendAttachment(firstAttachment);
  Host().SuspendAttachment(secondAttachment);
  if (ReshapeSteps(members, joined, pair.group)) {
    if (pair.bound()) PlaceStepsOnPath(members, joined.path, joined);
    const auto withPath = [&](StepList& list) {
      if (pair.bound()) AppendStep(joined.path, list);
    };
    withPath(members);
    withPath(halves[0]);
    withPath(halves[1]);
    SplitUndo* undo = PostSplitUndo(members, joined, halves[0], *first.record, halves[1], *second.record, /*state=*/0);
    if (undo != nullptr) {
      // The old attachments stay suspended until the host's next deferred
      // call replaces them.
      ReplacePairsLater(firstAttachment, secondAttachment, *undo);
    } else {
      Host().DisposeAttachment(firstAttachment);
      Host().DisposeAttachment(secondAttachment);
      NewPairAttachment(members, joined);
    }
    Host().RecalcObjectBounds(pair.group, 0);
  } else {
    Host().ResumeAttachment(firstAttachment);
    Host().ResumeAttachment(secondAttachment);
  }
  FreeStepList(members);
  FreeStepList(halves[0]);
  FreeStepList(halves[1]);
}

void MemberDeleted(AttachmentRef attachment, ObjectRef object) {
  PairView pair(attachment, object);
  if (pair.whole && pair.IsKey(object) && BlendAttachmentsOf(object).size() == 2) {
    JoinAtKey(attachment, pair, object);
    return;
  }
  // A deleted path, a key of more pairs and a pair without steps are left as
  // they are.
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
  RemoveMemberLater(attachment, object);
  PostMemberRemovedUndo(attachment, object, record, after);
  Host().RecalcObjectBounds(pair.group, 0);
}

}  // namespace

int32_t OnBlendMemberDeleted(AttachmentEvent& event) { return ForBlendMember(event, &MemberDeleted); }

}  // namespace lm::morphsteps
