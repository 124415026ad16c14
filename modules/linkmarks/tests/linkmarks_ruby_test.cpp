// Ruby and wide text: the commands' menu item and enabling, the pictures
// they put into the text (rebuilt from the extension table to see what they
// recorded), editing a ruby again, and a change of look composing it anew.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/page_service.h"
#include "sdk/text_records.h"

namespace {

using lm::testing::ModuleHost;

constexpr lm::Fixed RubyF(double points) { return lm::Fixed(points * 65536); }
constexpr int32_t kMakeRuby = 2502, kWideText = 2503;

class RubyText : public testing::Test {
 protected:
  // A new host, with double-byte text or without, and an empty text.
  void Start(bool doubleByte) {
    module_.reset();
    module_ = std::make_unique<ModuleHost>();
    module_->host().globals().doubleByteText = doubleByte ? 1 : 0;
    module_->Start({"linkmarks"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    tool_ = module_->tools().Find(lm::FourCC("pceg"));
    NewText();
  }
  void NewText() {
    procs().EndTextEdit();
    text_ = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, text_), 0);
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(module_->host().services().page->PlaceObjectAt(&top, text_), 0);
  }
  const lm::HostProcs& procs() { return module_->host().procs(); }
  lm::TextRecord** Edited() { return &module_->host().globals().hostContext->activeText; }
  lm::host::UserScript& script() { return module_->host().ui().script(); }

  void Edit(const std::string& chars, int32_t start, int32_t end, bool vertical = false) {
    ASSERT_EQ(procs().SetEditObject(text_), 0);
    if (vertical) (*Edited())->flags |= lm::kTextVertical;
    procs().InsertText(chars.data(), int32_t(chars.size()), Edited());
    Select(start, end);
  }
  void Select(int32_t start, int32_t end) { procs().SetTextSelectionRange(Edited(), start, end, nullptr, 2); }
  int32_t Command(int32_t command) {
    lm::MenuCommandRecord record{nullptr, command};
    return module_->Send(tool_, lm::TM_MENU_COMMAND, &record);
  }
  bool Enabled(int32_t command) {
    lm::MenuCommandRecord record{procs().NewMenuItem("x", 0, 0), command};
    procs().SetMenuItemEnabled(record.item, 1);
    module_->Send(tool_, lm::TM_MENU_ENABLE, &record);
    const bool enabled = record.item->enabled;
    procs().DisposeMenu(record.item);
    return enabled;
  }
  // Make Ruby answered with the ruby text, its justification and baseline.
  void MakeRuby(const std::string& ruby, int32_t justification = 1, double baseline = 0) {
    script().TypeText(3003, ruby).SetValue(3005, justification).SetValue(3007, baseline).PressItem(3011);
    EXPECT_EQ(Command(kMakeRuby), 1);
  }
  std::string Chars() { return std::string((*Edited())->chars, size_t((*Edited())->length)); }
  lm::TextStyle StyleAt(int32_t position) {
    lm::TextStyle style{};
    procs().ActivateText(Edited());
    EXPECT_EQ(procs().GetCharStyle(position + 1, &style), 0);
    return style;
  }

  // The objects the picture of record `number` holds, made again.
  lm::ObjectRef Rebuilt(int32_t number) {
    const lm::DocBlock block = procs().FindDocBlock(lm::FourCC("pceg"), 1);
    if (block == 0 || number <= 0) return -1;
    const auto* table = static_cast<const uint8_t*>(procs().GetDocBlockData(block));
    uint32_t at = 56;
    for (int32_t n = 1;; ++n) {
      uint32_t sizeA = 0, offsetA = 0, sizeB = 0;
      std::memcpy(&sizeA, table + at + 12, 4);
      std::memcpy(&offsetA, table + at + 16, 4);
      std::memcpy(&sizeB, table + at + 20, 4);
      if (n == number) {
        void* picture = procs().AllocMemBlock(sizeA, 2);
        std::memcpy(picture, table + at + offsetA, sizeA);
        uint8_t scratch[8] = {};
        const lm::ObjectRef object = procs().UnflattenObject(picture, scratch);
        procs().FreeMemBlock(picture);
        return object;
      }
      at += 72 + sizeA + sizeB;
    }
  }
  std::string TextOf(lm::ObjectRef object) {
    lm::TextObjectInfo info{};
    if (procs().GetTextObjectInfo(object, &info) != 0) return "(not text)";
    return std::string(info.chars, size_t(info.length));
  }
  lm::TextStyle FirstStyleOf(lm::ObjectRef object) {
    lm::TextObjectInfo info{};
    EXPECT_EQ(procs().GetTextObjectInfo(object, &info), 0);
    return info.styles[lm::RunsOf(info.runs)[0].style];
  }
  lm::FixedRect Bounds(lm::ObjectRef object) {
    lm::FixedRect bounds{};
    procs().GetObjectBoundsRect(&bounds, object);
    return bounds;
  }
  // The base and ruby of the picture at `position`.
  struct Ruby {
    lm::ObjectRef group, base, ruby;
  };
  Ruby RubyAt(int32_t position) {
    Ruby ruby{Rebuilt(StyleAt(position).extension), -1, -1};
    EXPECT_EQ(procs().GetObjectKind(ruby.group), lm::kObjectGroup);
    EXPECT_EQ(procs().CountMemberObjects(ruby.group), 2);
    ruby.base = procs().GetMemberObject(ruby.group, 0);
    ruby.ruby = procs().GetMemberObject(ruby.group, 1);
    return ruby;
  }

