// A new frame of a chain made where the user clicked: its place and size,
// its links, its undo, and a frame that cannot be made leaving the chain as
// it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "flow_chain.h"
#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "host/undo.h"
#include "next_frame.h"
#include "sdk/services/page_service.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

const std::string kWords =
    "Words enough to fill the first frame and to go on into the frames after it, line after line, "
    "until the story has filled every frame it may take and some more besides.";

class NextFrame : public FlowHost {
 protected:
  // The history's records call the engine, which needs the host's table.
  ~NextFrame() override { host_.host().undo().Clear(); }
  lm::TextLinkData Links(lm::ObjectRef frame) {
    lm::TextLinkData link{};
    EXPECT_TRUE(GetLinkDataOf(frame, &link)) << frame;
    return link;
  }
  lm::FixedRect Bounds(lm::ObjectRef object) {
    lm::FixedRect bounds{};
    procs().GetObjectBoundsRect(&bounds, object);
    return bounds;
  }
  int32_t Objects() {
    return host_.host().services().page->GetObjectCount(host_.host().services().page->GetCurrentLayer());
  }
};

TEST_F(NextFrame, TheFrameTakesThePointThePreviousFramesSizeAndItsPlaceInTheChain) {
  struct Case {
    const char* name;
    std::string firstChars;
    uint32_t extraFlags;
    double height;      // of the new frame
    bool rightAtPoint;  // vertical text grows leftwards from the point
  };
  const Case cases[] = {
      {"a frame with text", kWords, 0, 60, false},
      {"an empty frame: twice as tall and 32 points more", "", 0, 152, false},
      {"vertical text", kWords, lm::kTextVertical, 60, true},
  };
  for (const Case& c : cases) {
    json document = ChainDocument({{c.firstChars, 72, 42}, {"", 200, 42}});
    for (json& object : document["pages"][0]["layers"][0]["objects"])
      object["content"]["flags"] = lm::kTextLinked | c.extraFlags;
    Open(document);
    host_.host().undo().Clear();
    const lm::ObjectRef first = FrameAt(0), second = FrameAt(1);
    const int32_t before = Objects();
    const lm::FixedPoint point{lm::IntToFixed(400), lm::IntToFixed(300)};  // v, h
    ASSERT_EQ(CreateNextFlowFrame(&point, first), 0) << c.name;
    ASSERT_EQ(Objects(), before + 1) << c.name;
    const lm::ObjectRef made = Links(first).next;
    ASSERT_GT(made, 0) << c.name;
    ASSERT_NE(made, second) << c.name;
    const lm::FixedRect bounds = Bounds(made);
    EXPECT_EQ(bounds.top, point.v) << c.name;
    EXPECT_EQ(c.rightAtPoint ? bounds.right : bounds.left, point.h) << c.name;
    EXPECT_EQ(bounds.right - bounds.left, lm::IntToFixed(200)) << c.name;
    EXPECT_NEAR(lm::FixedToDouble(bounds.bottom - bounds.top), c.height, 0.01) << c.name;
    const lm::TextLinkData link = Links(made);
    EXPECT_EQ(link.previous, first) << c.name;
    EXPECT_EQ(link.next, second) << c.name;
    EXPECT_EQ(link.self, made) << c.name;
    EXPECT_EQ(Links(second).previous, made) << c.name;
    EXPECT_EQ(uint32_t(procs().GetObjectField(made, lm::kFieldOwner)), kTextUtilitiesCode) << c.name;
    EXPECT_EQ(host_.host().undo().UndoStepCount(), 1u) << c.name << ": one step";
    if (!c.firstChars.empty()) {
      EXPECT_EQ(Chars(0) + Chars(2) + Chars(1), c.firstChars) << c.name << ": the story stays whole";
    }
  }
}

