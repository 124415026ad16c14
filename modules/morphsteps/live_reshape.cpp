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
  PairView pair(attachment, object);
  if (!pair.whole) return;
  const BlendRecord& record = *pair.record;
  if (object == record.path) {
    Host().SuspendAttachment(attachment);
    PlaceStepsOnPath(pair.members, record.path, record);
    Host().ResumeAttachment(attachment);
  } else if (pair.IsKey(object)) {
    Host().SuspendAttachment(attachment);
    if (ReshapeSteps(pair.members, record, pair.group) && pair.bound())
      PlaceStepsOnPath(pair.members, record.path, record);
    Host().ResumeAttachment(attachment);
  } else {
    SplitPairAtStep(attachment, pair.members, record, object, pair.group, SplitReaction::kReshape);
  }
  Host().RecalcObjectBounds(pair.group, 0);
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
  return event.phase != 0 ? 0 : ForBlendMember(event, &MemberReshaped);
}

}  // namespace lm::morphsteps
