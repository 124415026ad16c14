// The small operations on the host's sets, sequences and steps that the
// palette's commands, recording and playback build on: positions, creation,
// insertion, detaching, deletion, duplication, moves, and the enabled and
// dialog states of steps with their aggregates. Each answers 0, -1 (not
// found or a missing argument) or the suite's status.
#pragma once

#include <cstdint>

#include "item_refs.h"

namespace lm::sequencer {

// Row states.
inline constexpr uint32_t kStateAllOn = 1, kStateMixed = 2, kStateAllOff = 3, kStateNone = 4;

int32_t FindSetIndex(Set set, uint32_t* position);
int32_t FindSequenceIndex(Sequence sequence, Set set, uint32_t* position);
// When the step is not there, *position is the sequence's step count.
int32_t FindStepIndex(Step step, Sequence sequence, uint32_t* position);

// A number no set in the host's list has: the tick count, or the largest in
// use + 1 when the tick count is taken.
uint32_t NewSetId();
int32_t CreateSetAt(uint32_t position, Set* out);
int32_t CreateSequenceAt(Set set, uint32_t position, Sequence* out);
int32_t InsertSetAt(Set set, uint32_t position);
int32_t InsertSequenceAt(Sequence sequence, Set set, uint32_t position);
int32_t InsertStepAt(Step step, Sequence sequence, uint32_t position);
int32_t DetachSet(Set set, uint32_t* position);
int32_t DetachSequence(Sequence sequence, Set set, uint32_t* position);
int32_t DetachStep(Step step, Sequence sequence, uint32_t* position);
int32_t DeleteSet(Set set);
int32_t DeleteSequence(Sequence sequence, Set set);
int32_t DeleteStep(Step step, Sequence sequence);
int32_t DuplicateSetTo(Set set, uint32_t position, Set* copy);
int32_t DuplicateSequenceTo(Sequence sequence, Set set, uint32_t position, Sequence* copy);
int32_t DuplicateStepTo(Step step, Sequence sequence, uint32_t position, Step* copy);

// Moves: the element is taken out and inserted at the new place; when that
// insertion fails it goes back to its old position (or, failing that, to the
// end of its old list), so that nothing is lost. The insertion's status is
// the answer.
int32_t MoveSetTo(Set set, uint32_t position);
int32_t MoveSequenceTo(Sequence sequence, Set from, Set to, uint32_t position);
int32_t MoveStepTo(Step step, Sequence from, Sequence to, uint32_t position);

int32_t GetStepEnableState(Step step, uint32_t* state);
int32_t GetSequenceEnableState(Sequence sequence, uint32_t* state);
int32_t GetSetEnableState(Set set, uint32_t* state);
int32_t GetSequenceDialogState(Sequence sequence, uint32_t* state);
int32_t GetSetDialogState(Set set, uint32_t* state);
int32_t SetStepEnableState(Step step, uint32_t state);
int32_t SetSequenceEnableState(Sequence sequence, uint32_t state);
int32_t SetSetEnableState(Set set, uint32_t state);
int32_t SetSequenceDialogMode(Sequence sequence, int32_t mode);
int32_t SetSetDialogMode(Set set, int32_t mode);

}  // namespace lm::sequencer
