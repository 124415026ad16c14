#include "structure.h"

#include "registry.h"
#include "sdk/services/action_service.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

// The first position from 1 whose element is `element`.
template <typename Element, typename Get>
int32_t FindIndex(Element element, uint32_t count, Get get, uint32_t* position) {
  for (uint32_t i = 1; i <= count; ++i) {
    if (get(i) == element) {
      *position = i;
      return 0;
    }
  }
  return kNotFound;
}

// The running aggregate of one more child state; -1 ends the walk.
enum class Aggregate { kSetStates, kSequenceDialogs, kSequenceEnabled };

int32_t Combine(uint32_t running, uint32_t child, Aggregate kind) {
  if (child < kStateAllOn || child > kStateNone) return kNotFound;
  if (child == kStateMixed) return kind == Aggregate::kSetStates ? int32_t(kStateMixed) : kNotFound;
  if (child == kStateNone) return kind == Aggregate::kSequenceEnabled ? kNotFound : int32_t(running);
  if (running == kStateNone || running == child) return int32_t(child);
  return int32_t(kStateMixed);
}

template <typename ChildState>
int32_t AggregateOver(uint32_t count, ChildState childState, Aggregate kind, uint32_t* state) {
  if (state == nullptr) return kNotFound;
  uint32_t running = kStateNone;
  for (uint32_t i = 1; i <= count && running != kStateMixed; ++i) {
    uint32_t child = 0;
    const int32_t status = childState(i, &child);
    if (status == 1) continue;  // no element at this position
    if (status != 0) return status;
    const int32_t next = Combine(running, child, kind);
    if (next < 0) return next;
    running = uint32_t(next);
  }
  *state = running;
  return 0;
}

int32_t GetStepDialogState(Step step, uint32_t* state) {
  const int32_t mode = S().GetStepDialogMode(step);
  *state = mode == kStepDialogShown ? kStateAllOn : mode == kStepDialogHidden ? kStateAllOff : kStateNone;
  return 0;
}

// A sequence's state over its steps, a set's over its sequences; a position
// that gives no element is skipped.
int32_t AggregateSteps(Sequence sequence, int32_t (*stepState)(Step, uint32_t*), Aggregate kind, uint32_t* state) {
  return AggregateOver(
      uint32_t(S().CountSteps(sequence)),
      [&](uint32_t i, uint32_t* child) {
        Step step = S().GetStepAt(sequence, i);
        return step == nullptr ? 1 : stepState(step, child);
      },
      kind, state);
}

int32_t AggregateSequences(Set set, int32_t (*sequenceState)(Sequence, uint32_t*), uint32_t* state) {
  return AggregateOver(
      uint32_t(S().CountSequences(set)),
      [&](uint32_t i, uint32_t* child) {
        Sequence sequence = S().GetSequenceAt(set, i);
        return sequence == nullptr ? 1 : sequenceState(sequence, child);
      },
      Aggregate::kSetStates, state);
}

template <typename Each>
int32_t ForEachStep(Sequence sequence, Each each) {
  const uint32_t count = uint32_t(S().CountSteps(sequence));
  for (uint32_t i = 1; i <= count; ++i) {
    Step step = S().GetStepAt(sequence, i);
    if (step == nullptr) continue;
    if (const int32_t status = each(step); status != 0) return status;
  }
  return 0;
}

template <typename Each>
int32_t ForEachSequence(Set set, Each each) {
  const uint32_t count = uint32_t(S().CountSequences(set));
  for (uint32_t i = 1; i <= count; ++i) {
    Sequence sequence = S().GetSequenceAt(set, i);
    if (sequence == nullptr) continue;
    if (const int32_t status = each(sequence); status != 0) return status;
  }
  return 0;
}

// Puts an element that could not go to its new place back where it was.
template <typename Insert, typename Count>
void PutBack(uint32_t oldPosition, Insert insert, Count count) {
  if (insert(oldPosition) != 0) insert(uint32_t(count()) + 1);
}

}  // namespace

