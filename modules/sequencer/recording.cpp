#include "recording.h"

#include <algorithm>

#include "editing_commands.h"
#include "outline_state.h"
#include "palette_state.h"
#include "registry.h"
#include "row_table.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"
#include "structure.h"

namespace lm::sequencer {
namespace {

void RedrawButton(DialogWindow* palette, int32_t button, bool now) {
  Host().InvalidateDialogItem(palette, button);
  if (now) Host().UpdateDialogItem(palette, button);
}

// The position of the next step in the target's sequence; 0 for a set
// target; -1 when nothing is to be inserted.
int64_t TargetPosition(const ItemRef& target) {
  switch (GetItemLevel(target)) {
    case LevelSequence: return S().CountSteps(target.sequence) + 1;
    case LevelStep:
    case LevelParameter:
    case LevelParameterLine: {
      const int32_t steps = S().CountSteps(target.sequence);
      uint32_t at = 0;
      if (FindStepIndex(target.step, target.sequence, &at) == 0) return int64_t(at) + 1;
      return steps > 0 ? steps : -1;
    }
    default: return -1;
  }
}

// A target without a sequence (recording started outside the palette, or a
// set): the last sequence of its set, or of the last set; with `make`, a new
// set and sequence when there is none.
Sequence FallbackSequence(bool make, ItemRef* target) {
  const uint32_t sets = uint32_t(S().CountSets());
  Set set = target->set != nullptr ? target->set : S().GetSetAt(sets);
  Sequence sequence = set != nullptr ? S().GetSequenceAt(set, uint32_t(S().CountSequences(set))) : nullptr;
  if (sequence == nullptr && make) {
    if (set == nullptr) {
      if (CreateSetAt(sets + 1, &set) != 0) return nullptr;
      S().SetSetName(set, ToolString().FromResource(kStrNewSet).Text());
    }
    if (CreateSequenceAt(set, uint32_t(S().CountSequences(set) + 1), &sequence) != 0) return nullptr;
    S().SetSequenceName(sequence, ToolString().FromResource(kStrNewSequence).Text());
  }
  if (sequence == nullptr) return nullptr;
  *target = ItemRef{set, sequence, nullptr, 0, 0, 0};
  return sequence;
}

int32_t FirstSelectedRef(DialogWindow* palette, ItemPath* path, ItemRef* ref) {
  if (const int32_t status = GetSelectedPath(palette, 0, path); status != 0) return status;
  return MakeItemRef(ref, *path);
}

}  // namespace

bool AcceptRecordedStep(Sequence sequence, uint32_t* position, Step step) {
  const uint32_t steps = uint32_t(S().CountSteps(sequence));
  *position = std::clamp<uint32_t>(*position, 1, steps + 1);
  if (*position > 1 && S().GetStepActionId(step) == kUnrepeatedActionId) {
    Step before = S().GetStepAt(sequence, *position - 1);
    if (before != nullptr && S().GetStepActionId(before) == kUnrepeatedActionId) return false;
  }
  return true;
}

int32_t StartRecordingCommand(DialogWindow* palette) {
  PaletteState* state = GetPaletteState(palette);
  if (state == nullptr || Suite() == nullptr) return kNotFound;
  int32_t status = 0;
  if (CountSelected(palette) == 0) {
    status = NewSetCommand(palette);
    if (status == 0) status = NewSequenceCommand(palette);
  } else {
    ItemPath path{};
    ItemRef ref{};
    status = FirstSelectedRef(palette, &path, &ref);
    if (status == 0 && GetItemLevel(ref) == LevelSet) status = NewSequenceCommand(palette);
  }
  ItemPath path{};
  ItemRef ref{};
  if (status == 0) status = FirstSelectedRef(palette, &path, &ref);
  if (status != 0) return status;
  state->activity = kActivityRecording;
  state->target = ref;
  SetTarget(ref);
  RedrawButton(palette, kRecordButton, true);
  RedrawButton(palette, kStopButton, true);
  S().StartRecording();
  return 0;
}

int32_t StopRecordingCommand(DialogWindow* palette) {
  if (PaletteState* state = GetPaletteState(palette)) state->activity = kActivityIdle;
  RedrawButton(palette, kStopButton, false);
  RedrawButton(palette, kRecordButton, false);
  if (Suite() != nullptr) S().StopRecording();
  return 0;
}

int32_t InsertRecordedStep(int16_t, DialogWindow* palette, Step step) {
  if (Suite() == nullptr || step == nullptr || S().IsRecording() == 0) return 0;
  PaletteState* state = GetPaletteState(palette);
  ItemRef target = state != nullptr ? state->target : GetTarget();
  if (target.sequence == nullptr && FallbackSequence(palette != nullptr, &target) == nullptr) return 0;
  const int64_t at = TargetPosition(target);
  if (at < 0 || target.sequence == nullptr) return 0;
  uint32_t position = uint32_t(at);
  if (!AcceptRecordedStep(target.sequence, &position, step)) {
    S().DisposeStep(step);
    return 1;
  }
  if (InsertStepAt(step, target.sequence, position) != 0) {
    // The step stays with the host, which frees it; the target does not move.
    return 0;
  }
  SetRegistryEntry(target.set, 1, nullptr);
  ItemRef next = target;
  next.step = step;
  next.itemKey = 0;
  next.itemType = 0;
  next.isLine = 0;
  SetTarget(next);
  if (state == nullptr) return 1;
  state->target = next;
  ItemPath path{};
  if (MakeItemPath(next, &path) == 0) AddStepNodes(palette, path, step);
  RebuildRows(palette);
  Host().UpdateDialogItem(palette, kListItem);
  return 1;
}

}  // namespace lm::sequencer