TEST_F(NextFrame, UndoTakesTheFrameOutAndRedoPutsItBack) {
  Open(ChainDocument({{kWords, 72, 42}, {"", 200, 28}}));
  const lm::ObjectRef first = FrameAt(0), second = FrameAt(1);
  const std::string story = Chars(0) + Chars(1);
  const lm::FixedPoint point{lm::IntToFixed(400), lm::IntToFixed(72)};
  ASSERT_EQ(CreateNextFlowFrame(&point, first), 0);
  const lm::ObjectRef made = Links(first).next;
  EXPECT_FALSE(Chars(2).empty()) << "the new frame took some of the story";
  host_.host().undo().UndoStep();
  EXPECT_EQ(procs().GetObjectKind(made), kRemovedTextKind);
  EXPECT_EQ(Links(first).next, second);
  EXPECT_EQ(Links(second).previous, first);
  EXPECT_EQ(Chars(0) + Chars(1), story) << "the frame's text went on to the next frame";
  host_.host().undo().RedoStep();
  EXPECT_EQ(procs().GetObjectKind(made), lm::kObjectText);
  EXPECT_EQ(Links(first).next, made);
  EXPECT_EQ(Links(made).next, second);
  EXPECT_EQ(Links(second).previous, made);
  EXPECT_EQ(Chars(0) + Chars(2) + Chars(1), story);
}

// The host calls a new frame needs, refused one at a time.
int gRefuseAt = 0;
int gCalls = 0;
lm::HostProcs gReal;
bool Refused() { return ++gCalls == gRefuseAt; }

// Each host call the new frame needs is refused in turn: the answer is
// -108, no frame is left behind and the chain keeps its links byte for byte.
TEST_F(NextFrame, AFrameThatCannotBeMadeLeavesTheChainAsItWas) {
  lm::HostProcs& table = procs();
  gReal = table;
  table.NewObject = [] { return Refused() ? lm::kNoObject : gReal.NewObject(); };
  table.MakeObjectOfKind = [](int32_t kind, lm::ObjectRef o) {
    return Refused() ? -1 : gReal.MakeObjectOfKind(kind, o);
  };
  table.SetEditObject = [](lm::ObjectRef o) { return Refused() ? -1 : gReal.SetEditObject(o); };
  table.AllocMemBlock = [](uint32_t size, uint32_t flags) {
    return Refused() ? lm::MemBlock(nullptr) : gReal.AllocMemBlock(size, flags);
  };
  table.ResizeMemBlock = [](lm::MemBlock* block, uint32_t size) {
    return Refused() ? int16_t(-108) : gReal.ResizeMemBlock(block, size);
  };
  int failures = 0;
  for (int at = 1; at < 200; ++at) {
    gRefuseAt = 0;
    Open(ChainDocument({{kWords, 72, 42}, {"", 200, 42}}));
    const lm::ObjectRef first = FrameAt(0), second = FrameAt(1);
    const lm::TextLinkData firstBefore = Links(first), secondBefore = Links(second);
    const int32_t objects = Objects();
    gCalls = 0;
    gRefuseAt = at;
    const lm::FixedPoint point{lm::IntToFixed(400), lm::IntToFixed(72)};
    const int32_t answer = CreateNextFlowFrame(&point, first);
    const bool refused = gCalls >= at;
    gRefuseAt = 0;
    if (!refused) {
      EXPECT_EQ(answer, 0) << "nothing refused";
      break;
    }
    if (answer == 0) continue;  // a refusal the frame can do without (its undo record)
    ++failures;
    EXPECT_EQ(answer, lm::kResultOutOfMemory) << at;
    EXPECT_EQ(Objects(), objects) << "a half-made frame is gone, refusing call " << at;
    const lm::TextLinkData firstNow = Links(first), secondNow = Links(second);
    EXPECT_EQ(std::memcmp(&firstNow, &firstBefore, sizeof firstNow), 0) << at;
    EXPECT_EQ(std::memcmp(&secondNow, &secondBefore, sizeof secondNow), 0) << at;
  }
  table = gReal;
  EXPECT_GE(failures, 3) << "the new object, its kind, its record and its link block";
}

}  // namespace
