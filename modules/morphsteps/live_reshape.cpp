#include "live_reshape.h"

#include "blend_queries.h"
#include "blend_state.h"
#include "blend_steps.h"
#include "choice_seams.h"
#include "colours.h"
#include "easing.h"
#include "live_spacing.h"
#include "outlines.h"
#include "pair_split.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

void MemberReshaped(AttachmentRef attachment, ObjectRef object) {
  const std::optional<BlendRecord> record = PairRecordOf(attachment);
  if (!record) return;
  const ObjectRef group = Host().GetLinkedObject(object, kFieldGroup);
  const bool bound = record->path > 1;
  StepList members;
  NewStepList(members);
  const bool whole = SortedMembers(attachment, group, members) && (!bound || RemoveStep(record->path, members)) &&
                     members.count >= 2 && members.items[0] == record->keyA &&
                     members.items[members.count - 1] == record->keyB;
  if (whole && object == record->path) {
    Host().SuspendAttachment(attachment);
    PlaceStepsOnPath(members, record->path, *record);
    Host().ResumeAttachment(attachment);
  } else if (whole && (object == record->keyA || object == record->keyB)) {
    Host().SuspendAttachment(attachment);
    if (ReshapeSteps(members, *record, group) && bound) PlaceStepsOnPath(members, record->path, *record);
    Host().ResumeAttachment(attachment);
  } else if (whole) {
    SplitPairAtStep(attachment, members, *record, object, group, SplitReaction::kReshape);
  }
  if (whole) Host().RecalcObjectBounds(group, 0);
  FreeStepList(members);
}

}  // namespace

bool ReshapeSteps(const StepList& members, const BlendRecord& record, ObjectRef group) {
  if (members.count < 3) return true;
  for (int32_t i = 0; i < members.count; ++i) {
    const int32_t kind = Host().GetObjectKind(members.items[i]);
    if (kind == kObjectGroup || kind == kObjectComposite) return false;
    if (i > 0 && i + 1 < members.count && kind != kObjectBezier) return false;
  }
  BlendEngineState& state = Engine();
  const ObjectRef container = state.container;
  state.container = group;
  ForgetOutlines();
  // The points were chosen when the blend was made: the outlines start
  // where they start now.
  const auto flags = uint16_t(record.flags & ~uint32_t(kBlendFlagChoosePoints));
  const bool ready = PrepareOutlines(record.keyA, record.keyB, flags);
  const int32_t gaps = members.count - 1;
  for (int32_t i = 1; ready && i < gaps; ++i) {
    const Fixed tp = EaseFraction(Host().FixedRatio(i, gaps), 0, kFixedOne, record.positionEasing);
    MemBlock mixed = InterpolatePaths(state.outlineA, state.outlineB, tp);
    if (mixed == nullptr) break;
    const ObjectRef step = members.items[i];
    SetStepOutline(step, mixed);
    Host().FreeMemBlock(mixed);
    InterpolateStroke(step, record.keyA, record.keyB, tp, 0, kFixedOne, record.colourMode, record.colourEasing,
                      record.wheelDirection);
    Host().RecalcObjectBounds(step, 0);
  }
  ForgetOutlines();
  state.container = container;
  if (ready) RecolorSteps(members, record);
  return ready;
}

int32_t OnBlendMemberReshaped(AttachmentEvent& event) {
  if (event.phase != 0 || event.object == kNoObject || IsBlendMember(event.object) == 0) return 0;
  MemberReshaped(event.attachment, event.object);
  return 0;
}

}  // namespace lm::morphsteps
