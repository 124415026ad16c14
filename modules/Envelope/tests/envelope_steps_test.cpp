// The envelope's steps on the stand-in host: the handle rules of the
// two-segment-a-side outlines, the recorded step's descriptor, and the
// templates taken from an enveloped object and applied to another.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "../distort_handles.h"
#include "../envelope_action.h"
#include "../envelope_apply.h"
#include "../envelope_edit.h"
#include "../envelope_ids.h"
#include "../envelope_mesh.h"
#include "../envelope_mode_steps.h"
#include "../envelope_palette.h"
#include "../envelope_templates.h"
#include "../template_store.h"
#include "envelope_fixture.h"
#include "host/host.h"
#include "host/ui.h"
#include "host/undo.h"
#include "sdk/byte_order.h"

namespace lm::envelope {
namespace {

using Outline = std::array<FixedPoint, 32>;

// The outline of a style 4 to 7 envelope around kBox.
Outline BoxOutline() {
  Outline out{};
  const std::vector<FixedPoint> mesh = BuildBoundaryMesh(kEnvelopeSingleCusp, kBox, 2, 2);
  std::copy(mesh.begin(), mesh.end(), out.begin());
  return out;
}

FixedPoint Up(FixedPoint p, double points) { return {p.v - F(points), p.h}; }

class DistortHandles : public EnvelopeTest {
 protected:
  // One step of a drag of joint n by (dv, dh) points, by a handle of `kind`
  // designating block k of the live outline.
  Outline Drag(int32_t style, int16_t n, int16_t kind, int32_t k, double dv, double dh, Outline live = BoxOutline()) {
    const Outline start = BoxOutline();
    const FixedPoint now{start[size_t(n - 1)].v + F(dv), start[size_t(n - 1)].h + F(dh)};
    MoveDistortHandle(style, {live.data(), kind, &live[size_t(k - 1)]}, now, n, start.data());
    return live;
  }
};

TEST_F(DistortHandles, ACornerDragMovesItsBlocksByTheirShares) {
  const Outline start = BoxOutline();
  // Corner 9 straight up 10 points: side 3 runs down the right edge, along
  // the vertical axis.
  Outline after = Drag(kEnvelopeSingleCusp, 9, 6, 9, -10, 0);
  const double shares[] = {10, 8.3333, 6.6667, 5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(FixedToDouble(start[size_t(8 + i)].v - after[size_t(8 + i)].v), shares[i], 0.002) << 9 + i;
    EXPECT_EQ(after[size_t(8 + i)].h, start[size_t(8 + i)].h);
  }
  // Side 2 (the top edge) ends at the corner and moves across its run.
  after = Drag(kEnvelopeSingleCusp, 9, 6, 5, -10, 0);
  const double across[] = {2.5, 4.125, 6.7, 10};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(FixedToDouble(start[size_t(4 + i)].v - after[size_t(4 + i)].v), across[i], 0.002) << 5 + i;
  }
  // A block that neither ends nor starts at the corner stays.
  after = Drag(kEnvelopeSingleCusp, 9, 6, 13, -10, 0);
  EXPECT_EQ(after, start);
  // Straight Line: the block is straightened from its moved ends.
  after = Drag(kEnvelopeStraightLine, 9, 6, 9, -10, 4);
  EXPECT_EQ(after[8], Up(start[8], 10));
  EXPECT_NEAR(after[9].v, after[8].v + (after[11].v - after[8].v) / 3, 1);
  EXPECT_NEAR(after[10].v, after[11].v + (after[8].v - after[11].v) / 3, 1);
}

TEST_F(DistortHandles, MidpointRulesDifferByStyle) {
  const Outline start = BoxOutline();
  // Straight Line: the host moved midpoint 13; both of its sides are
  // straightened with their controls at the thirds of their chords.
  Outline live = start;
  live[11] = live[12] = {start[12].v + F(7), start[12].h + F(15)};
  live = Drag(kEnvelopeStraightLine, 13, 2, 13, 7, 15, live);
  for (int side : {3, 4}) {
    const FixedPoint a = live[size_t(4 * side - 4)], b = live[size_t(4 * side - 1)];
    EXPECT_NEAR(live[size_t(4 * side - 3)].v, a.v + (b.v - a.v) / 3, 1) << side;
    EXPECT_NEAR(live[size_t(4 * side - 3)].h, a.h + (b.h - a.h) / 3, 1) << side;
    EXPECT_NEAR(live[size_t(4 * side - 2)].h, b.h + (a.h - b.h) / 3, 1) << side;
  }
  // Single Cusp: the chosen control takes three quarters of the drag in
  // whole quarter points; kind 2 of midpoint 13 is point 10, kind 4 point 15.
  Outline after = Drag(kEnvelopeSingleCusp, 13, 2, 13, 0, 10);
  EXPECT_NEAR(FixedToDouble(after[9].h - start[9].h), 7.5, 1e-9);
  after[9] = start[9];
  EXPECT_EQ(after, start);
  after = Drag(kEnvelopeSingleCusp, 13, 4, 13, 0, 10);
  EXPECT_NEAR(FixedToDouble(after[14].h - start[14].h), 7.5, 1e-9);
  EXPECT_EQ(Drag(kEnvelopeSingleCusp, 13, 2, 13, 0, 0.3), start);
  // Double Cusp leaves midpoint drags alone.
  EXPECT_EQ(Drag(kEnvelopeDoubleCusp, 13, 2, 13, 0, 10), start);
  EXPECT_EQ(Drag(kEnvelopeDoubleCusp, 5, 4, 5, -10, 0), start);
}

TEST_F(DistortHandles, NearACornerTheDragsAngleChoosesTheAxis) {
  const FixedPoint at{F(10), F(10)};
  for (int16_t n : {31, 32, 1, 2}) {
    EXPECT_EQ(DragAxis(n, at, {F(20), F(12)}), 1) << n;  // mostly vertical
    EXPECT_EQ(DragAxis(n, at, {F(8), F(-5)}), 2) << n;   // mostly horizontal
  }
  EXPECT_EQ(DragAxis(4, at, {F(10), F(40)}), 1);
  EXPECT_EQ(DragAxis(12, at, {F(40), F(10)}), 2);
  // Only the vertical part of a mostly vertical corner drag counts.
  const Outline start = BoxOutline();
  const Outline after = Drag(kEnvelopeDoubleCusp, 32, 6, 1, -10, 3);
  EXPECT_EQ(after[0].h, start[0].h);
  EXPECT_EQ(after[0], Up(start[0], 10));
  int16_t first = 0, second = 0;
  JointSides(32, first, second);
  EXPECT_EQ(first, 8);
  EXPECT_EQ(second, 1);
}

// The items of a descriptor as (key, type) pairs and its integer values.
struct Item {
  uint32_t key, type;
  int32_t value;
  bool operator==(const Item&) const = default;
};

class EnvelopeSteps : public EnvelopeTest {
 protected:
  ActionService& Actions() { return *host_.host().services().action; }
  std::vector<Item> Written(const EnvelopeSettings& settings) {
    EnvelopeAction action(settings);
    ActionDescriptor* descriptor = nullptr;
    EXPECT_EQ(action.WriteParameters(&descriptor), 0);
    std::vector<Item> items;
    uint32_t keys[] = {0};
    ActionReader* reader = Actions().OpenReader(descriptor, keys);
    uint32_t key = 0, type = 0;
    while (reader != nullptr && Actions().GetNextKey(reader, &key, &type) != 0) {
      Item item{key, type, 0};
      if (type == kTypeShort) {
        int16_t value = 0;
        Actions().ReadShort(reader, &value);
        item.value = value;
      } else if (type == kTypeEnumerated) {
        uint32_t value = 0;
        Actions().ReadEnumerated(reader, &value);
        item.value = int32_t(value);
      } else {
        Actions().ReadInteger(reader, &item.value);
      }
      items.push_back(item);
    }
    Actions().CloseReader(0, reader);
    Actions().DisposeDescriptor(descriptor);
    return items;
  }
  // Reads a descriptor of the items; the settings the action holds then.
  std::pair<int32_t, EnvelopeSettings> Read(const std::vector<Item>& items) {
    ActionWriter* writer = Actions().NewWriter();
    for (const Item& item : items) {
      if (item.type == kTypeEnumerated)
        Actions().PutEnumerated(writer, item.key, uint32_t(item.value));
      else if (item.type == kTypeShort)
        Actions().PutShort(writer, item.key, int16_t(item.value));
      else
        Actions().PutInteger(writer, item.key, item.value);
    }
    ActionDescriptor* descriptor = nullptr;
    EXPECT_EQ(Actions().CloseWriter(0, writer, &descriptor), 0);
    EnvelopeAction action;
    const int32_t status = action.ReadParameters(descriptor);
    Actions().DisposeDescriptor(descriptor);
    return {status, action.settings};
  }
};

TEST_F(EnvelopeSteps, TheDescriptorNamesTheStyleAndOnlyItsOwnSettings) {
  const Item head{25116, kTypeInteger, 8000010};
  EXPECT_EQ(Written({kEnvelopeDistort, 4, 6, 7}), (std::vector<Item>{head, {29201, kTypeEnumerated, 29206}}));
  EXPECT_EQ(
      Written({kEnvelopeWarp, 4, 3, 5}),
      (std::vector<Item>{head, {29201, kTypeEnumerated, 29205}, {29202, kTypeInteger, 3}, {29203, kTypeInteger, 5}}));
  EXPECT_EQ(Written({kEnvelopeTemplate, 4, 3, 5}),
            (std::vector<Item>{head, {29201, kTypeEnumerated, 29204}, {29211, kTypeShort, 4}}));
  EXPECT_EQ(Written({42, 1, 1, 1})[1].value, 29206);

  // Distort's code and any unknown one read as Distort.
  for (int32_t code : {29206, 31000}) {
    const auto [status, settings] = Read({head, {29201, kTypeEnumerated, code}});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(settings.style, kEnvelopeDistort) << code;
  }
  const auto [status, warp] =
      Read({head, {29201, kTypeEnumerated, 29205}, {29202, kTypeInteger, 3}, {29203, kTypeInteger, 4}});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(warp.style, kEnvelopeWarp);
  EXPECT_EQ(warp.rows, 3);
  EXPECT_EQ(warp.columns, 4);
  // Refused: the head not first, a foreign key, no style.
  EXPECT_NE(Read({{29201, kTypeEnumerated, 29205}, head}).first, 0);
  EXPECT_NE(Read({head, {29201, kTypeEnumerated, 29205}, {29999, kTypeInteger, 1}}).first, 0);
  EXPECT_NE(Read({head}).first, 0);
}

TEST_F(EnvelopeSteps, AWarpTemplateIsTakenWholeAndAppliedScaledToAnotherObject) {
  procs().DeselectAllObjects();
  EXPECT_EQ(AcquireTemplate(), 0);
  EXPECT_EQ(LastAlert(), "Please select an enveloped object");
  const ObjectRef first = SelectedRect(kBox);
  EXPECT_EQ(AcquireTemplate(), 0);
  EXPECT_EQ(LastAlert(), "Cannot retrieve an Envelope template from this object");

  Perform(kEnvelopeWarp, 3, 4, 1);
  auto record = RecordOf(first);
  ASSERT_TRUE(record);
  // The shape is bent: its first point moved 10 points left.
  const int32_t effect = Effects().GetObjectEffect(first);
  auto* stored = static_cast<uint8_t*>(Effects().GetEffectRecordData(effect));
  const size_t shapeAt = 52 + 8 + 8 * 56 + 8;
  Fixed h = 0;
  std::memcpy(&h, stored + shapeAt + 4, 4);
  h -= F(10);
  std::memcpy(stored + shapeAt + 4, &h, 4);
  record = RecordOf(first);
  const std::vector<FixedPoint> shape(record->shape, record->shape + 56);

  ASSERT_EQ(AcquireTemplate(), 1);
  const PrefBlock block = procs().FindPrefBlock(kEnvelopeOwner, 1, kAnyPrefBlockSize);
  ASSERT_NE(block, 0);
  EXPECT_EQ(procs().GetPrefBlockSize(block), 40 + 8 * 56);
  ASSERT_TRUE(SetTemplateCount(1));

  const FixedRect other{F(200), F(300), F(260), F(500)};
  const ObjectRef second = SelectedRect(other);
  Perform(kEnvelopeTemplate, 1, 1, 1);
  const auto applied = RecordOf(second);
  ASSERT_TRUE(applied);
  EXPECT_EQ(applied->header.style, kEnvelopeWarp);
  EXPECT_EQ(applied->header.rows, 3);
  EXPECT_EQ(applied->header.columns, 4);
  ASSERT_EQ(applied->header.shapeCount, 56);
  // The shape laid out in its own bounds, scaled into the object's.
  const FixedRect from = PointsBounds(shape);
  const FixedRect& to = other;
  for (size_t i = 0; i < 56; ++i) {
    const double u = FixedToDouble(shape[i].h - from.left) / FixedToDouble(from.right - from.left);
    const double w = FixedToDouble(shape[i].v - from.top) / FixedToDouble(from.bottom - from.top);
    EXPECT_NEAR(FixedToDouble(applied->shape[i].h), FixedToDouble(to.left) + u * FixedToDouble(to.right - to.left),
                0.01)
        << i;
    EXPECT_NEAR(FixedToDouble(applied->shape[i].v), FixedToDouble(to.top) + w * FixedToDouble(to.bottom - to.top), 0.01)
        << i;
  }
  EXPECT_EQ(applied->header.frameRect, from);
}

TEST_F(EnvelopeSteps, ATemplateWhoseCountDisagreesWithItsGridIsNeverMapped) {
  // A Warp of 1 x 1 holds 16 points; this block says 3 x 4 with 16.
  std::vector<uint8_t> block(40 + 8 * 16);
  const int32_t header[4] = {kEnvelopeWarp, 3, 4, 16};
  std::memcpy(block.data(), header, sizeof header);
  const int32_t count = 16;
  std::memcpy(block.data() + 36, &count, 4);
  ASSERT_TRUE(SavePrefBlock(kEnvelopeOwner, 1, block.data(), int32_t(block.size())));
  ASSERT_TRUE(SetTemplateCount(1));
  EXPECT_FALSE(ReadTemplate(1));
  const ObjectRef box = SelectedRect(kBox);
  Perform(kEnvelopeTemplate, 1, 1, 1);
  EXPECT_EQ(LastAlert(), "No envelope was created for this object.");
  EXPECT_FALSE(RecordOf(box));
  // A count past its block.
  ASSERT_TRUE(SavePrefBlock(kEnvelopeOwner, 1, block.data(), 40 + 8 * 15));
  EXPECT_FALSE(ReadTemplate(1));
  EXPECT_EQ(DeleteTemplateChecked(2), 0);
  EXPECT_EQ(LastAlert(), "Please select a valid template Number.");
  EXPECT_EQ(DeleteTemplateChecked(1), 1);
  EXPECT_EQ(DeleteTemplateChecked(1), 0);
  EXPECT_EQ(LastAlert(), "There are no templates in the list.");
}

TEST_F(EnvelopeSteps, ThePaletteOpensWithTheFirstTemplateWhenTheSavedOneIsPastTheList) {
  // Three Warp templates of 1 x 1, and settings that name template 7.
  const std::vector<FixedPoint> mesh = BuildBoundaryMesh(kEnvelopeWarp, kBox, 1, 1);
  std::vector<uint8_t> block(40 + 8 * mesh.size());
  for (uint32_t i = 0; i < 4; ++i) StoreLE32(block.data() + 4 * i, i == 0 ? 2 : i == 3 ? 16 : 1);
  StoreLE32(block.data() + 36, 16);
  for (size_t i = 0; i < mesh.size(); ++i) {
    StoreLE32(block.data() + 40 + 8 * i, uint32_t(mesh[i].v));
    StoreLE32(block.data() + 44 + 8 * i, uint32_t(mesh[i].h));
  }
  for (int32_t n = 1; n <= 3; ++n) ASSERT_TRUE(SavePrefBlock(kEnvelopeOwner, n, block.data(), int32_t(block.size())));
  ASSERT_TRUE(SetTemplateCount(3));
  for (int32_t n = 1; n <= 3; ++n) EXPECT_TRUE(ReadTemplate(n)) << n;
  host_.Send(tool_, TM_QUIT);
  const EnvelopeSettings saved{kEnvelopeTemplate, 7, 1, 2};
  ASSERT_TRUE(SavePrefBlock(kEnvelopeOwner, kSettingsBlock, &saved, sizeof saved));
  host_.Send(tool_, TM_INIT);

  host::Ui& ui = host_.host().ui();
  EXPECT_GE(ui.ChooseMenuItem(1185, "E&nvelope...\tCtrl+Alt+V"), -1);
  DialogWindow* palette = procs().FindPalette(kEnvelopeOwner, kPaletteState);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(procs().GetDialogItemValue(palette, kItemTemplates), 1.0);
  // No object selected: nothing to apply or acquire, but templates to delete.
  EXPECT_EQ(procs().IsDialogItemEnabled(palette, kItemApply), 0);
  EXPECT_EQ(procs().IsDialogItemEnabled(palette, kItemAcquire), 0);
  EXPECT_NE(procs().IsDialogItemEnabled(palette, kItemDelete), 0);
  // A plain square selected: the template applies, nothing to acquire.
  SelectedRect(kBox);
  host_.Send(tool_, TM_SELECTION_CHANGED);
  EXPECT_NE(procs().IsDialogItemEnabled(palette, kItemApply), 0);
  EXPECT_EQ(procs().IsDialogItemEnabled(palette, kItemAcquire), 0);
}

TEST_F(EnvelopeSteps, TheEditModeStartsOnlyOnAnEnvelopeAndEndsOnEscape) {
  const ObjectRef plain = SelectedRect(kBox);
  EXPECT_EQ(EnterEnvelopeEdit(plain), 0);
  EXPECT_EQ(EnterEnvelopeEdit(-1), 0);
  EXPECT_EQ(EditedEnvelope(), -1);
  EXPECT_EQ(ExitEnvelopeEdit(), 0);
  EXPECT_EQ(procs().GetObjectKind(plain), kObjectRect);

  Perform(kEnvelopeWarp, 1, 1, 1);
  const auto before = RecordOf(plain);
  ASSERT_TRUE(before);
  ASSERT_EQ(EnterEnvelopeEdit(plain), 1);
  EXPECT_EQ(EditedEnvelope(), plain);
  // A second start replaces the running edit.
  EXPECT_EQ(EnterEnvelopeEdit(plain), 1);
  EXPECT_EQ(ExitEnvelopeEdit(), 1);
  EXPECT_EQ(EditedEnvelope(), -1);
  EXPECT_EQ(ExitEnvelopeEdit(), 0);
  const auto after = RecordOf(plain);
  ASSERT_TRUE(after);
  EXPECT_EQ(std::vector<FixedPoint>(after->shape, after->shape + after->header.shapeCount),
            std::vector<FixedPoint>(before->shape, before->shape + before->header.shapeCount));
}

TEST_F(EnvelopeSteps, TheZoomAndTheHandKeepTheModeAndOtherToolsOrEscapeEndIt) {
  host::Ui& ui = host_.host().ui();
  SelectedRect(kBox);
  Perform(kEnvelopeWarp, 1, 1, 1);
  ASSERT_TRUE(ui.IsHookActive());
  for (const uint32_t tool : {FourCC("MAGN"), FourCC("HAND")}) {
    ui.TellHooksToolChanged(tool);
    EXPECT_TRUE(ui.IsHookActive()) << tool;
  }
  ToolKeyRecord key{0, 8, 0, 0};
  EXPECT_EQ(ui.SendHookEvent(TM_HOOK_KEY_DOWN, &key), 1);  // Backspace deletes nothing
  key.key = 127;
  EXPECT_EQ(ui.SendHookEvent(TM_HOOK_KEY_DOWN, &key), 1);
  EXPECT_TRUE(ui.IsHookActive());
  ui.TellHooksToolChanged(FourCC("knif"));
  EXPECT_FALSE(ui.IsHookActive());

  Perform(kEnvelopeDistort, 1, 1, 1);
  ASSERT_TRUE(ui.IsHookActive());
  key.key = 27;
  EXPECT_EQ(ui.SendHookEvent(TM_HOOK_KEY_DOWN, &key), 1);
  EXPECT_FALSE(ui.IsHookActive());
  // The host finishing its hooks ends the mode.
  Perform(kEnvelopeWarp, 1, 1, 1);
  ASSERT_TRUE(ui.IsHookActive());
  ui.EndEdits();
  EXPECT_FALSE(ui.IsHookActive());
}

TEST_F(EnvelopeSteps, AnObjectMovedSinceItsMeshWasWrittenShowsItsMeshInPlace) {
  const ObjectRef box = SelectedRect(kBox);
  Perform(kEnvelopeWarp, 2, 3, 1);
  host_.host().ui().EndEdits();
  const auto before = RecordOf(box);
  ASSERT_TRUE(before);
  const std::vector<FixedPoint> shape(before->shape, before->shape + before->header.shapeCount);
  ASSERT_EQ(procs().MoveObjectBy(box, F(30), F(40)), 0);
  ASSERT_EQ(EnterEnvelopeEdit(box), 1);
  ExitEnvelopeEdit();
  const auto after = RecordOf(box);
  ASSERT_TRUE(after);
  ASSERT_EQ(after->header.shapeCount, int32_t(shape.size()));
  for (size_t i = 0; i < shape.size(); ++i) {
    // Within the 16.16 arithmetic of the proportional mapping.
    EXPECT_NEAR(after->shape[i].v, shape[i].v + F(40), F(0.002)) << i;
    EXPECT_NEAR(after->shape[i].h, shape[i].h + F(30), F(0.002)) << i;
  }
}

TEST_F(EnvelopeSteps, LeavingTheModeByAnotherToolIsAStepUndoTakesBackAndEscapeIsNone) {
  host::Ui& ui = host_.host().ui();
  host::Undo& undo = host_.host().undo();
  const ObjectRef box = SelectedRect(kBox);
  EnvelopeSettings warp{kEnvelopeWarp, 1, 1, 1};
  ApplyEnvelope(warp);
  ASSERT_EQ(EditedEnvelope(), box);
  const size_t applied = undo.UndoStepCount();
  ui.TellHooksToolChanged(FourCC("knif"));
  EXPECT_EQ(EditedEnvelope(), -1);
  ASSERT_EQ(undo.UndoStepCount(), applied + 1);
  EXPECT_EQ(undo.UndoText(), "Undo Exit Envelope");
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(EditedEnvelope(), box) << "back in the mode";
  EXPECT_TRUE(ui.IsHookActive());
  EXPECT_TRUE(Effects().IsEffectObject(box)) << "the envelope stays";
  EXPECT_EQ(undo.RedoText(), "Redo Exit Envelope");
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(EditedEnvelope(), -1);
  EXPECT_FALSE(ui.IsHookActive());
  EXPECT_EQ(undo.UndoStepCount(), applied + 1) << "the steps themselves record nothing";

  // The host finishing the hooks records the step as well; Escape does not.
  ASSERT_EQ(EnterEnvelopeEdit(box), 1);
  ui.EndEdits();
  EXPECT_EQ(undo.UndoStepCount(), applied + 2);
  ASSERT_EQ(EnterEnvelopeEdit(box), 1);
  ToolKeyRecord escape{0, 27, 0, 0};
  EXPECT_EQ(ui.SendHookEvent(TM_HOOK_KEY_DOWN, &escape), 1);
  EXPECT_EQ(EditedEnvelope(), -1);
  EXPECT_EQ(undo.UndoStepCount(), applied + 2);
}

TEST_F(EnvelopeSteps, UndoOfAnEntryLeavesTheModeAndRedoEntersItAgain) {
  host::Undo& undo = host_.host().undo();
  const ObjectRef box = SelectedRect(kBox);
  EnvelopeSettings warp{kEnvelopeWarp, 1, 1, 1};
  ApplyEnvelope(warp);
  ToolKeyRecord escape{0, 27, 0, 0};
  host_.host().ui().SendHookEvent(TM_HOOK_KEY_DOWN, &escape);
  ASSERT_EQ(EditedEnvelope(), -1);
  ASSERT_EQ(EnterEnvelopeEdit(box), 1);
  ASSERT_TRUE(RecordEnterStep(box));
  EXPECT_EQ(undo.UndoText(), "Undo Enter Envelope");
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(EditedEnvelope(), -1);
  EXPECT_TRUE(Effects().IsEffectObject(box));
  EXPECT_EQ(undo.RedoText(), "Redo Enter Envelope");
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(EditedEnvelope(), box);
  // No step is posted for no object.
  EXPECT_FALSE(RecordEnterStep(-1));
}

}  // namespace
}  // namespace lm::envelope