int32_t FindSetIndex(Set set, uint32_t* position) {
  if (position == nullptr) return kNotFound;
  return FindIndex(
      set, uint32_t(S().CountSets()), [](uint32_t i) { return S().GetSetAt(i); }, position);
}

int32_t FindSequenceIndex(Sequence sequence, Set set, uint32_t* position) {
  if (position == nullptr) return kNotFound;
  return FindIndex(
      sequence, uint32_t(S().CountSequences(set)), [&](uint32_t i) { return S().GetSequenceAt(set, i); }, position);
}

int32_t FindStepIndex(Step step, Sequence sequence, uint32_t* position) {
  if (position == nullptr) return kNotFound;
  *position = 0;
  const uint32_t count = uint32_t(S().CountSteps(sequence));
  const int32_t status = FindIndex(
      step, count, [&](uint32_t i) { return S().GetStepAt(sequence, i); }, position);
  if (status != 0) *position = count;
  return status;
}

uint32_t NewSetId() {
  const uint32_t now = Host().GetTickCount();
  uint32_t largest = 0;
  bool taken = false;
  const uint32_t count = uint32_t(S().CountSets());
  for (uint32_t i = 1; i <= count; ++i) {
    const uint32_t id = S().GetSetId(S().GetSetAt(i));
    taken = taken || id == now;
    if (id > largest) largest = id;
  }
  ScanRegistryIds(now, &taken, &largest);
  return taken ? largest + 1 : now;
}

int32_t CreateSetAt(uint32_t position, Set* out) {
  if (out == nullptr) return kNotFound;
  if (const int32_t status = S().NewSet(out); status != 0) return status;
  S().SetSetId(*out, NewSetId());
  return S().InsertSet(position, *out);
}

int32_t CreateSequenceAt(Set set, uint32_t position, Sequence* out) {
  if (out == nullptr) return kNotFound;
  if (const int32_t status = S().NewSequence(out); status != 0) return status;
  return S().InsertSequence(set, position, *out);
}

int32_t InsertSetAt(Set set, uint32_t position) { return S().InsertSet(position, set); }

int32_t InsertSequenceAt(Sequence sequence, Set set, uint32_t position) {
  if (set == nullptr) return kNotFound;
  return S().InsertSequence(set, position, sequence);
}

int32_t InsertStepAt(Step step, Sequence sequence, uint32_t position) {
  return S().InsertStep(sequence, position, step);
}

int32_t DetachSet(Set set, uint32_t* position) {
  uint32_t at = 0;
  if (const int32_t status = FindSetIndex(set, &at); status != 0) return status;
  if (position != nullptr) *position = at;
  return S().RemoveSetAt(at);
}

int32_t DetachSequence(Sequence sequence, Set set, uint32_t* position) {
  uint32_t at = 0;
  if (const int32_t status = FindSequenceIndex(sequence, set, &at); status != 0) return status;
  if (position != nullptr) *position = at;
  return S().RemoveSequenceAt(set, at);
}

int32_t DetachStep(Step step, Sequence sequence, uint32_t* position) {
  uint32_t at = 0;
  if (const int32_t status = FindStepIndex(step, sequence, &at); status != 0) return status;
  if (position != nullptr) *position = at;
  return S().RemoveStepAt(sequence, at);
}

int32_t DeleteSet(Set set) {
  if (const int32_t status = DetachSet(set, nullptr); status != 0) return status;
  S().DisposeSet(set);
  return 0;
}

int32_t DeleteSequence(Sequence sequence, Set set) {
  SetRegistryEntry(set, 1, nullptr);
  if (const int32_t status = DetachSequence(sequence, set, nullptr); status != 0) return status;
  S().DisposeSequence(sequence);
  return 0;
}

int32_t DeleteStep(Step step, Sequence sequence) {
  if (const int32_t status = DetachStep(step, sequence, nullptr); status != 0) return status;
  S().DisposeStep(step);
  return 0;
}

int32_t DuplicateSetTo(Set set, uint32_t position, Set* copy) {
  if (set == nullptr || copy == nullptr) return kNotFound;
  if (const int32_t status = S().DuplicateSet(set, copy); status != 0) return status;
  return InsertSetAt(*copy, position);
}

