// Applying type attributes to the text in edit, to selected objects, to a
// plug-in text owner and to the defaults, each as one undo step.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "apply_attributes.h"
#include "fine_kerning.h"
#include "fontstyler_fixture.h"
#include "fontstyler_ids.h"
#include "host/text_layout.h"
#include "host/undo.h"
#include "read_attributes.h"
#include "sdk/fixed.h"
#include "sdk/text_tool_messages.h"
#include "type_probe_messages.h"

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;

constexpr const char* kFirst = "/pages/0/layers/0/objects/0";

std::vector<lm::ObjectRef> gRefreshed;
int32_t RecordRefresh(lm::ObjectRef object, int32_t) {
  gRefreshed.push_back(object);
  return 0;
}

int gAttributeNotes = 0;
int32_t CountNotes(lm::ProcRecord*, int32_t, uint32_t code, void*) {
  if (code == lm::TM_NOTIFY_ATTRIBUTES_CHANGED) ++gAttributeNotes;
  return 1;
}

class ApplyAttributes : public EngineTest {
 protected:
  ApplyAttributes() {
    lm::Listener* listener = procs().NewListenerWithHandler(&CountNotes, 0);
    procs().ListenForMessage(lm::TM_NOTIFY_ATTRIBUTES_CHANGED, listener);
    gAttributeNotes = 0;
  }
  // The styles of every character of a text object, by position.
  std::vector<lm::TextStyle> CharStyles(lm::ObjectRef object) {
    std::vector<lm::TextStyle> styles;
    lm::TextRunTable* table = procs().GetTextObjectRuns(object);
    if (table == nullptr) return styles;
    const lm::TextRun* runs = lm::RunsOf(table);
    for (int32_t i = 0; i < table->runCount; ++i) {
      // The run after the last one starts one past the end of the text.
      const int32_t end = i + 1 == table->runCount ? runs[i + 1].first - 1 : runs[i + 1].first;
      for (int32_t c = runs[i].first; c < end; ++c) {
        styles.push_back(lm::RunStylesOf(table)[runs[i].style]);
      }
    }
    procs().FreeTextRuns(table);
    return styles;
  }
  std::vector<uint8_t> RunBytes(lm::ObjectRef object) {
    lm::TextRunTable* table = procs().GetTextObjectRuns(object);
    std::vector<uint8_t> bytes;
    if (table == nullptr) return bytes;
    const auto* p = reinterpret_cast<const uint8_t*>(table);
    bytes.assign(p, p + procs().GetBlockSize(table));
    procs().FreeTextRuns(table);
    return bytes;
  }
  void EndEdit() { host_.host().text().EndEdit(); }
  // Makes a text object a frame of a linked story (a link-only shape block).
  void Link(lm::ObjectRef object) {
    lm::host::DrawingObject* o = host_.host().documents().FindObject(object);
    lm::TextShapeHeader header{};
    header.kind = lm::kShapeLinked;
    header.owner = lm::kTextFlowTool;
    header.endRow = lm::kLinkOnlyEndRow;
    std::vector<std::byte> block(lm::kLinkOnlyShapeBlockSize);
    std::memcpy(block.data(), &header, sizeof header);
    const lm::TextLinkData link{200, 0, lm::kNoObject, lm::kNoObject, 1, 0, 0, 0, object};
    std::memcpy(block.data() + lm::host::LinkDataOffset(header, block.size()), &link, sizeof link);
    o->editExtras().text.shapeBlock = block;
    o->editExtras().text.data.flags |= lm::kTextLinked;
  }
};

