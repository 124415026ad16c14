// Slice creation as a recorded step: what the recording holds, playing it
// back, and the steps that are refused.
#include "slice_action.h"
#include "host/actions.h"
#include "sdk/messages.h"
#include "sdk/services/action_service.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

class ActionTest : public SlicerTest {
 protected:
  host::Actions& actions() { return host_.host().actions(); }
  ActionService& service() { return *host_.host().services().action; }
  // A descriptor of one item.
  ActionDescriptor* Descriptor(const std::function<void(ActionWriter*)>& put) {
    ActionWriter* writer = service().NewWriter();
    put(writer);
    ActionDescriptor* out = nullptr;
    EXPECT_EQ(service().CloseWriter(0, writer, &out), 0);
    return out;
  }
  int32_t Play(ActionDescriptor* descriptor, ActionPlayRecord& record) {
    record = ActionPlayRecord{kReplayNoDialogs, uint32_t(kSliceActionId), &descriptor, 7};
    const int32_t answer = host_.Send(tool_, TM_ACTION_PLAY, &record);
    service().DisposeDescriptor(descriptor);
    return answer;
  }
};

TEST_F(ActionTest, ADrawnSliceIsRecordedAsOneRectangleAndPlaysBack) {
  actions().StartRecording();
  procs().SelectPaletteTool(Creator());
  Drag({{10, 20}, {30, 30}, {110, 70}});
  actions().StopRecording();
  ASSERT_EQ(actions().steps().size(), 1u);
  const host::RecordedStep& step = actions().steps()[0];
  EXPECT_EQ(step.ownerCode, kSlicerCode);
  EXPECT_EQ(step.actionId, 36901u);
  ASSERT_NE(step.descriptor, nullptr);
  ASSERT_EQ(step.descriptor->items.size(), 1u);
  EXPECT_EQ(step.descriptor->items[0].key, 36453u);
  EXPECT_EQ(step.descriptor->items[0].type, FourCC("frct"));
  const FixedRect drawn = Bounds(Slices()[0]);
  ActionReader* reader = service().OpenReader(step.descriptor.get(), nullptr);
  uint32_t key = 0, type = 0;
  ASSERT_NE(service().GetNextKey(reader, &key, &type), 0);
  FixedRect stored{};
  EXPECT_EQ(service().ReadRect(reader, &stored), 0);
  service().CloseReader(0, reader);
  EXPECT_EQ(stored, drawn);

  ASSERT_EQ(actions().Play(), 0);
  ASSERT_EQ(Slices().size(), 2u);
  EXPECT_EQ(Bounds(Slices()[1]), drawn);
  EXPECT_EQ(GetSliceRecord(Slices()[1], true)->sliceNumber(), 2u);
}

TEST_F(ActionTest, StepsWithoutASoundRectangleAreRefused) {
  ActionPlayRecord record{};
  EXPECT_EQ(Play(Descriptor([&](ActionWriter* w) {
                   const FixedRect flat = RectAt(10, 10, 10, 50);
                   service().PutRect(w, kSliceRectKey, &flat);
                 }),
                 record),
            0);
  EXPECT_EQ(record.result, -1);
  EXPECT_EQ(Play(Descriptor([&](ActionWriter* w) { service().PutInteger(w, kSliceRectKey, 5); }), record), 0);
  EXPECT_EQ(Play(Descriptor([&](ActionWriter* w) {
                   const FixedRect rect = RectAt(10, 10, 50, 50);
                   service().PutRect(w, 1234, &rect);
                 }),
                 record),
            0);
  EXPECT_EQ(Play(Descriptor([](ActionWriter*) {}), record), 0);
  EXPECT_TRUE(Slices().empty());
  EXPECT_EQ(Play(Descriptor([&](ActionWriter* w) {
                   const FixedRect rect = RectAt(10, 10, 50, 50);
                   service().PutRect(w, kSliceRectKey, &rect);
                 }),
                 record),
            1);
  EXPECT_EQ(record.result, 0);
  EXPECT_EQ(Slices().size(), 1u);

  // An empty rectangle is not written either.
  SliceCreationAction action;
  const FixedRect flat = RectAt(10, 10, 10, 50);
  EXPECT_FALSE(action.SetParameters(&flat, sizeof flat));
  ActionDescriptor* out = nullptr;
  EXPECT_EQ(action.WriteParameters(&out), -1);
  EXPECT_EQ(out, nullptr);
  // Without recording, a slice records nothing.
  MakeSlice(RectAt(100, 100, 150, 150));
  EXPECT_TRUE(actions().steps().empty());
}

}  // namespace
}  // namespace lm::webcutter::testing
