// Moving text along a chain after a length change: the surplus counted
// from the chain's end lands in the last frame, a frame pulls back to its
// target, and no character is lost or doubled on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chain_repair.h"
#include "flowwrap_fixture.h"
#include "host/text.h"
#include "host/undo.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

class ChainDistribute : public FlowHost {
 protected:
  void SetUp() override {
    // Frames of one line each, full: a frame has no room for the next
    // frame's first word. The last one holds any amount.
    Open(ChainDocument({{"First frame. ", 72, 15, {}, 15, 90},
                        {"Second frame. ", 100, 15, {}, 15, 90},
                        {"Third frame. ", 130, 15, {}, 15, 90},
                        {"Fourth.", 160, 30000, {}, 400, 200}}));
  }
  std::vector<std::string> AllChars() {
    std::vector<std::string> all;
    for (int i = 0; i < 4; ++i) all.push_back(Chars(i));
    return all;
  }
  const std::string story_ = "First frame. Second frame. Third frame. Fourth.";
};

std::string Joined(const std::vector<std::string>& parts) {
  std::string all;
  for (const std::string& p : parts) all += p;
  return all;
}

TEST_F(ChainDistribute, TheSurplusCountedFromTheEndMovesIntoTheLastFrame) {
  struct Case {
    int32_t amount;
    std::vector<std::string> frames;
  };
  const Case cases[] = {
      // Exactly the third frame.
      {13, {"First frame. ", "Second frame. ", "", "Third frame. Fourth."}},
      // Exactly the second and third frames: both give all they hold.
      {27, {"First frame. ", "", "", "Second frame. Third frame. Fourth."}},
      // More than the chain holds before the last frame: the head keeps its text.
      {500, {"First frame. ", "", "", "Second frame. Third frame. Fourth."}},
  };
  for (const Case& c : cases) {
    SetUp();
    CutChainFromEnd(FrameAt(3), c.amount);
    const std::vector<std::string> frames = AllChars();
    EXPECT_EQ(frames, c.frames) << c.amount;
    EXPECT_EQ(Joined(frames), story_) << c.amount;
  }
}

TEST_F(ChainDistribute, AFrameInEditPullsBackToItsTarget) {
  // Everything after the head is pushed to the end first (the chain's
  // deferred reflow is not run here, so nothing else fills the frames).
  CutChainFromEnd(FrameAt(3), 27);
  ASSERT_EQ(Chars(1), "");
  ASSERT_EQ(Chars(2), "");
  ASSERT_EQ(procs().SetEditObject(FrameAt(1)), 0);
  DistributeText(14, 0, 0);
  const std::vector<std::string> frames = AllChars();
  EXPECT_EQ(frames[0], "First frame. ");
  EXPECT_EQ(frames[1], "Second frame. ");
  EXPECT_EQ(Joined(frames), story_);
}

// Backspace at the start of the second frame: the first frame's last
// character goes and the chain is pulled back, every other character kept
// in order and the word the frames now share not cut in two; the caret
// stands where the character was, and one undo gives every frame its text
// back.
TEST_F(ChainDistribute, ABackspaceAtAFramesStartTakesTheCharacterBeforeIt) {
  const std::vector<std::string> before = AllChars();
  const std::string gone = story_.substr(0, 12) + story_.substr(13);
  auto backspace = [this] {
    ASSERT_EQ(text().UserEdit(FrameAt(1), 0, -1), "");
    ASSERT_EQ(text().UserKey(lm::host::TextKey::kBackspace, 0, 0), "");
  };
  backspace();
  const std::vector<std::string> pulled = AllChars();
  EXPECT_EQ(Joined(pulled), gone);
  // The word the two frames now share is laid out whole in one of them.
  EXPECT_TRUE(std::any_of(pulled.begin(), pulled.end(),
                          [](const std::string& f) { return f.find("frame.Second") != std::string::npos; }))
      << pulled[0] << "|" << pulled[1];
  lm::host::Undo& undo = host_.host().undo();
  ASSERT_EQ(undo.UndoText(), "Undo Backspace");
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(AllChars(), before);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(AllChars(), pulled);
  Settle();
  EXPECT_EQ(Joined(AllChars()), gone);

  SetUp();
  backspace();
  ASSERT_EQ(text().UserType("_"), "");
  Settle();
  EXPECT_EQ(Joined(AllChars()), story_.substr(0, 12) + "_" + story_.substr(13));
}

// At the start of the head there is nothing before the caret.
TEST_F(ChainDistribute, ABackspaceAtTheHeadsStartTakesNothing) {
  const std::vector<std::string> before = AllChars();
  ASSERT_EQ(text().UserEdit(FrameAt(0), 0, -1), "");
  ASSERT_EQ(text().UserKey(lm::host::TextKey::kBackspace, 0, 0), "");
  Settle();
  EXPECT_EQ(AllChars(), before);
}

}  // namespace