TEST_F(ApplyAttributes, KerningAtACaretGoesToThePairBeforeIt) {
  struct Case {
    const char* chars;
    bool doubleByte;
    int32_t caret;
    std::vector<int32_t> kerned;
  };
  const Case cases[] = {{"Hello", false, 3, {2}}, {"ab\x82\xA0xy", true, 4, {2, 3}}};
  for (const Case& c : cases) {
    // The characters are typed in: a document file holds text, not bytes.
    Open(DocumentOf({TextObject(72, "x", {{0, false}})}));
    globals().doubleByteText = c.doubleByte ? 1 : 0;
    Edit(kFirst, 0, 1);
    lm::TextRecord** text = &globals().hostContext->activeText;
    procs().DeleteTextSelection(text);
    procs().InsertText(c.chars, int32_t(std::strlen(c.chars)), text);
    procs().SetTextSelection(c.caret, c.caret, text);
    TypeAttributes record = DefaultTypeAttributes();
    ReadTypeAttributes(record, false);
    record.kerning = -1.5;
    record.charChanged = kCharKerning;
    ApplyTypeAttributes(record, false, nullptr);
    int32_t start = -1, end = -1;
    procs().GetTextSelectionRange(&globals().hostContext->activeText, &start, &end);
    EXPECT_EQ(start, c.caret) << c.chars;  // the caret stays where it was
    EXPECT_EQ(end, c.caret) << c.chars;
    EndEdit();
    const std::vector<lm::TextStyle> styles = CharStyles(At(kFirst));
    ASSERT_EQ(styles.size(), std::strlen(c.chars));
    for (size_t i = 0; i < styles.size(); ++i) {
      const bool kerned = std::find(c.kerned.begin(), c.kerned.end(), int32_t(i)) != c.kerned.end();
      EXPECT_EQ(styles[i].kerning, kerned ? lm::DoubleToFixed(-1.5) : 0) << c.chars << " " << i;
    }
  }
  globals().doubleByteText = 0;
}

TEST_F(ApplyAttributes, NothingSelectedChangesTheDefaultsAndTellsOnce) {
  Open(DocumentOf(json::array({Rectangle(72)})));
  TypeAttributes record = DefaultTypeAttributes();
  ReadTypeAttributes(record, false);
  record.size = 30;
  record.justification = 2;
  record.charChanged = kCharSize;
  record.paraChangedA = kParaAJustify;
  gAttributeNotes = 0;
  ApplyTypeAttributes(record, false, nullptr);
  EXPECT_EQ(gAttributeNotes, 1);
  lm::TextStyle style{};
  procs().GetDefaultTextStyle(&style);
  EXPECT_EQ(style.size, 30);
  lm::ParagraphFormat format{};
  procs().GetDefaultParagraphFormat(&format);
  EXPECT_EQ(format.alignment, 1);
}

TEST_F(ApplyAttributes, AGroupChangesItsTextOnlyAndTakesItsNewBounds) {
  Open(DocumentOf({Group(json::array({TextObject(72, "Text", {{0, false}}), Rectangle(200)}))}));
  const lm::ObjectRef group = At(kFirst);
  const lm::ObjectRef rectangle = At("/pages/0/layers/0/objects/0/members/1");
  lm::FixedRect before{};
  procs().GetObjectBounds(rectangle, &before);
  Select({kFirst});
  TypeAttributes record = DefaultTypeAttributes();
  ReadTypeAttributes(record, false);
  record.bold = 1;
  record.size = 40;
  record.charChanged = kCharBold | kCharSize;
  ApplyTypeAttributes(record, false, nullptr);
  for (const lm::TextStyle& style : CharStyles(At("/pages/0/layers/0/objects/0/members/0"))) {
    EXPECT_EQ(style.face & lm::kFaceBold, lm::kFaceBold);
    EXPECT_EQ(style.size, 40);
  }
  lm::FixedRect after{};
  procs().GetObjectBounds(rectangle, &after);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof after), 0);
  // The group was stored with bounds of its own (0, 0, 300, 500): they are
  // those of its members again.
  lm::FixedRect bounds{}, text{};
  procs().GetObjectBounds(group, &bounds);
  procs().GetObjectBounds(At("/pages/0/layers/0/objects/0/members/0"), &text);
  EXPECT_EQ(bounds.top, std::min(text.top, after.top));
  EXPECT_EQ(bounds.bottom, std::max(text.bottom, after.bottom));
}

// Styling selected objects that hold a frame of a linked story takes the
// host's pending style again on each linked frame, once, when all are
// styled; a selection without one refreshes nothing.
TEST_F(ApplyAttributes, LinkedFramesAreRefreshedOnceWhenTheSelectionIsStyled) {
  const std::string plain = "/pages/0/layers/0/objects/1", inner = "/pages/0/layers/0/objects/2/members/0";
  struct Case {
    std::vector<std::string> selected;
    std::vector<std::string> refreshed;
  };
  const Case cases[] = {
      {{kFirst, plain}, {kFirst}}, {{plain}, {}}, {{"/pages/0/layers/0/objects/2"}, {inner}},  // into the group
  };
  const auto saved = procs().ApplyPendingTextStyle;
  for (const Case& c : cases) {
    Open(DocumentOf({TextObject(72, "Linked", {{0, false}}), TextObject(150, "Plain", {{0, false}}),
                     Group(json::array({TextObject(220, "Inner", {{0, false}})}))}));
    Link(At(kFirst));
    Link(At(inner));
    std::vector<lm::ObjectRef> wanted;
    for (const std::string& path : c.refreshed) wanted.push_back(At(path));
    host_.host().documents().ClearSelection();
    for (const std::string& path : c.selected) ASSERT_EQ(host_.host().documents().Select(At(path)), 0) << path;
    TypeAttributes record = DefaultTypeAttributes();
    ReadTypeAttributes(record, false);
    record.size = 30;
    record.charChanged = kCharSize;
    gRefreshed.clear();
    procs().ApplyPendingTextStyle = &RecordRefresh;
    ApplyTypeAttributes(record, false, nullptr);
    procs().ApplyPendingTextStyle = saved;
    EXPECT_EQ(gRefreshed, wanted) << c.selected.size();
    EXPECT_EQ(globals().linkedRefreshNeeded, 0);
  }
}

