// Moving text along a chain after a length change: the surplus counted
// from the chain's end lands in the last frame, a frame pulls back to its
// target, and no character is lost or doubled on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_repair.h"
#include "flowwrap_fixture.h"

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

}  // namespace