  std::unique_ptr<ModuleHost> module_;
  int16_t tool_ = -1;
  lm::ObjectRef text_ = 0;
};

TEST_F(RubyText, MakeRubyIsOfferedUnderDoubleByteTextOnlyAndStillAnswered) {
  for (bool doubleByte : {false, true}) {
    SCOPED_TRACE(doubleByte);
    Start(doubleByte);
    std::vector<std::string> items;
    for (const auto& item : module_->host().ui().FindHostMenu(1042)->items) items.push_back(item->text);
    const std::vector<std::string> expected = doubleByte ? std::vector<std::string>{"Make Ruby", "Insert Picture"}
                                                         : std::vector<std::string>{"Insert Picture"};
    EXPECT_EQ(items, expected);
    Edit("Hello world", 0, 5);
    MakeRuby("ruby");
    EXPECT_EQ(Chars(), "\x02 world");
  }
}

TEST_F(RubyText, EnablingFollowsTheSelectionAndTheVerticalFlag) {
  Start(true);
  struct Case {
    const char* what;
    bool edit, vertical;
    int32_t start, end;
    bool ruby, wide;
  };
  const Case cases[] = {
      {"nothing in edit", false, false, 0, 0, false, false},
      {"a caret", true, false, 2, 2, false, false},
      {"a selection", true, false, 0, 3, true, false},
      {"vertical with a caret", true, true, 2, 2, false, true},
      {"vertical with a selection", true, true, 0, 3, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    procs().EndTextEdit();
    if (c.edit) {
      ASSERT_EQ(procs().SetEditObject(text_), 0);
      (*Edited())->flags =
          c.vertical ? (*Edited())->flags | lm::kTextVertical : (*Edited())->flags & ~lm::kTextVertical;
      if ((*Edited())->length == 0) procs().InsertText("abcdef", 6, Edited());
      Select(c.start, c.end);
    }
    EXPECT_EQ(Enabled(kMakeRuby), c.ruby);
    EXPECT_EQ(Enabled(kWideText), c.wide);
  }
}

TEST_F(RubyText, TheRubyStandsOverItsBaseAsJustifiedAndIsReadBackForEditing) {
  Start(true);
  struct Case {
    int32_t justification;
    double baseline;
  };
  for (const Case c : {Case{1, 0}, Case{2, 2.5}, Case{3, -1}}) {
    SCOPED_TRACE(c.justification);
    NewText();
    Edit("Hello world", 0, 5);
    MakeRuby("ru", c.justification, c.baseline);
    ASSERT_EQ(Chars(), "\x02 world");
    EXPECT_EQ(StyleAt(0).flags & lm::kRunInlinePicture, uint32_t(lm::kRunInlinePicture));
    Ruby made = RubyAt(0);
    EXPECT_EQ(TextOf(made.base), "Hello");
    EXPECT_EQ(TextOf(made.ruby), "ru");
    const lm::FixedRect b = Bounds(made.base), r = Bounds(made.ruby);
    EXPECT_EQ(r.bottom, b.top + RubyF(c.baseline)) << "the ruby's bottom lies the baseline below the base's top";
    const lm::Fixed centred = ((b.right - b.left) - (r.right - r.left)) / 2;
    const lm::Fixed left[] = {0, b.left + RubyF(1), b.left + centred, b.right - (r.right - r.left)};
    EXPECT_EQ(r.left, left[c.justification]);
    const lm::TextStyle baseStyle = FirstStyleOf(made.base);
    EXPECT_EQ(FirstStyleOf(made.ruby).size, baseStyle.size / 2) << "half the text's size";
    procs().DisposeObject(made.group);

    // Editing the placeholder again: OK alone gives the same ruby back.
    Select(0, 1);
    script().PressItem(3011);
    EXPECT_EQ(Command(kMakeRuby), 1);
    ASSERT_EQ(Chars(), "\x02 world");
    const Ruby again = RubyAt(0);
    EXPECT_EQ(TextOf(again.base), "Hello");
    EXPECT_EQ(TextOf(again.ruby), "ru");
    EXPECT_EQ(Bounds(again.ruby).left - Bounds(again.base).left, r.left - b.left);
    EXPECT_EQ(Bounds(again.ruby).bottom - Bounds(again.base).top, r.bottom - b.top);
    EXPECT_EQ(FirstStyleOf(again.ruby).size, baseStyle.size / 2);
    procs().DisposeObject(again.group);
  }
}

TEST_F(RubyText, AFullRubyKeepsItsEndingHiddenAndShrinksToOneLine) {
  Start(true);
  Edit("Hi there", 0, 2);
  MakeRuby("a long ruby text over a short base", 4);
  Ruby made = RubyAt(0);
  EXPECT_EQ(TextOf(made.ruby), "a long ruby text over a short base \r");
  const int16_t shrunk = FirstStyleOf(made.ruby).size;
  EXPECT_LT(shrunk, FirstStyleOf(made.base).size / 2);
  EXPECT_GE(shrunk, 1);
  procs().DisposeObject(made.group);
  Select(0, 1);
  script().PressItem(3011);
  Command(kMakeRuby);
  made = RubyAt(0);
  EXPECT_EQ(TextOf(made.ruby), "a long ruby text over a short base \r") << "the ending is added once";
  procs().DisposeObject(made.group);
}

TEST_F(RubyText, ALongSelectionGivesTheFirst200BytesEndingOnACharacter) {
  Start(true);
  struct Case {
    std::string text, base;
  };
  const std::string plain(250, 'a');
  // A double-byte character across byte 200 stays out whole.
  const std::string wide = std::string(199, 'a') + "\x88\xa0" + std::string(49, 'b');
  for (const Case& c : {Case{plain, plain.substr(0, 200)}, Case{wide, wide.substr(0, 199)}}) {
    NewText();
    Edit(c.text, 0, int32_t(c.text.size()));
    MakeRuby("r");
    EXPECT_EQ(Chars(), "\x02") << "the picture replaces the whole selection";
    const Ruby made = RubyAt(0);
    EXPECT_EQ(TextOf(made.base), c.base);
    procs().DisposeObject(made.group);
  }
}

TEST_F(RubyText, VerticalRubyStandsRightOfItsBase) {
  Start(true);
  Edit("Hello world", 0, 5, true);
  MakeRuby("ru", 1, 2);
  const Ruby made = RubyAt(0);
  const lm::FixedRect b = Bounds(made.base), r = Bounds(made.ruby);
  EXPECT_EQ(r.left, b.right + RubyF(2));
  EXPECT_EQ(r.top, b.top + RubyF(1));
  procs().DisposeObject(made.group);
}

TEST_F(RubyText, AChangeOfLookOverARubyComposesItAgain) {
  Start(true);
  Edit("Hello world", 0, 5);
  MakeRuby("ru");
  const int32_t before = StyleAt(0).extension;
  struct Case {
    const char* what;
    uint32_t mask;
    bool composed;
  };
  for (const Case& c : {Case{"kerning", lm::kSelectKerning, false}, Case{"size", lm::kSelectSize, true}}) {
    SCOPED_TRACE(c.what);
    Select(0, 1);
    lm::TextStyle style = StyleAt(0);
    style.size = 30;
    style.kerning = RubyF(1);
    procs().SetTextStyle(c.mask, &style, 0, Edited());
    const int32_t after = StyleAt(0).extension;
    EXPECT_EQ(after != before, c.composed);
    if (!c.composed) continue;
    const Ruby made = RubyAt(0);
    EXPECT_EQ(TextOf(made.base), "Hello");
    EXPECT_EQ(FirstStyleOf(made.base).size, 30) << "the size reaches the base";
    EXPECT_NE(FirstStyleOf(made.ruby).size, 30) << "and not the ruby";
    procs().DisposeObject(made.group);
  }
}

TEST_F(RubyText, WideTextIsOneHorizontalTextInAVerticalLine) {
  Start(true);
  Edit("abcdef", 3, 3, true);
  script().TypeText(3001, "123").SetValue(3009, 9).PressItem(3011);
  EXPECT_EQ(Command(kWideText), 1);
  EXPECT_EQ(Chars(),
            "abc\x02"
            "def");
  const lm::ObjectRef made = Rebuilt(StyleAt(3).extension);
  EXPECT_EQ(procs().GetObjectKind(made), lm::kObjectText);
  EXPECT_EQ(TextOf(made), "123");
  EXPECT_EQ(FirstStyleOf(made).size, 9);
  procs().DisposeObject(made);
}

TEST_F(RubyText, CancelInsertsNothing) {
  Start(true);
  Edit("Hello world", 0, 5);
  script().TypeText(3003, "ru").PressItem(3010);
  EXPECT_EQ(Command(kMakeRuby), 1);
  EXPECT_EQ(Chars(), "Hello world");
}

}  // namespace