TEST_F(ApplyAttributes, BothStylesInsideAParagraphTakeTheWholeParagraph) {
  Open(DocumentOf({TextObject(72, "One two\rThree four", {{0, false}})}));
  const int32_t charStyle = procs().NewStyleEntry();
  const int32_t paraStyle = procs().NewTypeStyle();
  ASSERT_GT(charStyle, 0);
  ASSERT_GT(paraStyle, 0);
  procs().LockStyleEntries();
  procs().GetStyleEntry(charStyle)->style.face = lm::kFaceItalic;
  procs().UnlockStyleEntries();
  Edit(kFirst, 2, 5);
  TypeAttributes record = DefaultTypeAttributes();
  ReadTypeAttributes(record, false);
  record.charStyleId = charStyle;
  record.paraStyleId = paraStyle;
  record.styleChanged = kStyleChar | kStylePara;
  ApplyTypeAttributes(record, false, nullptr);
  int32_t start = -1, end = -1;
  procs().GetTextSelectionRange(&globals().hostContext->activeText, &start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 5);
  lm::ParagraphFormat first{}, second{};
  procs().GetParagraphFormatAt(&globals().hostContext->activeText, 0, &first);
  procs().GetParagraphFormatAt(&globals().hostContext->activeText, 10, &second);
  EXPECT_EQ(first.styleId, paraStyle);
  EXPECT_EQ(second.styleId, 0);
  EndEdit();
  const std::vector<lm::TextStyle> styles = CharStyles(At(kFirst));
  ASSERT_EQ(styles.size(), 18u);
  // The first paragraph's characters, up to its return.
  for (size_t i = 0; i < styles.size(); ++i) EXPECT_EQ(styles[i].charStyleId, i < 7 ? charStyle : 0) << i;
}

TEST_F(ApplyAttributes, ADropCapWithoutCharactersIsRemoved) {
  json text = TextObject(72, "Dropped", {{0, false}});
  text["content"]["formats"][0]["dropCap"] = -1;
  text["content"]["formats"][0]["dropCapSize"] = {1, 3};
  Open(DocumentOf({text}));
  Select({kFirst});
  TypeAttributes record = DefaultTypeAttributes();
  ReadTypeAttributes(record, false);
  ASSERT_EQ(record.dropCapLines, 3);
  record.dropCapChars = 0;
  record.paraChangedB = kParaBDropCap;
  ApplyTypeAttributes(record, false, nullptr);
  Edit(kFirst, 0, -1);
  lm::ParagraphFormat format{};
  procs().GetParagraphFormatAt(&globals().hostContext->activeText, 0, &format);
  EXPECT_EQ(format.dropCap, 0);
  EXPECT_EQ(format.dropCapLines, 0);
}

TEST_F(ApplyAttributes, TheSampleFormChangesNothing) {
  Open(DocumentOf({TextObject(72, "Sample", {{0, false}})}));
  Select({kFirst});
  const std::vector<uint8_t> before = RunBytes(At(kFirst));
  const size_t steps = host_.host().undo().UndoStepCount();
  TypeAttributes record = DefaultTypeAttributes();
  record.bold = 1;
  record.leading = 150;
  record.charChanged = kCharBold;
  record.paraChangedA = kParaALeading;
  TypeSampleRecord sample{};
  gAttributeNotes = 0;
  ApplyTypeAttributes(record, false, &sample);
  EXPECT_EQ(sample.runMask, 0x1000000u);
  EXPECT_EQ(sample.style.face, lm::kFaceBold);
  EXPECT_EQ(sample.paragraphMask, uint32_t(lm::kParaLeading));
  EXPECT_EQ(sample.format.leadingRatio, 0x18000);
  EXPECT_EQ(RunBytes(At(kFirst)), before);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);
  EXPECT_EQ(gAttributeNotes, 0);
}

