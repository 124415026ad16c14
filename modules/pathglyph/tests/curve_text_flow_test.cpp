// Text flowing on from a curve text that does not fit its open path into a
// receiver of its chain, and back when room opens up; undo and redo of a
// change give back both records exactly.
#include <cstring>
#include <vector>

#include "curve_text_chain.h"
#include "curve_text_flow.h"
#include "curve_text_make.h"
#include "curve_text_undo.h"
#include "host/messages.h"
#include "host/undo.h"
#include "pathglyph_fixture.h"
#include "relayout_queue.h"
#include "sdk/text_tool_messages.h"

namespace lm::pathglyph::testing {
namespace {

class FlowTest : public PathglyphTest {
 protected:
  CurveTextRecord* RecordOf(ObjectRef object) { return static_cast<CurveTextRecord*>(procs().GetObjectRecord(object)); }
  std::vector<std::byte> Bytes(ObjectRef object) {
    const auto* first = reinterpret_cast<const std::byte*>(procs().GetObjectRecord(object));
    return {first, first + procs().GetPluginObjectDataSize(object)};
  }
  // The sample's title bound to an open path of 60 points.
  ObjectRef BindToShortPath() {
    const ObjectRef path = Polygon({{F(500), F(100)}, {F(500), F(130)}, {F(500), F(160)}});
    BindTextToPathRequest request{Object(kText), path, -7};
    EXPECT_EQ(host_.Send(tool_, TM_BIND_TEXT_TO_PATH, &request), 0);
    return request.result;
  }
  uint64_t now_ = 0;  // the host's clock in milliseconds
};

TEST_F(FlowTest, TextPastTheEndFlowsIntoAReceiverAndComesBack) {
  const ObjectRef bound = BindToShortPath();
  ASSERT_NE(bound, -1);
  const std::vector<ObjectRef> chain = ChainMembers(bound);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0], bound);
  const ObjectRef receiver = chain[1];
  EXPECT_TRUE(IsCurveTextObject(receiver));
  EXPECT_EQ(RecordOf(receiver)->flags, uint32_t(kFlagChained | kFlagReceiver));
  EXPECT_NE(RecordOf(bound)->flags & kFlagChained, 0u);
  const int32_t kept = RecordOf(bound)->numOfCharacters;
  EXPECT_GT(kept, 0);
  EXPECT_GT(RecordOf(receiver)->numOfCharacters, 0);
  EXPECT_EQ(kept + RecordOf(receiver)->numOfCharacters, 22);
  // Every character kept lies on the path.
  for (int32_t i = 0; i < kept; ++i) EXPECT_NE(CharTable(RecordOf(bound))[i].angle, kNotPlaced) << i;

  // The text shortened to a first letter here and two there: the two come back.
  host::Undo& undo = host_.host().undo();
  const std::vector<std::byte> before = Bytes(bound), receiverBefore = Bytes(receiver);
  procs().BeginUndoStep();
  ASSERT_TRUE(PostObjectDataUndo(bound));
  ASSERT_TRUE(PostObjectDataUndo(receiver));
  RemoveCurveTextChars(RecordOf(bound), 1, kept - 1);
  RemoveCurveTextChars(RecordOf(receiver), 2, RecordOf(receiver)->numOfCharacters - 1);
  RelayoutObject(bound);
  procs().EndUndoStep();
  EXPECT_EQ(RecordOf(bound)->numOfCharacters, 3);
  EXPECT_EQ(RecordOf(receiver)->numOfCharacters, 0);
  const std::vector<std::byte> after = Bytes(bound), receiverAfter = Bytes(receiver);

  undo.UndoStep();
  EXPECT_EQ(Bytes(bound), before);
  EXPECT_EQ(Bytes(receiver), receiverBefore);
  undo.RedoStep();
  EXPECT_EQ(Bytes(bound), after);
  EXPECT_EQ(Bytes(receiver), receiverAfter);
}

// Objects queued for a new placement are laid out once, by one deferred
// task, when the host's clock has passed its delay.
TEST_F(FlowTest, QueuedObjectsAreLaidOutOnceByOneLaterTask) {
  host_.host().messages().SetClock([this] { return now_; });
  const ObjectRef bound = BindToShortPath();
  ASSERT_NE(bound, -1);
  const int32_t kept = RecordOf(bound)->numOfCharacters;
  for (int32_t i = 0; i < kept; ++i) CharTable(RecordOf(bound))[i].angle = kNotPlaced;
  QueueRelayout(bound);
  QueueRelayout(bound);
  now_ = 9999;
  EXPECT_EQ(host_.host().messages().RunPendingTasks(), 0);
  EXPECT_EQ(CharTable(RecordOf(bound))[0].angle, kNotPlaced);
  now_ = 10000;
  EXPECT_EQ(host_.host().messages().RunPendingTasks(), 1);
  for (int32_t i = 0; i < kept; ++i) EXPECT_NE(CharTable(RecordOf(bound))[i].angle, kNotPlaced) << i;
  // The queue is spent: the next change makes a task of its own.
  QueueRelayout(bound);
  now_ = 20000;
  EXPECT_EQ(host_.host().messages().RunPendingTasks(), 1);
}

