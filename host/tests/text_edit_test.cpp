// Tests of the object in edit, as modules and the user reach it: the single
// current text record and its contexts, selections and carets, the typing
// buffer, undo of a style change byte for byte, the user's keys, and the
// checks every text operation makes of what it is given.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/documents.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "host/undo.h"
#include "host_testing/module_host.h"

namespace {

using lm::TextRecord;
using lm::TextStyle;

class TextEditTest : public ::testing::Test {
 protected:
  TextEditTest() {
    modules.Start({"shellprobe"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::HostContext& context() { return *host().globals().hostContext; }
  TextRecord** edited() { return &context().activeText; }

  // A placed text object holding `chars` in the default style.
  lm::ObjectRef TextObject(const std::string& chars) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
    const lm::FixedRect frame{10 << 16, 10 << 16, 40 << 16, 200 << 16};
    procs().SetObjectBounds(&frame, object);
    EXPECT_EQ(procs().SetEditObject(object), 0);
    procs().InsertText(chars.data(), int32_t(chars.size()), edited());
    procs().EndTextEdit();
    return object;
  }
  std::string ObjectChars(lm::ObjectRef object) { return host().documents().FindObject(object)->extras().text.chars; }
  std::string EditedChars() { return std::string((*edited())->chars, size_t((*edited())->length)); }
  std::vector<std::byte> Block(const void* block) {
    const auto* bytes = static_cast<const std::byte*>(block);
    return {bytes, bytes + procs().GetBlockSize(const_cast<void*>(block))};
  }

  lm::testing::ModuleHost modules;
};

TEST_F(TextEditTest, OneObjectIsInEditAndItsContextsNest) {
  const lm::ObjectRef first = TextObject("first");
  const lm::ObjectRef second = TextObject("second");
  EXPECT_EQ(context().editObject, -1);
  EXPECT_EQ(context().activeText, nullptr);

  const lm::ObjectRef rectangle = procs().NewObject();
  procs().MakeObjectOfKind(lm::kObjectRect, rectangle);
  EXPECT_EQ(procs().SetEditObject(rectangle), -1) << "only text objects are edited";
  EXPECT_EQ(procs().SetEditObject(-1), -1);

  ASSERT_EQ(procs().SetEditObject(first), 0);
  EXPECT_EQ(context().editObject, first);
  ASSERT_NE(context().activeText, nullptr);
  EXPECT_EQ(EditedChars(), "first");
  EXPECT_EQ(procs().SetEditObject(rectangle), -1);
  EXPECT_EQ(context().editObject, first) << "a refused switch leaves the edit as it was";

  procs().SetTextSelection(5, 5, nullptr);
  procs().InsertText("!", 1, edited());
  procs().SetTextSelection(1, 3, nullptr);
  procs().SaveEditContext();
  // Switching brings the first object up to date.
  ASSERT_EQ(procs().SetEditObject(second), 0);
  EXPECT_EQ(ObjectChars(first), "first!");
  procs().SaveEditContext();
  procs().EndTextEdit();
  EXPECT_EQ(context().editObject, -1);
  procs().RestoreEditContext();
  EXPECT_EQ(context().editObject, second);
  procs().RestoreEditContext();
  EXPECT_EQ(context().editObject, first);
  int32_t a = -1, b = -1;
  procs().GetTextSelectionRange(edited(), &a, &b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  procs().EndEditObject(second, 0);
  EXPECT_EQ(context().editObject, first) << "only the object in edit ends";
  procs().EndEditObject(first, 0);
  EXPECT_EQ(context().editObject, -1);
  EXPECT_EQ(context().activeText, nullptr);
}

TEST_F(TextEditTest, SelectionsAreClampedAndAnEndOfMinusOneIsACaret) {
  const lm::ObjectRef object = TextObject("abcdefgh");
  ASSERT_EQ(procs().SetEditObject(object), 0);
  struct Case {
    int32_t start, end;
    int32_t wantStart, wantEnd;
  } const cases[] = {
      {3, -1, 3, 3},   // a caret at the start, not the start and one more
      {6, 2, 2, 6},    // either order
      {5, 100, 5, 8},  // past the end
      {-7, 4, 0, 4},   // before the start
      {-1, -1, 4, 4},  // -1 as the start: the selection's end
  };
  for (const Case& c : cases) {
    procs().SetTextSelection(c.start, c.end, edited());
    int32_t a = -1, b = -1;
    procs().GetTextSelectionRange(edited(), &a, &b);
    EXPECT_EQ(a, c.wantStart) << c.start << "," << c.end;
    EXPECT_EQ(b, c.wantEnd) << c.start << "," << c.end;
  }
}

TEST_F(TextEditTest, BadArgumentsAnswerErrorsAndWriteNothing) {
  const lm::ObjectRef object = TextObject("abc");
  ASSERT_EQ(procs().SetEditObject(object), 0);
  // A host block too small for the record it stands for is neither read nor written.
  void* small = procs().AllocMemBlock(8, 0);
  std::memset(small, 0x5A, 8);
  const std::vector<std::byte> before = Block(small);
  procs().SetTextSelection(0, 3, edited());
  procs().SetTextStyle(lm::kSelectFace, static_cast<TextStyle*>(small), 0, edited());
  EXPECT_EQ(procs().SetParagraphFormat(edited(), lm::kParaAlignment, static_cast<lm::ParagraphFormat*>(small)), -1);
  EXPECT_EQ(procs().GetCharStyle(1, static_cast<TextStyle*>(small)), -1);
  lm::TextRun run{};
  EXPECT_EQ(procs().GetTextRun(edited(), 0, &run, static_cast<TextStyle*>(small)), 0);
  procs().GetDefaultTextStyle(static_cast<TextStyle*>(small));
  EXPECT_EQ(procs().InsertText(static_cast<const char*>(small), 20, edited()), -1);
  EXPECT_EQ(Block(small), before);
  procs().FreeMemBlock(small);

  TextStyle style{};
  EXPECT_EQ(procs().GetTextRun(edited(), 1, nullptr, &style), -1) << "one run only";
  EXPECT_EQ(procs().GetTextRun(edited(), -1, nullptr, &style), -1);
  TextRecord* stranger = reinterpret_cast<TextRecord*>(&style);
  EXPECT_EQ(procs().InsertText("x", 1, &stranger), -1);
  EXPECT_EQ(procs().FlushTypedText(&stranger), -1);
  EXPECT_EQ(procs().UpdateTextRecord(nullptr, stranger, 0), -1);
  EXPECT_EQ(procs().InsertText("x", -1, edited()), -1);
  EXPECT_EQ(EditedChars(), "abc");
}

TEST_F(TextEditTest, TypedCharactersWaitInTheBufferUntilFlushed) {
  const lm::ObjectRef object = TextObject("ab");
  ASSERT_EQ(procs().SetEditObject(object), 0);
  procs().SetTextSelection(2, 2, edited());
  lm::HostGlobals& globals = host().globals();
  ASSERT_NE(globals.typingBuffer, nullptr);
  std::memcpy(globals.typingBuffer, "cd", 2);
  globals.typingCount = 2;
  EXPECT_EQ(EditedChars(), "ab") << "not in the text yet";
  EXPECT_EQ(procs().FlushTypedText(edited()), 0);
  EXPECT_EQ(EditedChars(), "abcd");
  EXPECT_EQ(globals.typingCount, 0);
  // Any change of the text takes what was typed first.
  std::memcpy(globals.typingBuffer, "e", 1);
  globals.typingCount = 1;
  procs().InsertText("f", 1, edited());
  EXPECT_EQ(EditedChars(), "abcdef");
  EXPECT_EQ(procs().UpdateTextObject(), 0);
  EXPECT_EQ(ObjectChars(object), "abcdef");
}

// The run table and style table blocks of the record in edit.
struct Tables {
  std::vector<std::byte> runs, styles;
  bool operator==(const Tables&) const = default;
};

TEST_F(TextEditTest, StyleChangeUndoGivesBackTheTablesByteForByte) {
  const lm::ObjectRef object = TextObject("abcdefgh");
  ASSERT_EQ(procs().SetEditObject(object), 0);
  procs().ActivateText(edited());
  auto tables = [&] { return Tables{Block((*edited())->runs), Block((*edited())->styles)}; };
  const Tables before = tables();

  procs().SetTextSelection(3, 5, edited());
  procs().BeginUndoStep();
  lm::TextChangeRecord change{};
  change.style.face = lm::kFaceBold;
  change.mask = lm::kSelectFace;
  change.kind = 64;
  ASSERT_NE(procs().NewTextRangeUndoRecord(0, 4, &change), nullptr);
  procs().SetTextStyle(lm::kSelectFace, &change.style, 0, edited());
  procs().EndUndoStep();

  const TextRecord& record = **edited();
  ASSERT_EQ(record.runs->runCount, 3);
  const lm::TextRun* runs = lm::RunsOf(record.runs);
  EXPECT_EQ(runs[0].first, 0);
  EXPECT_EQ(runs[1].first, 3);
  EXPECT_EQ(runs[2].first, 5);
  EXPECT_EQ(runs[0].style, runs[2].style);
  EXPECT_EQ(record.styles[runs[0].style].useCount, 2);
  EXPECT_EQ(record.styles[runs[1].style].useCount, 1);
  EXPECT_EQ(record.styles[runs[1].style].face, lm::kFaceBold);
  const Tables after = tables();

  lm::host::Undo& undo = host().undo();
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(tables(), before);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(tables(), after);
}

TEST_F(TextEditTest, ARangeRecordAfterADeleteInOneStepIsAReplacement) {
  const lm::ObjectRef object = TextObject("misspeled word");
  ASSERT_EQ(procs().SetEditObject(object), 0);
  procs().ActivateText(edited());
  procs().SetTextSelection(0, 9, edited());
  procs().BeginUndoStep();
  ASSERT_NE(procs().NewTextDeleteUndoRecord(8), nullptr);
  procs().DeleteSelectedText(edited());
  procs().InsertText("misspelled", 10, edited());
  lm::UndoRecord* range = procs().NewTextRangeUndoRecord(8, 1, nullptr);
  ASSERT_NE(range, nullptr);
  procs().EndUndoStep();
  EXPECT_EQ(*static_cast<int16_t*>(procs().GetUndoRecordData(range)), 6);
  // Without a delete before it, a range record keeps its kind.
  procs().BeginUndoStep();
  lm::UndoRecord* alone = procs().NewTextRangeUndoRecord(8, 1, nullptr);
  procs().EndUndoStep();
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(*static_cast<int16_t*>(procs().GetUndoRecordData(alone)), 8);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(EditedChars(), "misspeled word");
}

TEST_F(TextEditTest, TheUserTypesAndEditsWithTheKeys) {
  const lm::ObjectRef object = TextObject("one two");
  lm::host::Text& text = host().text();
  EXPECT_EQ(text.UserType("x"), "no text is being edited");
  EXPECT_EQ(text.UserEdit(object, 3, 99), "the range [3, 99] is outside the text's 7 characters");
  using Key = lm::host::TextKey;
  struct Step {
    const char* what;
    std::function<std::string()> act;
    const char* chars;
    int32_t start, end;
  } const steps[] = {
      {"a caret after 'one'", [&] { return text.UserEdit(object, 3, -1); }, "one two", 3, 3},
      {"typing", [&] { return text.UserType(" and"); }, "one and two", 7, 7},
      {"shift-left twice",
       [&] {
         return text.UserKey(Key::kLeft, 0, lm::kModifierShift) + text.UserKey(Key::kLeft, 0, lm::kModifierShift);
       },
       "one and two", 5, 7},
      {"backspace deletes the selection", [&] { return text.UserKey(Key::kBackspace, 0, 0); }, "one a two", 5, 5},
      {"backspace deletes one character", [&] { return text.UserKey(Key::kBackspace, 0, 0); }, "one  two", 4, 4},
      {"delete deletes forward", [&] { return text.UserKey(Key::kDelete, 0, 0); }, "one two", 4, 4},
      {"return starts a paragraph", [&] { return text.UserKey(Key::kReturn, 0, 0); }, "one \rtwo", 5, 5},
      {"end of the paragraph", [&] { return text.UserKey(Key::kEnd, 0, 0); }, "one \rtwo", 8, 8},
      {"up to its start, then the one before",
       [&] { return text.UserKey(Key::kUp, 0, 0) + text.UserKey(Key::kUp, 0, 0); }, "one \rtwo", 0, 0},
      {"shift-down selects the first paragraph", [&] { return text.UserKey(Key::kDown, 0, lm::kModifierShift); },
       "one \rtwo", 0, 5},
      {"right collapses to the end", [&] { return text.UserKey(Key::kRight, 0, 0); }, "one \rtwo", 5, 5},
      {"a character key", [&] { return text.UserKey(Key::kCharacter, 'T', 0); }, "one \rTtwo", 6, 6},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(step.act(), "") << step.what;
    EXPECT_EQ(EditedChars(), step.chars) << step.what;
    EXPECT_EQ((*edited())->selStart, step.start) << step.what;
    EXPECT_EQ((*edited())->selEnd, step.end) << step.what;
  }
  EXPECT_EQ(text.UserKey(Key::kCharacter, 'z', lm::kModifierControl), "the host has no command on that key");
  // Each change is one step of the history.
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(EditedChars(), "one \rtwo");
  EXPECT_EQ(text.UserKey(Key::kEscape, 0, 0), "");
  EXPECT_EQ(context().editObject, -1);
  EXPECT_EQ(ObjectChars(object), "one \rtwo");
}

TEST_F(TextEditTest, TypingTakesTheStyleAtTheNewCaret) {
  const lm::ObjectRef object = TextObject("ab");
  ASSERT_EQ(procs().SetEditObject(object), 0);
  procs().SetTextSelection(1, 2, edited());
  TextStyle bold{};
  bold.face = lm::kFaceBold;
  procs().SetTextStyle(lm::kSelectFace, &bold, 0, edited());
  lm::host::Text& text = host().text();
  ASSERT_EQ(text.UserEdit(object, 1, -1), "");  // after the plain 'a'
  ASSERT_EQ(text.UserKey(lm::host::TextKey::kRight, 0, 0), "");
  ASSERT_EQ(text.UserType("c"), "");
  EXPECT_EQ(EditedChars(), "abc");
  procs().ActivateText(edited());
  TextStyle typed{};
  ASSERT_EQ(procs().GetCharStyle(3, &typed), 0);
  EXPECT_EQ(typed.face, lm::kFaceBold) << "typed after the bold 'b'";
}

}  // namespace

// A run in a family's Unicode face holds UTF-8: the keys move over, delete
// and select whole characters of one to four bytes, a stray byte is one
// character, and what is typed goes in as UTF-8 bytes.
TEST_F(TextEditTest, TheKeysTakeWholeCharactersOfAUtf8Run) {
  // "a", e acute (2 bytes), a left angle bracket (3), a stray byte, a face (4), "b".
  const std::string chars =
      "a\xC3\xA9\xE2\x9F\xA8\xFF\xF0\x9F\x98\x80"
      "b";
  const lm::host::FontEntry* unicode = host().fonts().FindByName("DejaVu Sans Unicode");
  ASSERT_NE(unicode, nullptr);
  ASSERT_EQ(unicode->codePage, 65001u);
  const lm::ObjectRef object = TextObject(chars);
  ASSERT_EQ(procs().SetEditObject(object), 0);
  procs().SetTextSelection(0, int32_t(chars.size()), edited());
  TextStyle face{};
  face.font = unicode->number;
  procs().SetTextStyle(lm::kSelectFont, &face, 0, edited());
  procs().EndTextEdit();

  // A module's mark on part of a character (the speller's, say) does not
  // split it: the bracket's middle byte is in a run of its own.
  lm::host::TextContent& content = host().documents().FindObject(object)->editExtras().text;
  TextStyle marked = content.styles[size_t(content.runs[0].style)];
  marked.flags |= lm::kRunMisspelled;
  content.styles.push_back(marked);
  const int16_t plainStyle = content.runs[0].style;
  content.runs = {{0, plainStyle, 0}, {4, int16_t(content.styles.size() - 1), 0}, {5, plainStyle, 0}};

  // The byte types modules read: a character's later bytes are its trail.
  ASSERT_EQ(procs().SetEditObject(object), 0);
  const int32_t types[] = {0, 1, 2, 1, 2, 2, 0, 1, 2, 2, 2, 0};
  for (int32_t i = 0; i < int32_t(chars.size()); ++i) EXPECT_EQ(procs().GetByteTypeInText(edited(), i), types[i]) << i;
  // A selection inside a character widens to take it whole.
  struct Widen {
    int32_t start, end, wantStart, wantEnd;
  } const widened[] = {{2, 2, 1, 1}, {4, 5, 3, 6}, {8, 10, 7, 11}, {6, 7, 6, 7}, {2, 9, 1, 11}};
  for (const Widen& c : widened) {
    (*edited())->selStart = c.start;
    (*edited())->selEnd = c.end;
    procs().UpdateDoubleByteCaret(edited());
    EXPECT_EQ((*edited())->selStart, c.wantStart) << c.start << "-" << c.end;
    EXPECT_EQ((*edited())->selEnd, c.wantEnd) << c.start << "-" << c.end;
  }
  procs().EndTextEdit();

  lm::host::Text& text = host().text();
  using Key = lm::host::TextKey;
  struct Step {
    const char* what;
    std::function<std::string()> act;
    std::string chars;
    int32_t start, end;
  } const steps[] = {
      {"a caret inside the bracket goes before it", [&] { return text.UserEdit(object, 4, -1); }, chars, 3, 3},
      {"a range inside characters takes them whole", [&] { return text.UserEdit(object, 2, 9); }, chars, 1, 11},
      {"a caret at the end", [&] { return text.UserEdit(object, int32_t(chars.size()), -1); }, chars, 12, 12},
      {"left over 'b', then the four bytes",
       [&] { return text.UserKey(Key::kLeft, 0, 0) + text.UserKey(Key::kLeft, 0, 0); }, chars, 7, 7},
      {"left over the stray byte alone", [&] { return text.UserKey(Key::kLeft, 0, 0); }, chars, 6, 6},
      {"shift-left selects the three bytes", [&] { return text.UserKey(Key::kLeft, 0, lm::kModifierShift); }, chars, 3,
       6},
      {"right collapses to the end", [&] { return text.UserKey(Key::kRight, 0, 0); }, chars, 6, 6},
      {"delete takes the stray byte", [&] { return text.UserKey(Key::kDelete, 0, 0); },
       "a\xC3\xA9\xE2\x9F\xA8\xF0\x9F\x98\x80"
       "b",
       6, 6},
      {"delete takes the four bytes", [&] { return text.UserKey(Key::kDelete, 0, 0); },
       "a\xC3\xA9\xE2\x9F\xA8"
       "b",
       6, 6},
      {"backspace takes the three bytes", [&] { return text.UserKey(Key::kBackspace, 0, 0); },
       "a\xC3\xA9"
       "b",
       3, 3},
      {"typing goes in as UTF-8", [&] { return text.UserTypeUtf8("\xE2\x88\x98\xE2\x8C\x88"); },
       "a\xC3\xA9\xE2\x88\x98\xE2\x8C\x88"
       "b",
       9, 9},
      {"backspace twice takes two whole characters",
       [&] { return text.UserKey(Key::kBackspace, 0, 0) + text.UserKey(Key::kBackspace, 0, 0); },
       "a\xC3\xA9"
       "b",
       3, 3},
      {"backspace takes the two bytes", [&] { return text.UserKey(Key::kBackspace, 0, 0); }, "ab", 1, 1},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(step.act(), "") << step.what;
    EXPECT_EQ(EditedChars(), step.chars) << step.what;
    EXPECT_EQ((*edited())->selStart, step.start) << step.what;
    EXPECT_EQ((*edited())->selEnd, step.end) << step.what;
  }
  EXPECT_EQ(text.UserKey(Key::kEscape, 0, 0), "");

  // In a font of the host's characters what is typed is in 1252, and a
  // character 1252 lacks is refused.
  const lm::ObjectRef plain = TextObject("x");
  ASSERT_EQ(text.UserEdit(plain, 1, -1), "");
  EXPECT_EQ(text.UserTypeUtf8("\xC3\xA9"), "");
  EXPECT_EQ(EditedChars(), "x\xE9");
  EXPECT_EQ(text.UserTypeUtf8("\xE2\x88\x98"), "the text's font cannot hold what is typed");
  EXPECT_EQ(EditedChars(), "x\xE9");
}