TEST_F(ApplyAttributes, BoldInEditIsOneStepThatUndoesByteForByte) {
  Open(DocumentOf({TextObject(72, "Make this bold", {{0, false}})}));
  Edit(kFirst, 5, 9);
  EndEdit();
  const std::vector<uint8_t> plain = RunBytes(At(kFirst));
  Edit(kFirst, 5, 9);
  lm::host::Undo& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  TypeAttributes record = DefaultTypeAttributes();
  ReadTypeAttributes(record, false);
  record.bold = 1;
  record.charChanged = kCharBold;
  ApplyTypeAttributes(record, false, nullptr);
  EndEdit();
  EXPECT_EQ(undo.UndoStepCount(), steps + 1);
  const std::vector<uint8_t> bold = RunBytes(At(kFirst));
  ASSERT_NE(bold, plain);
  const std::vector<lm::TextStyle> styles = CharStyles(At(kFirst));
  for (size_t i = 0; i < styles.size(); ++i) EXPECT_EQ((styles[i].face & lm::kFaceBold) != 0, i >= 5 && i < 9) << i;
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(RunBytes(At(kFirst)), plain);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(RunBytes(At(kFirst)), bold);
}

// Fine kerning adds its step to each selected character's own kerning, as
// one undo record.
TEST_F(ApplyAttributes, FineKerningAddsToEachSelectedCharacter) {
  json text = TextObject(72, "Kern me", {{0, false}, {2, true}});
  text["content"]["styles"][1]["kerning"] = 1.0;
  Open(DocumentOf({text}));
  Edit(kFirst, 1, 4);
  EndEdit();
  const std::vector<uint8_t> before = RunBytes(At(kFirst));
  Edit(kFirst, 1, 4);
  lm::host::Undo& undo = host_.host().undo();
  undo.BeginGroup();
  FineKerningCommand(kCmdLoosen);
  undo.EndGroup(0);
  int32_t start = -1, end = -1;
  procs().GetTextSelectionRange(&globals().hostContext->activeText, &start, &end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 4);
  EndEdit();
  const std::vector<lm::TextStyle> styles = CharStyles(At(kFirst));
  const double expected[] = {0, 0.25, 1.25, 1.25, 1.0, 1.0, 1.0};
  ASSERT_EQ(styles.size(), 7u);
  for (size_t i = 0; i < styles.size(); ++i) EXPECT_EQ(styles[i].kerning, lm::DoubleToFixed(expected[i])) << i;
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(RunBytes(At(kFirst)), before);
}

class PluginOwner : public ApplyAttributes {
 protected:
  PluginOwner() {
    host_.Start({"typeprobe"});
    probe_ = host_.tools().Find(typeprobe::kCode);
  }
  int16_t probe_ = -1;
};

TEST_F(PluginOwner, ReceivesTheStagedStyleAndTheJustification) {
  Open(DocumentOf(json::array({Rectangle(300)})));
  typeprobe::MakeObject made{{lm::IntToFixed(72), lm::IntToFixed(72), lm::IntToFixed(120), lm::IntToFixed(300)}, -1};
  host_.Send(probe_, typeprobe::kMakeObject, &made);
  ASSERT_NE(made.object, -1);
  host_.host().documents().ClearSelection();
  ASSERT_EQ(host_.host().documents().Select(made.object), 0);
  TypeAttributes record = DefaultTypeAttributes();
  ReadTypeAttributes(record, false);
  EXPECT_EQ(record.size, double(typeprobe::kProbeSize));
  EXPECT_EQ(record.bold, 1);
  record.italic = 1;
  record.justification = 3;
  record.charChanged = kCharItalic;
  record.paraChangedA = kParaAJustify;
  ApplyTypeAttributes(record, false, nullptr);
  std::vector<typeprobe::Applied> log;
  host_.Send(probe_, typeprobe::kTakeLog, &log);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, lm::kApplyPendingStyle);
  EXPECT_EQ(log[0].mask, uint32_t(lm::kSelectFace | lm::kSelectOr | lm::kSelectAnd));
  EXPECT_EQ(log[0].style.face, lm::kFaceItalic);
  EXPECT_EQ(log[1].kind, lm::kApplyJustification);
  EXPECT_EQ(log[1].justification, 3);
}

}  // namespace
