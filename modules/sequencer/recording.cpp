#include "recording.h"

#include "registry.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"
#include "structure.h"

namespace lm::sequencer {
namespace {

// The last sequence of the last set; with `make`, a new set and sequence
// when there is none.
Sequence LastSequence(bool make, Set* set) {
  const uint32_t sets = uint32_t(S().CountSets());
  *set = S().GetSetAt(sets);
  Sequence sequence = *set != nullptr ? S().GetSequenceAt(*set, uint32_t(S().CountSequences(*set))) : nullptr;
  if (sequence != nullptr || !make) return sequence;
  if (*set == nullptr) {
    if (CreateSetAt(sets + 1, set) != 0) return nullptr;
    S().SetSetName(*set, ToolString().FromResource(kStrNewSet).Text());
  }
  if (CreateSequenceAt(*set, uint32_t(S().CountSequences(*set) + 1), &sequence) != 0) return nullptr;
  S().SetSequenceName(sequence, ToolString().FromResource(kStrNewSequence).Text());
  return sequence;
}

}  // namespace

int32_t InsertRecordedStep(int16_t, DialogWindow* palette, Step step) {
  if (Suite() == nullptr || step == nullptr || S().IsRecording() == 0) return 0;
  Set set = nullptr;
  Sequence sequence = LastSequence(palette != nullptr, &set);
  if (sequence == nullptr) return 0;
  if (InsertStepAt(step, sequence, uint32_t(S().CountSteps(sequence) + 1)) != 0) return 0;
  SetRegistryEntry(set, 1, nullptr);
  SetTarget(ItemRef{set, sequence, step, 0, 0, 0});
  return 1;
}

}  // namespace lm::sequencer
