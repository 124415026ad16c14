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
#include "sdk/text_tool_messages.h"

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

// The second frame's stored text grows while the third stays in edit, and
// the host tells the flow the frame's old and new lengths: the frame gives
// up as many characters as it gained, from its end, cut where a word
// begins, so that no word is split across the frames. Each case runs twice
// in a row: the cut leaves nothing behind for the next one.
TEST_F(ChainDistribute, AFrameThatGrewGivesUpWholeWords) {
  struct Case {
    const char* what;
    std::string grown;
    int32_t oldLength;  // where an exact count would cut
    std::vector<std::string> frames;
    bool doubleByte = false;
  };
  // Two words of four double-byte characters each.
  const std::string kana = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6", moreKana = "\x82\xa8\x82\xa9\x82\xab\x82\xad";
  const Case cases[] = {
      {"inside a word", "Sexxcond frame. ", 14, {"First frame. ", "Sexxcond ", "frame. Third ", "frame. Fourth."}},
      {"right after a space",
       "Second frame. Big ",
       14,
       {"First frame. ", "Second frame. ", "Big Third ", "frame. Fourth."}},
      {"right before a space",
       "Second frame. Big ",
       17,
       {"First frame. ", "Second frame. ", "Big Third ", "frame. Fourth."}},
      {"after a return", "Second\rframe. ", 9, {"First frame. ", "Second\r", "frame. Third ", "frame. Fourth."}},
      // No word starts after its first character: all of it goes.
      {"a frame of one word", "Secondary ", 4, {"First frame. ", "", "Secondary ", "Third frame. Fourth."}},
      // The layout breaks the word where the line is full: the cut goes there.
      {"a word longer than the frame",
       "Supercalifragilistic ",
       17,
       {"First frame. ", "Supercalifragili", "stic Third ", "frame. Fourth."}},
      // The count ends between the two bytes of a character.
      {"double-byte text",
       kana + " " + moreKana + " ",
       12,
       {"First frame. ", kana + " ", moreKana + " Third ", "frame. Fourth."},
       true},
  };
  const int16_t tool = host_.tools().Find(lm::FourCC("TexU"));
  for (const Case& c : cases) {
    for (int run = 0; run < 2; ++run) {
      SetUp();
      host_.host().globals().doubleByteText = c.doubleByte ? 1 : 0;
      ASSERT_EQ(procs().SetEditObject(FrameAt(2)), 0);
      lm::host::TextContent& second = host_.host().documents().FindObject(FrameAt(1))->editExtras().text;
      const lm::TextStyle style = lm::host::text::StyleAt(second, 0);
      lm::host::text::Erase(second, 0, int32_t(second.chars.size()));
      lm::host::text::Insert(second, 0, c.grown, style);
      lm::TextLengthChange change{c.oldLength, 0, int32_t(c.grown.size())};
      host_.Send(tool, lm::TM_TEXT_LENGTH_CHANGED, &change);
      const std::vector<std::string> frames = AllChars();
      EXPECT_EQ(frames, c.frames) << c.what << ", run " << run;
      EXPECT_EQ(Joined(frames), "First frame. " + c.grown + "Third frame. Fourth.") << c.what;
      // The flow on idle time keeps every character in order too.
      Settle();
      EXPECT_EQ(Joined(AllChars()), "First frame. " + c.grown + "Third frame. Fourth.") << c.what << ", settled";
    }
  }
  host_.host().globals().doubleByteText = 0;
}

}  // namespace
