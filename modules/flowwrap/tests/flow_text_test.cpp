// Create and Remove Flow Text: a text that no longer fits its frame gets an
// off-page holder for its overflow, undo brings the text back and redo the
// link; a head whose holder emptied is a plain text again unless the flow
// is to be kept; a quiet request keeps no undo step.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "flow_chain.h"
#include "flow_state.h"
#include "flow_text.h"
#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "host/alerts.h"
#include "host/undo.h"
#include "object_links.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

const std::string kLong =
    "A text that goes on and on, far longer than its small frame can show in the two lines it has room for, "
    "so that the rest of it has to go somewhere else until the frame is made larger or the text shorter.";

class FlowText : public FlowHost {
 protected:
  ~FlowText() override { host_.host().undo().Clear(); }
  // One unlinked text object, 30 points high, holding `chars`, in edit.
  lm::ObjectRef OpenPlain(const std::string& chars) {
    json document = ChainDocument({{chars, 72, 42, {}, 30}});
    json& object = document["pages"][0]["layers"][0]["objects"][0];
    object["content"].erase("shape");
    object["content"]["flags"] = 0;
    Open(document);
    host_.host().undo().Clear();
    EXPECT_EQ(procs().SetEditObject(FrameAt(0)), 0);
    return FrameAt(0);
  }
  std::string CharsOf(lm::ObjectRef object) {
    if (text().editRecord() != nullptr) text().UpdateEditObject();
    return host_.host().documents().FindObject(object)->extras().text.chars;
  }
  lm::FixedRect BoundsOf(lm::ObjectRef object) {
    lm::FixedRect bounds{};
    procs().GetObjectBoundsRect(&bounds, object);
    return bounds;
  }
  bool Linked(lm::ObjectRef frame) {
    lm::TextLinkData link{};
    return GetLinkDataOf(frame, &link);
  }
};

TEST_F(FlowText, TextPastTheFrameGoesIntoAnOffPageHolderAndUndoBringsItBack) {
  const lm::ObjectRef head = OpenPlain(kLong);
  const lm::FixedRect before = BoundsOf(head);
  FlowTextHandler(head, kFlowTextChanged);
  const lm::ObjectRef holder = LinkedObjectOf(head);
  ASSERT_GT(holder, 0);
  EXPECT_EQ(std::memcmp(&before, &(const lm::FixedRect&)BoundsOf(head), sizeof before), 0)
      << "the frame keeps its size";
  const lm::FixedRect off = BoundsOf(holder);
  EXPECT_EQ(off.top, lm::IntToFixed(-1000));
  EXPECT_EQ(off.right, lm::IntToFixed(-800));
  const std::string kept = CharsOf(head), overflow = CharsOf(holder);
  EXPECT_FALSE(overflow.empty());
  EXPECT_LT(kept.size(), kLong.size());
  EXPECT_EQ(kept + overflow, kLong);
  lm::TextLinkData headLink{};
  ASSERT_TRUE(GetLinkDataOf(head, &headLink));
  EXPECT_EQ(headLink.next, holder);
  EXPECT_EQ(headLink.previous, 0);
  EXPECT_NE(FindTextAttachment(head, kChainAttachmentKey), -1);
  ASSERT_EQ(host_.host().undo().UndoStepCount(), 1u);

  host_.host().undo().UndoStep();
  EXPECT_EQ(CharsOf(head), kLong) << "the holder's text came back";
  EXPECT_FALSE(Linked(head));
  EXPECT_EQ(procs().GetObjectKind(holder), kRemovedTextKind);
  EXPECT_EQ(LinkedObjectOf(head), lm::kNoObject);

  host_.host().undo().RedoStep();
  lm::TextLinkData again{};
  ASSERT_TRUE(GetLinkDataOf(head, &again));
  EXPECT_EQ(std::memcmp(&again, &headLink, sizeof again), 0) << "redo restores the link data byte for byte";
  EXPECT_EQ(procs().GetObjectKind(holder), lm::kObjectText);
  EXPECT_EQ(CharsOf(head) + CharsOf(holder), kLong);
}