int32_t DuplicateSequenceTo(Sequence sequence, Set set, uint32_t position, Sequence* copy) {
  if (set == nullptr || copy == nullptr) return kNotFound;
  if (const int32_t status = S().DuplicateSequence(sequence, copy); status != 0) return status;
  return InsertSequenceAt(*copy, set, position);
}

int32_t DuplicateStepTo(Step step, Sequence sequence, uint32_t position, Step* copy) {
  if (sequence == nullptr || copy == nullptr) return kNotFound;
  if (const int32_t status = S().DuplicateStep(step, copy); status != 0) return status;
  return InsertStepAt(*copy, sequence, position);
}

int32_t MoveSetTo(Set set, uint32_t position) {
  uint32_t old = 0;
  if (const int32_t status = DetachSet(set, &old); status != 0) return status;
  const int32_t status = InsertSetAt(set, position);
  if (status != 0)
    PutBack(
        old, [&](uint32_t at) { return InsertSetAt(set, at); }, [] { return S().CountSets(); });
  return status;
}

int32_t MoveSequenceTo(Sequence sequence, Set from, Set to, uint32_t position) {
  uint32_t old = 0;
  if (const int32_t status = DetachSequence(sequence, from, &old); status != 0) return status;
  const int32_t status = InsertSequenceAt(sequence, to, position);
  if (status != 0) {
    PutBack(
        old, [&](uint32_t at) { return InsertSequenceAt(sequence, from, at); },
        [&] { return S().CountSequences(from); });
    return status;
  }
  SetRegistryEntry(from, 1, nullptr);
  SetRegistryEntry(to, 1, nullptr);
  return 0;
}

int32_t MoveStepTo(Step step, Sequence from, Sequence to, uint32_t position) {
  uint32_t old = 0;
  if (const int32_t status = DetachStep(step, from, &old); status != 0) return status;
  const int32_t status = InsertStepAt(step, to, position);
  if (status != 0)
    PutBack(
        old, [&](uint32_t at) { return InsertStepAt(step, from, at); }, [&] { return S().CountSteps(from); });
  return status;
}

int32_t GetStepEnableState(Step step, uint32_t* state) {
  if (state == nullptr) return kNotFound;
  *state = S().IsStepEnabled(step) != 0 ? kStateAllOn : kStateAllOff;
  return 0;
}

int32_t GetSequenceEnableState(Sequence sequence, uint32_t* state) {
  return AggregateSteps(sequence, &GetStepEnableState, Aggregate::kSequenceEnabled, state);
}

int32_t GetSetEnableState(Set set, uint32_t* state) { return AggregateSequences(set, &GetSequenceEnableState, state); }

int32_t GetSequenceDialogState(Sequence sequence, uint32_t* state) {
  return AggregateSteps(sequence, &GetStepDialogState, Aggregate::kSequenceDialogs, state);
}

int32_t GetSetDialogState(Set set, uint32_t* state) { return AggregateSequences(set, &GetSequenceDialogState, state); }

int32_t SetStepEnableState(Step step, uint32_t state) { return S().SetStepEnabled(step, state == kStateAllOn ? 1 : 0); }

int32_t SetSequenceEnableState(Sequence sequence, uint32_t state) {
  return ForEachStep(sequence, [&](Step step) { return SetStepEnableState(step, state); });
}

int32_t SetSetEnableState(Set set, uint32_t state) {
  return ForEachSequence(set, [&](Sequence sequence) { return SetSequenceEnableState(sequence, state); });
}

int32_t SetSequenceDialogMode(Sequence sequence, int32_t mode) {
  return ForEachStep(sequence, [&](Step step) {
    return S().GetStepDialogMode(step) == kStepDialogNone ? 0 : S().SetStepDialogMode(step, mode);
  });
}

int32_t SetSetDialogMode(Set set, int32_t mode) {
  return ForEachSequence(set, [&](Sequence sequence) { return SetSequenceDialogMode(sequence, mode); });
}

}  // namespace lm::sequencer
