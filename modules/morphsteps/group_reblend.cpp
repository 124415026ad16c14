#include <cstdint>
#include <optional>
#include <vector>

#include "blend_build.h"
#include "blend_state.h"
#include "blend_steps.h"
#include "blend_undo.h"
#include "choice_seams.h"
#include "colours.h"
#include "live_spacing.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

// The shapes of each pair: its share of the group's range of the path, the
// pairs before the last one keeping one more for the key they share.
std::vector<int32_t> ShapeCounts(const BlendSettings& settings, const BlendGroupInfo& info) {
  const int32_t n = settings.shapeCount;
  const int32_t span = info.maxPathEnd - info.minPathStart;
  const bool bind = (settings.flags & kBlendFlagBindToPath) != 0;
  std::vector<int32_t> counts;
  for (int32_t k = 0; k < info.entryCount; ++k) {
    const BlendRecord& record = info.entries[k].record;
    const Fixed share =
        span > 0 ? Host().FixedDiv(Fixed((record.pathEnd - record.pathStart) << 16), Fixed(span << 16)) : kFixedOne;
    int64_t x = int64_t(n) * share;
    if (bind) x *= info.entryCount;
    auto m = int32_t((x + 0x8000) >> 16);
    if (m != n && k + 1 < info.entryCount) ++m;
    counts.push_back(m);
  }
  return counts;
}

// Gives the pair of `entry` new steps made with the settings; the old ones
// go out of the group, for undo to bring back.
void ReblendPair(ObjectRef group, BlendGroupEntry& entry, const BlendSettings& settings, int32_t shapes) {
  const auto attachment = AttachmentRef(entry.attachment);
  const std::optional<BlendRecord> old = PairRecordOf(attachment);
  if (!old) return;
  StepList members;
  NewStepList(members);
  const bool hadPath = old->path > 1;
  const bool sorted = SortedMembers(attachment, group, members) && (!hadPath || RemoveStep(old->path, members)) &&
                      members.count >= 2 && members.items[0] == old->keyA &&
                      members.items[members.count - 1] == old->keyB;
  if (!sorted) {
    FreeStepList(members);
    return;
  }
  BlendRecord record = *old;
  record.colourMode = settings.colourMode;
  record.wheelDirection = settings.wheelDirection;
  record.colourEasing = settings.colourEasing;
  record.positionEasing = settings.positionEasing;
  // The points were chosen when the pair was made; a pair keeps its path
  // only when the group stays bound.
  record.flags = settings.flags & ~uint32_t(kBlendFlagChoosePoints | kBlendFlagUnbind | kBlendFlagRebind);
  const bool keepsPath = hadPath && (settings.flags & kBlendFlagBindToPath) != 0;
  record.path = keepsPath ? old->path : kNoObject;
  if (!keepsPath) record.flags &= ~uint32_t(kBlendFlagBindToPath);
  entry.record = record;
  CheckCmykKeys(record.keyA, record.keyB, record.keyB);

  BlendEngineState& state = Engine();
  const ObjectRef container = state.container;
  const int32_t insertion = state.insertionIndex;
  state.container = group;
  state.insertionIndex = GroupIndexOf(group, record.keyA) + 1;
  const StepOptions options{int16_t(shapes),         settings.colourMode,   settings.positionEasing,
                            settings.colourEasing,   settings.startPercent, settings.endPercent,
                            settings.wheelDirection, uint16_t(record.flags)};
  StepList fresh;
  NewStepList(fresh);
  StepList oldSteps;
  NewStepList(oldSteps);
  for (int32_t i = 1; i + 1 < members.count; ++i) AppendStep(members.items[i], oldSteps);
  Host().SuspendAttachment(attachment);
  int32_t low = 0;
  int32_t high = 0;
  MakeBlendSteps(record.keyA, record.keyB, options, record.path, fresh, 0, &low, &high);
  Host().ResumeAttachment(attachment);
  state.container = container;
  state.insertionIndex = insertion;
  if (state.error != kErrorNone) {
    // What was made goes; the pair stays as it was.
    for (int32_t i = 0; i < fresh.count; ++i) {
      Host().RemoveGroupMember(group, fresh.items[i]);
      Host().DisposeObject(fresh.items[i]);
    }
  } else {
    for (int32_t i = 0; i < fresh.count; ++i) ConvertStepToCmyk(fresh.items[i]);
    // The new steps stand in the group after keyA already; the old ones
    // leave the pair and the group.
    ExchangePairSteps(attachment, fresh, oldSteps, record);
    for (int32_t i = 0; i < oldSteps.count; ++i) Host().RemoveGroupMember(group, oldSteps.items[i]);
    if (keepsPath) {
      StepList pair;
      NewStepList(pair);
      AppendStep(record.keyA, pair);
      for (int32_t i = 0; i < fresh.count; ++i) AppendStep(fresh.items[i], pair);
      AppendStep(record.keyB, pair);
      Host().SuspendAttachment(attachment);
      PlaceStepsOnPath(pair, record.path, record);
      Host().ResumeAttachment(attachment);
      FreeStepList(pair);
    }
    if (!PostSettingsUndo(group, attachment, fresh, record, oldSteps, *old)) {
      // Without a record the old steps can never come back.
      for (int32_t i = 0; i < oldSteps.count; ++i) Host().DisposeObject(oldSteps.items[i]);
    }
  }
  FreeStepList(oldSteps);
  FreeStepList(fresh);
  FreeStepList(members);
}

}  // namespace

ChoiceResult ReblendGroup(ObjectRef group, const BlendSettings& settings, BlendGroupInfo& info) {
  if (group == kNoObject || info.entries == nullptr || info.entryCount <= 0) return kChoiceNotHandled;
  info.locked = 0;
  const std::vector<int32_t> counts = ShapeCounts(settings, info);
  for (const int32_t shapes : counts) {
    if (shapes < 2 || shapes > kMostShapes) {
      Engine().error = kErrorNotBlendable;
      return kChoiceNotHandled;
    }
  }
  for (int32_t k = 0; k < info.entryCount && Engine().error == kErrorNone; ++k) {
    ReblendPair(group, info.entries[k], settings, counts[size_t(k)]);
  }
  Host().RecalcObjectBounds(group, 1);
  return kChoiceDone;
}

}  // namespace lm::morphsteps