TEST_F(FlowText, ATextThatFitsMakesNoFlowAndAQuietRequestNoUndoStep) {
  const lm::ObjectRef fits = OpenPlain("Short.");
  FlowTextHandler(fits, kFlowTextChanged);
  EXPECT_EQ(LinkedObjectOf(fits), lm::kNoObject);
  EXPECT_FALSE(Linked(fits));

  const lm::ObjectRef head = OpenPlain("Short.");
  {
    ScopedValue<int16_t> quiet(Flow().flowQuiet, 1);
    FlowTextHandler(head, kFlowAsked);
  }
  EXPECT_GT(LinkedObjectOf(head), 0) << "asked for: made whatever the text";
  EXPECT_TRUE(Linked(head));
  EXPECT_EQ(host_.host().undo().UndoStepCount(), 0u);
}

TEST_F(FlowText, AHeadWhoseHolderEmptiedIsAPlainTextAgainUnlessItsFlowIsKept) {
  struct Case {
    const char* name;
    std::function<void(lm::ObjectRef head)> before;
    bool dissolved;
  };
  const Case cases[] = {
      {"a head with an empty holder", [](lm::ObjectRef) {}, true},
      {"a record that keeps its flow", [](lm::ObjectRef) { Context().activeText->copyFlags |= 0x8; }, false},
      {"a frame that is not the head",
       [](lm::ObjectRef head) {
         // The record in edit is what the handler reads.
         lm::ModuleHostProcs->GetTextLinkData(Context().activeText->shapeBlock)->previous = head + 1000;
       },
       false},
  };
  for (const Case& c : cases) {
    const lm::ObjectRef head = OpenPlain(kLong);
    FlowTextHandler(head, kFlowTextChanged);
    const lm::ObjectRef holder = LinkedObjectOf(head);
    ASSERT_GT(holder, 0) << c.name;
    host_.host().undo().Clear();
    // The overflow is deleted: the holder holds nothing.
    ASSERT_EQ(procs().SetEditObject(holder), 0);
    procs().SetTextSelection(0, Context().activeText->length, nullptr);
    procs().DeleteTextSelection(&Context().activeText);
    ASSERT_EQ(CharsOf(holder), "") << c.name;
    ASSERT_EQ(procs().SetEditObject(head), 0);
    c.before(head);
    const size_t steps = host_.host().undo().UndoStepCount();
    FlowTextHandler(head, kFlowTextChanged);
    EXPECT_EQ(!Linked(head), c.dissolved) << c.name;
    EXPECT_EQ(LinkedObjectOf(head) == lm::kNoObject, c.dissolved) << c.name;
    if (!c.dissolved) continue;
    EXPECT_EQ(procs().GetObjectKind(holder), kRemovedTextKind) << c.name;
    ASSERT_EQ(host_.host().undo().UndoStepCount(), steps + 1) << c.name;
    host_.host().undo().UndoStep();
    EXPECT_TRUE(Linked(head)) << c.name << ": undo links the holder again";
    EXPECT_EQ(LinkedObjectOf(head), holder) << c.name;
  }
}

// Refused call while the holder's text comes back.
bool gRefusePulls = false;
lm::HostProcs gRealProcs;

// An undo that cannot bring the holder's text back keeps the flow as it is,
// says so, and loses no character.
TEST_F(FlowText, AnUndoThatCannotBringTheTextBackKeepsTheFlowWhole) {
  const lm::ObjectRef head = OpenPlain(kLong);
  FlowTextHandler(head, kFlowTextChanged);
  const lm::ObjectRef holder = LinkedObjectOf(head);
  ASSERT_GT(holder, 0);
  lm::HostProcs& table = procs();
  gRealProcs = table;
  table.ResizeMemBlock = [](lm::MemBlock* block, uint32_t size) {
    return gRefusePulls ? int16_t(-108) : gRealProcs.ResizeMemBlock(block, size);
  };
  table.AllocMemBlock = [](uint32_t size, uint32_t flags) {
    return gRefusePulls ? lm::MemBlock(nullptr) : gRealProcs.AllocMemBlock(size, flags);
  };
  const size_t alerts = host_.host().alerts().shown().size();
  gRefusePulls = true;
  host_.host().undo().UndoStep();
  gRefusePulls = false;
  table = gRealProcs;
  EXPECT_EQ(CharsOf(head) + CharsOf(holder), kLong) << "no character lost";
  EXPECT_TRUE(Linked(head));
  EXPECT_EQ(LinkedObjectOf(head), holder);
  EXPECT_EQ(procs().GetObjectKind(holder), lm::kObjectText);
  EXPECT_EQ(host_.host().alerts().shown().size(), alerts + 1) << "the undo says it could not be done";
}

}  // namespace