// A receiver that is gone for good is dropped from the chain at the next
// overflow, and the text flows on into a new one linked in its place.
TEST_F(FlowTest, TheTextFlowsIntoANewReceiverWhenTheOldOneWentForGood) {
  const ObjectRef bound = BindToShortPath();
  ASSERT_NE(bound, -1);
  const ObjectRef old = ChainMembers(bound).at(1);
  ASSERT_GT(RecordOf(old)->numOfCharacters, 0);
  procs().DisposeObject(old);
  host_.host().undo().Clear();
  ASSERT_FALSE(IsCurveTextObject(old));
  // The characters the old receiver held are gone with it; put three back
  // past the end so that the text overflows again.
  const uint32_t size = procs().GetPluginObjectDataSize(bound);
  auto* copy = static_cast<CurveTextRecord*>(procs().AllocMemBlock(size, kMemFlagsZeroedTracked));
  ASSERT_NE(copy, nullptr);
  std::memcpy(copy, RecordOf(bound), size);
  const CurveTextChar first = CharTable(copy)[0];
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(AppendCurveTextChar(&copy, first));
  ASSERT_EQ(procs().SetObjectData(bound, copy, procs().GetBlockSize(copy)), 0);
  FreeCurveTextRecord(copy);
  RelayoutObject(bound);

  const std::vector<ObjectRef> chain = ChainMembers(bound);
  ASSERT_EQ(chain.size(), 2u);
  const ObjectRef receiver = chain[1];
  EXPECT_NE(receiver, old);
  EXPECT_TRUE(IsCurveTextObject(receiver));
  EXPECT_EQ(RecordOf(receiver)->flags, uint32_t(kFlagChained | kFlagReceiver));
  EXPECT_GT(RecordOf(receiver)->numOfCharacters, 0);
  EXPECT_EQ(NextLinkedCurveText(bound), receiver);
  const AttachmentRef attachment = procs().FindRelatedObject(bound, kChainOwner, kChainKey);
  EXPECT_EQ(procs().CountAttachmentMembers(attachment), 2);
  EXPECT_EQ(procs().IsAttachmentMember(receiver, attachment), 1);
}

// Links: taking the first curve text after an object out, and putting one in.
TEST_F(FlowTest, RelinkingTakesTheNextCurveTextOutAndPutsAnotherIn) {
  const ObjectRef bound = BindToShortPath();
  ASSERT_NE(bound, -1);
  const ObjectRef receiver = ChainMembers(bound).at(1);
  ASSERT_EQ(NextLinkedCurveText(bound), receiver);
  RelinkCurveText(bound, -1);
  EXPECT_EQ(NextLinkedCurveText(bound), -1);
  RelinkCurveText(bound, receiver);
  EXPECT_EQ(NextLinkedCurveText(bound), receiver);
  EXPECT_EQ(NextLinkedCurveText(receiver), -1);
  // Character indexes run on through the chain.
  CurveTextChar entry{};
  ObjectRef at = bound;
  const int32_t first = RecordOf(bound)->numOfCharacters;
  ASSERT_EQ(ChainCharAt(&entry, first, &at), 0);
  EXPECT_EQ(at, receiver);
  EXPECT_EQ(entry.txt[0], CharTable(RecordOf(receiver))[0].txt[0]);
  at = bound;
  EXPECT_EQ(ChainCharAt(&entry, first + RecordOf(receiver)->numOfCharacters, &at), -1);
  ObjectRef next = -1;
  EXPECT_EQ(FindNextTextInChain(bound, &next), kNextHasText | kNextIsLast);
  EXPECT_EQ(next, receiver);
  // Dissolved, the members keep no chain flags.
  DissolveChain(procs().FindRelatedObject(bound, kChainOwner, kChainKey));
  EXPECT_EQ(RecordOf(bound)->flags & (kFlagChained | kFlagReceiver), 0u);
  EXPECT_EQ(RecordOf(receiver)->flags & (kFlagChained | kFlagReceiver), 0u);
  EXPECT_EQ(procs().FindRelatedObject(bound, kChainOwner, kChainKey), -1);
}

TEST_F(FlowTest, AChainWhoseCountRunsPastItsDataHasNoMembers) {
  const ObjectRef bound = BindToShortPath();
  ASSERT_EQ(ChainMembers(bound).size(), 2u);
  const AttachmentRef chain = procs().FindRelatedObject(bound, kChainOwner, kChainKey);
  auto* data = static_cast<std::byte*>(procs().GetPluginObjectData(chain));
  const int32_t huge = 1000;
  std::memcpy(data + 4, &huge, 4);
  EXPECT_TRUE(ChainMembers(bound).empty());
  EXPECT_EQ(NextInChain(bound), -1);
}

}  // namespace
}  // namespace lm::pathglyph::testing
