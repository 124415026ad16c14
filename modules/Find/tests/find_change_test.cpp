// Change all from the Find palette: what each match becomes, the undo step
// each replacement is, and the walk's end after deletions and growth.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "find_host.h"
#include "find_ids.h"
#include "host/fonts.h"
#include "host/undo.h"
#include "sdk/procs/ui_types.h"

namespace lm::find {
namespace {

class FindChange : public FindHost {
 protected:
  // Change all as a performed action with these criteria.
  void ChangeAll(const std::string& find, const std::string& change, double size = 0) {
    FindTextSpec spec{};
    std::strcpy(spec.findText, find.c_str());
    std::strcpy(spec.changeText, change.c_str());
    spec.changeSize = size;
    Prefs().restartSearch = 1;
    Perform(26337, spec);
  }
  // The palette opened from its menu command, the fields typed, and Change
  // all pressed.
  void ChangeAllFromPalette(const std::string& find, const std::string& change) {
    MenuCommand();
    User().TypeText(kItemFindText, find);
    User().TypeText(kItemChangeText, change);
    User().PressItem(kItemChangeAll);
    Play();
  }
  int16_t SizeAt(ObjectRef object, int32_t position) {
    const auto& text = host_.host().documents().FindObject(object)->extras().text;
    int16_t style = 0;
    for (const auto& run : text.runs)
      if (run.first <= position) style = run.style;
    return text.styles[size_t(style)].size;
  }
  size_t Steps() { return host_.host().undo().UndoStepCount(); }
};

TEST_F(FindChange, ChangeAllTable) {
  struct Case {
    const char* text;
    const char* find;
    const char* change;
    double size;
    const char* expected;
    size_t steps;
    int16_t sizeOfFirst;  // 0: as it was
  } cases[] = {
      {"aaa", "a", "b", 0, "bbb", 3, 0},
      // After each deletion the walk resumes one past the match's start.
      {"abab", "ab", "", 0, "ab", 1, 0},
      // A change text that holds the find text goes on after what it put in.
      {"aaa", "a", "aa", 0, "aaaaaa", 3, 0},
      {"big dog big", "big", "", 24, "big dog big", 2, 24},
      {"big", "big", "", 12.7, "big", 1, 12},
      {"x y", " ", "^t", 0, "x\ty", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.find + " -> " + c.change);
    Open(Document({{Plain(c.text)}}));
    const ObjectRef text = ObjectAt(1, 1);
    const size_t before = Steps();
    ChangeAll(c.find, c.change, c.size);
    EXPECT_EQ(Chars(text), c.expected);
    EXPECT_EQ(Steps() - before, c.steps) << "each replacement is one undo step";
    EXPECT_EQ(host_.host().undo().UndoText(), "Undo Find Change");
    if (c.sizeOfFirst != 0) {
      EXPECT_EQ(SizeAt(text, 0), c.sizeOfFirst);
      EXPECT_EQ(SizeAt(text, int32_t(std::string(c.text).size()) - 1), c.sizeOfFirst) << "every match";
      if (std::string(c.text).size() > 4) {
        EXPECT_EQ(SizeAt(text, 4), 12) << "what lies between keeps its size";
      }
    }
  }
}

TEST_F(FindChange, ChangeReplacesTheFoundMatchAndLeavesThePassWhereItWas) {
  Open(Document({{Plain("x y z")}}));
  const ObjectRef text = ObjectAt(1, 1);
  std::strcpy(Spec().findText, " ");
  std::strcpy(Spec().changeText, "^t");
  Prefs().restartSearch = 1;
  Find();
  Perform(26336, Spec());
  P().UpdateTextObject();  // the text in edit written back to its object
  EXPECT_EQ(Chars(text), "x\ty z") << "a caret t is a tab";
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Find Change");
  Find();
  Perform(26336, Spec());
  P().UpdateTextObject();
  EXPECT_EQ(Chars(text), "x\ty\tz") << "the next Find goes on after the changed match";
}

TEST_F(FindChange, UndoTakesBackTheLastReplacementOnly) {
  Open(Document({{Plain("cat cat")}}));
  const ObjectRef text = ObjectAt(1, 1);
  ChangeAllFromPalette("cat", "dog");
  ASSERT_EQ(Chars(text), "dog dog");
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Chars(text), "dog cat");
}

TEST_F(FindChange, ChangeAllWhileEditingChangesOnlyThatText) {
  Open(Document({{Plain("cat one"), Plain("cat two")}}));
  const ObjectRef first = ObjectAt(1, 1);
  const ObjectRef second = ObjectAt(1, 2);
  HostContext& context = *host_.host().globals().hostContext;
  P().SetEditObject(second);
  ASSERT_EQ(P().BeginTextEditing(&context.activeText), 0);
  ChangeAll("cat", "dog");
  EXPECT_EQ(Chars(first), "cat one");
  EXPECT_EQ(Chars(second), "dog two");
}

TEST_F(FindChange, StoppingTheProgressStopsTheWalkAndKeepsWhatWasDone) {
  Open(Document({{Plain("a a a a")}}));
  const ObjectRef text = ObjectAt(1, 1);
  host_.host().ui().status().CancelAt(2);
  ChangeAll("a", "b");
  EXPECT_EQ(Chars(text), "b b a a");
  EXPECT_EQ(host_.host().undo().UndoStepCount(), 2u);
}

}  // namespace
}  // namespace lm::find
