// The Envelope step on the stand-in host: Undo of an applied envelope leaves
// the edit mode and takes the envelope back, Redo puts it back and enters the
// mode again; the object is marked busy exactly while the mode runs; a step
// whose envelope nothing put back makes it again from its own record.
#include <gtest/gtest.h>

#include <vector>

#include "../envelope_apply.h"
#include "../envelope_edit.h"
#include "../envelope_mode_steps.h"
#include "../envelope_record_io.h"
#include "envelope_fixture.h"
#include "host/host.h"
#include "host/ui.h"
#include "host/undo.h"

namespace lm::envelope {
namespace {

using EnvelopeUndo = EnvelopeTest;

bool Busy(HostProcs& procs, ObjectRef object) { return (procs.GetObjectFlags(object) & kObjectBusy) != 0; }

std::vector<FixedPoint> ShapeOf(ObjectRef object) {
  const std::optional<EnvelopeRecordCopy> record = ReadEnvelopeRecord(object);
  return record ? record->shape : std::vector<FixedPoint>{};
}

TEST_F(EnvelopeUndo, UndoOfAnAppliedEnvelopeLeavesTheModeAndRedoEntersItAgain) {
  host::Undo& undo = host_.host().undo();
  host::Ui& ui = host_.host().ui();
  const ObjectRef box = SelectedRect(kBox);
  EnvelopeSettings warp{kEnvelopeWarp, 1, 2, 3};
  ApplyEnvelope(warp);
  ASSERT_EQ(EditedEnvelope(), box);
  EXPECT_TRUE(Busy(procs(), box)) << "busy while the mode runs";
  EXPECT_TRUE(undo.AnyRecordRefersTo(uint32_t(box)));
  const std::vector<FixedPoint> made = ShapeOf(box);
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(undo.UndoText(), "Undo Envelope");

  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(EditedEnvelope(), -1);
  EXPECT_FALSE(ui.IsHookActive());
  EXPECT_FALSE(Effects().IsEffectObject(box));
  EXPECT_FALSE(Busy(procs(), box));
  EXPECT_EQ(procs().GetObjectKind(box), kObjectRect);

  EXPECT_EQ(undo.RedoText(), "Redo Envelope");
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(EditedEnvelope(), box) << "back in the mode";
  EXPECT_TRUE(ui.IsHookActive());
  EXPECT_TRUE(Busy(procs(), box));
  EXPECT_EQ(ShapeOf(box), made);

  // Leaving the mode clears the mark; a double click enters it again, and
  // Undo of that leaves it as Undo of the applied envelope did.
  ui.TellHooksToolChanged(FourCC("knif"));
  EXPECT_FALSE(Busy(procs(), box));
  EditObjectRecord edit{};
  edit.object = box;
  // (The loaded module answers the message: its edit is seen through the host.)
  EXPECT_EQ(host_.Send(tool_, TM_EDIT_OBJECT, &edit), 1);
  ASSERT_TRUE(ui.IsHookActive());
  EXPECT_TRUE(Busy(procs(), box));
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_FALSE(ui.IsHookActive());
  EXPECT_FALSE(Busy(procs(), box));
  EXPECT_TRUE(Effects().IsEffectObject(box)) << "the envelope stays";
}

TEST_F(EnvelopeUndo, AStepWhoseEnvelopeNothingPutBackMakesItFromItsRecord) {
  host::Undo& undo = host_.host().undo();
  // The record of a Single Cusp envelope, posted as the step of a plain box
  // in the same place.
  const ObjectRef first = SelectedRect(kBox);
  Perform(kEnvelopeSingleCusp, 1, 1, 1);
  ExitEnvelopeEdit();
  const std::optional<EnvelopeRecordCopy> taken = ReadEnvelopeRecord(first);
  ASSERT_TRUE(taken);
  const ObjectRef second = SelectedRect(kBox);
  ASSERT_TRUE(RecordEnvelopeStep(second, *taken, false));
  ASSERT_EQ(undo.UndoStep(), 0);
  ASSERT_EQ(undo.RedoStep(), 0);
  // Nothing but the step put an envelope on the second box: it is made from
  // the step's record, its shape the step's, and the mode does not start.
  EXPECT_TRUE(Effects().IsEffectObject(second));
  EXPECT_EQ(ShapeOf(second), taken->shape);
  EXPECT_EQ(EditedEnvelope(), -1);
  EXPECT_FALSE(Busy(procs(), second));
  EXPECT_FALSE(RecordEnvelopeStep(-1, *taken, true));
}

}  // namespace
}  // namespace lm::envelope
