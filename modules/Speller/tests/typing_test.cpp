// Typing into a text with the Speller loaded: the mark on a misspelled word
// the caret leaves, and the corrections each switch turns on.
#include "host/text.h"
#include "platform/keyboard.h"
#include "platform/windows_types.h"
#include "speller_fixture.h"

namespace lm::speller::testing {
namespace {

// twoCapitals, sentences, dayNames, capsLock, replace
using Options = std::array<uint8_t, 5>;

class Typing : public StartedSpeller {
 protected:
  void TearDown() override { platform::SetKeyToggled(platform::VK_CAPITAL, false); }
  // Types into a new text object holding `text`, the caret at its end.
  std::string Type(const std::string& text, const std::string& typed) {
    Open(Document({{PlainTextObject(text)}}));
    PageService& pages = *host_->host().services().page;
    const ObjectRef object = pages.GetObjectByIndex(pages.GetLayerByIndex(pages.GetPageByIndex(1), 1), 1);
    EXPECT_EQ(host_->host().text().UserEdit(object, int32_t(text.size()), -1), "");
    EXPECT_EQ(host_->host().text().UserType(typed), "");
    const TextRecord* record = host_->host().globals().hostContext->activeText;
    return record == nullptr ? "" : std::string(record->chars, size_t(record->length));
  }
  // Which characters of the text in edit carry the misspelled mark.
  std::string Marks() {
    HostProcs& p = host_->host().procs();
    const TextRecord* record = host_->host().globals().hostContext->activeText;
    std::string marks;
    for (int32_t i = 0; record != nullptr && i < record->length; ++i) {
      TextStyle style{};
      p.GetCharStyle(i + 1, &style);
      marks += (style.flags & kRunMisspelled) != 0 ? 'x' : '.';
    }
    return marks;
  }
};

TEST_F(Typing, TheWordTheCaretLeavesIsMarkedWhenMisspelled) {
  SetOptions({0, 0, 0, 0, 0});
  struct Case {
    std::string text, typed, marks;
  } cases[] = {
      {"", "teh ", "xxx."},  // a space after a misspelled word marks it
      {"", "the ", "...."},  // a correct word is not marked
      {"", "te", ".."},      // a letter inside a word marks nothing
      {"",
       "t\x1F"
       "eh ",
       "xxxx."},                                                 // checked without the discretionary mark
      {"", std::string(300, 'q') + " ", std::string(301, '.')},  // too long to check
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Type(c.text, c.typed), c.text + c.typed) << c.typed;
    EXPECT_EQ(Marks(), c.marks) << c.typed;
  }
}

TEST_F(Typing, TheSwitchesTurnTheirCorrectionsOn) {
  AddPair("teh", "the");
  AddPair(std::string(32, 'z').c_str(), "short");
  struct Case {
    Options options;
    std::string text, typed, expected;
    bool capsLock = false;
  } cases[] = {
      {{0, 0, 0, 0, 0}, "", "THe teh monday ", "THe teh monday "},
      {{0, 0, 0, 0, 1}, "", "teh ", "the "},
      {{0, 0, 0, 0, 1}, "", std::string(32, 'z') + " ", std::string(32, 'z') + " "},
      {{1, 0, 0, 0, 0}, "", "THe THE ", "The THE "},
      {{0, 0, 1, 0, 0}, "", "monday ", "Monday "},
      {{0, 0, 0, 1, 0}, "", "hELLO ", "Hello ", true},
      {{0, 1, 0, 0, 0}, "", "the cat. the dog ", "The cat. The dog "},
      {{0, 1, 0, 0, 0}, "", " ", " "},
  };
  for (const Case& c : cases) {
    SetOptions(c.options);
    platform::SetKeyToggled(platform::VK_CAPITAL, c.capsLock);
    EXPECT_EQ(Type(c.text, c.typed), c.expected) << c.typed;
    if (c.capsLock) {
      EXPECT_EQ(platform::GetKeyState(platform::VK_CAPITAL) & 0xF, 0) << "Caps Lock is off again";
    }
  }
}

TEST_F(Typing, AReplacementIsOneUndoStepAndLeavesNoMark) {
  SetOptions({0, 0, 0, 0, 1});
  AddPair("teh", "the");
  EXPECT_EQ(Type("", "teh "), "the ");
  EXPECT_EQ(Marks(), "....");
  EXPECT_EQ(host_->host().undo().UndoText(), "Undo Replace Misspelled Word");
  ASSERT_EQ(host_->host().undo().UndoStep(), 0);
  const TextRecord* record = host_->host().globals().hostContext->activeText;
  ASSERT_NE(record, nullptr);
  // The host keeps a typed run as one step; the correction made inside it
  // names the step and goes with it.
  EXPECT_EQ(std::string(record->chars, size_t(record->length)), "");
}

}  // namespace
}  // namespace lm::speller::testing
