// Positions, moves that fail half-way, set ids and the aggregated states.
#include "../structure.h"
#include "host/messages.h"
#include "sequencer_fixture.h"

namespace lm::sequencer {
namespace {

using SequencerStructureTest = SequencerTest;

TEST_F(SequencerStructureTest, RemovedStepIsNotFoundAndThePositionIsTheStepCount) {
  Set set = MakeSet("A", 1, 3);
  Sequence sequence = suite().GetSequenceAt(set, 1);
  Step second = suite().GetStepAt(sequence, 2);
  uint32_t position = 99;
  EXPECT_EQ(FindStepIndex(second, sequence, &position), 0);
  EXPECT_EQ(position, 2u);
  ASSERT_EQ(DetachStep(second, sequence, &position), 0);
  EXPECT_EQ(FindStepIndex(second, sequence, &position), -1);
  EXPECT_EQ(position, 2u);
  EXPECT_EQ(FindStepIndex(second, sequence, nullptr), -1);
  suite().DisposeStep(second);
  EXPECT_EQ(suite().GetStepAt(sequence, 3), nullptr);
}

// A suite whose InsertSequence fails the first time it is called.
ActionManagerSuite gHostSuite;
int gFailures = 0;
int32_t InsertSequenceFailingOnce(ActionSet set, uint32_t position, ActionSequence sequence) {
  if (gFailures > 0) {
    --gFailures;
    return -108;
  }
  return gHostSuite.InsertSequence(set, position, sequence);
}

TEST_F(SequencerStructureTest, MoveThatFailsAtTheInsertPutsTheSequenceBack) {
  Set from = MakeSet("From", 3, 1);
  Set to = MakeSet("To", 1, 0);
  Sequence moved = suite().GetSequenceAt(from, 2);
  gHostSuite = suite();
  ActionManagerSuite failing = suite();
  failing.InsertSequence = &InsertSequenceFailingOnce;
  SetSuite(&failing);
  gFailures = 1;
  EXPECT_EQ(MoveSequenceTo(moved, from, to, 1), -108);
  EXPECT_EQ(suite().GetSequenceAt(from, 2), moved);
  EXPECT_EQ(suite().CountSequences(to), 1);
  // When putting it back fails too it goes to the end of its old list.
  gFailures = 2;
  EXPECT_EQ(MoveSequenceTo(moved, from, to, 1), -108);
  EXPECT_EQ(suite().GetSequenceAt(from, 3), moved);
  // And a move that works.
  EXPECT_EQ(MoveSequenceTo(moved, from, to, 1), 0);
  EXPECT_EQ(suite().GetSequenceAt(to, 1), moved);
  EXPECT_EQ(suite().CountSequences(from), 2);
  SetSuite(suite_);
}

TEST_F(SequencerStructureTest, SetsMadeInOneTickGetTheirOwnIds) {
  host_.host().messages().SetClock([] { return uint64_t(5000); });
  Set first = nullptr, second = nullptr;
  ASSERT_EQ(CreateSetAt(1, &first), 0);
  ASSERT_EQ(CreateSetAt(2, &second), 0);
  EXPECT_EQ(suite().GetSetId(first), procs().GetTickCount());
  EXPECT_NE(suite().GetSetId(first), suite().GetSetId(second));
}

TEST_F(SequencerStructureTest, SwitchingOffASetWithAnEmptySequenceLeavesItAllOff) {
  Set set = MakeSet("A", 1, 2);
  Sequence empty = nullptr;
  ASSERT_EQ(CreateSequenceAt(set, 2, &empty), 0);
  Sequence third = nullptr;
  ASSERT_EQ(CreateSequenceAt(set, 3, &third), 0);
  suite().InsertStep(third, 1, MakeStep(9));
  uint32_t state = 0;
  ASSERT_EQ(GetSetEnableState(set, &state), 0);
  EXPECT_EQ(state, kStateAllOn);
  SetStepEnableState(suite().GetStepAt(third, 1), kStateAllOff);
  GetSetEnableState(set, &state);
  EXPECT_EQ(state, kStateMixed);
  ASSERT_EQ(SetSetEnableState(set, kStateAllOff), 0);
  GetSetEnableState(set, &state);
  EXPECT_EQ(state, kStateAllOff);
  GetSequenceEnableState(empty, &state);
  EXPECT_EQ(state, kStateNone);
  EXPECT_EQ(GetSequenceEnableState(empty, nullptr), -1);
}

TEST_F(SequencerStructureTest, DialogModeOfASequenceLeavesStepsWithoutADialogAlone) {
  Set set = MakeSet("A", 1, 0);
  Sequence sequence = suite().GetSequenceAt(set, 1);
  suite().InsertStep(sequence, 1, MakeStep(1, kStepDialogShown));
  suite().InsertStep(sequence, 2, MakeStep(2, kStepDialogNone));
  uint32_t state = 0;
  GetSequenceDialogState(sequence, &state);
  EXPECT_EQ(state, kStateAllOn);
  ASSERT_EQ(SetSequenceDialogMode(sequence, kStepDialogHidden), 0);
  EXPECT_EQ(suite().GetStepDialogMode(suite().GetStepAt(sequence, 1)), kStepDialogHidden);
  EXPECT_EQ(suite().GetStepDialogMode(suite().GetStepAt(sequence, 2)), kStepDialogNone);
  GetSequenceDialogState(sequence, &state);
  EXPECT_EQ(state, kStateAllOff);
}

TEST_F(SequencerStructureTest, DuplicatesAreIndependent) {
  Set set = MakeSet("A", 1, 2);
  Sequence copy = nullptr;
  ASSERT_EQ(DuplicateSequenceTo(suite().GetSequenceAt(set, 1), set, 2, &copy), 0);
  ASSERT_EQ(DeleteStep(suite().GetStepAt(copy, 1), copy), 0);
  EXPECT_EQ(suite().CountSteps(suite().GetSequenceAt(set, 1)), 2);
  EXPECT_EQ(suite().CountSteps(copy), 1);
  EXPECT_EQ(DuplicateSequenceTo(copy, nullptr, 1, &copy), -1);
}

}  // namespace
}  // namespace lm::sequencer
