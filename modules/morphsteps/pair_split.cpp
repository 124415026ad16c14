#include "pair_split.h"

#include <cmath>
#include <span>

#include "blend_undo.h"
#include "choice_seams.h"
#include "colours.h"
#include "live_reshape.h"
#include "live_spacing.h"
#include "pair_replacement.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

// The list's entries from `from` to `to` (both included), and the bound
// path after them.
void CopyRange(const StepList& members, int32_t from, int32_t to, ObjectRef path, StepList& out) {
  NewStepList(out);
  for (int32_t i = from; i <= to; ++i) AppendStep(members.items[i], out);
  if (path > 1) AppendStep(path, out);
}

}  // namespace

AttachmentRef NewPairAttachment(const StepList& members, const BlendRecord& record) {
  MemBlock block = Host().AllocMemBlock(kBlendRecordSize, 2);
  if (block == nullptr) return kNoObject;
  WriteBlendRecord(record, std::span<std::byte, kBlendRecordSize>(static_cast<std::byte*>(block), kBlendRecordSize));
  const uint32_t mask = (record.flags & kBlendFlagBindToPath) != 0 ? kBoundPairMask : kPairMask;
  const AttachmentRef made = Host().NewAttachment(members.count, members.items, kBlendOwner, mask, block, 0);
  Host().FreeMemBlock(block);
  return made == 0 ? kNoObject : made;
}

bool SplitPairAtStep(AttachmentRef attachment, const StepList& members, const BlendRecord& record, ObjectRef step,
                     ObjectRef group, SplitReaction reaction) {
  const int32_t at = FindStep(step, members);
  const int32_t last = members.count - 1;
  if (at <= 0 || at >= last) return false;
  const bool bound = record.path > 1;
  BlendRecord first = record;
  BlendRecord second = record;
  first.keyB = step;
  second.keyA = step;
  // The step's share of the path: where it now lies along it, or its place
  // in the list for a pair that is not bound.
  int16_t percent =
      bound && reaction == SplitReaction::kSpace ? PercentAlongPath(record.path, StepCentre(step)) : int16_t(-1);
  if (percent < 0) {
    percent = int16_t(std::lround(record.pathStart + double(record.pathEnd - record.pathStart) * at / last));
  }
  first.pathEnd = percent;
  second.pathStart = percent;
  StepList before, firstHalf, secondHalf;
  CopyRange(members, 0, last, record.path, before);
  CopyRange(members, 0, at, kNoObject, firstHalf);
  CopyRange(members, at, last, kNoObject, secondHalf);
  Host().SuspendAttachment(attachment);
  if (reaction == SplitReaction::kRecolour) {
    RecolorSteps(firstHalf, first);
    RecolorSteps(secondHalf, second);
  } else if (reaction == SplitReaction::kReshape) {
    ReshapeSteps(firstHalf, first, group);
    ReshapeSteps(secondHalf, second, group);
    if (bound) {
      PlaceStepsOnPath(firstHalf, record.path, first);
      PlaceStepsOnPath(secondHalf, record.path, second);
    }
  } else if (reaction == SplitReaction::kKeepPlaces) {
    // The steps stay where the move put them.
  } else if (bound) {
    PlaceStepsOnPath(firstHalf, record.path, first);
    PlaceStepsOnPath(secondHalf, record.path, second);
  } else {
    SpaceStepsOnLine(firstHalf, first, group);
    SpaceStepsOnLine(secondHalf, second, group);
  }
  if (bound) {
    AppendStep(record.path, firstHalf);
    AppendStep(record.path, secondHalf);
  }
  SplitUndo* undo = PostSplitUndo(before, record, firstHalf, first, secondHalf, second);
  if (undo != nullptr && reaction == SplitReaction::kReshape) {
    // The host is still telling of the reshape: the pair stays suspended
    // until its next deferred call replaces it by the halves.
    ReplacePairsLater(attachment, kNoObject, *undo);
  } else {
    Host().ResumeAttachment(attachment);
    Host().DisposeAttachment(attachment);
    const AttachmentRef made[2] = {NewPairAttachment(firstHalf, first), NewPairAttachment(secondHalf, second)};
    if (undo != nullptr) {
      undo->attachment1 = uint32_t(made[0]);
      undo->attachment2 = uint32_t(made[1]);
    }
  }
  FreeStepList(before);
  FreeStepList(firstHalf);
  FreeStepList(secondHalf);
  Host().RecalcObjectBounds(group, 0);
  return true;
}

}  // namespace lm::morphsteps
