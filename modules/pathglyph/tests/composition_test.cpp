// The input method's composition in a curve text edited in place, through
// the edit hook's events as the host sends them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "composition.h"
#include "curve_text_draw.h"
#include "edit_hook.h"
#include "edit_session.h"
#include "host/draw_recording.h"
#include "pathglyph_fixture.h"
#include "sdk/input_method.h"

namespace lm::pathglyph::testing {
namespace {

class CompositionTest : public PathglyphTest {
 protected:
  CompositionTest() {
    host::LoadDocumentFile(host_.host(), kData + "bound.json");
    text_ = Object(0);
  }
  ~CompositionTest() override {
    if (EditSession() != nullptr) EndEditSession(true, false);
  }
  void StartAt(int32_t index) {
    ASSERT_TRUE(StartEditing(text_, F(201.5), F(243.0)));
    PlaceCaret(index, false);
  }
  int32_t Start() {
    CompositionStart start{-1};
    EXPECT_EQ(EditHook(TM_HOOK_COMPOSITION_START, &start), 1);
    return start.offset;
  }
  int32_t Update(const std::string& text, int32_t base, int32_t cursor, std::vector<CompositionClause> clauses) {
    CompositionRecord record{clauses.data(), int32_t(clauses.size()), text.data(), int32_t(text.size()), base, cursor};
    return EditHook(TM_HOOK_COMPOSITION_UPDATE, &record);
  }
  std::string Working() {
    std::string text;
    for (int32_t i = 0; i < RealCharCount(); ++i) {
      const CurveTextChar& c = CharTable(WorkingRecord())[i];
      text.append(reinterpret_cast<const char*>(c.txt), size_t(c.count));
    }
    return text;
  }
  const CurveTextChar& Char(int32_t i) { return CharTable(WorkingRecord())[i]; }

  ObjectRef text_ = -1;
};

TEST_F(CompositionTest, ComposedTextReplacesTheLastCompositionAndTheEndLeavesItPlain) {
  StartAt(6);
  EXPECT_EQ(Start(), 6);
  EXPECT_EQ(EditSession()->composing, 1);
  // Being typed and chosen: each clause marks its characters; a character
  // marked 0x02 keeps its single byte (it is not read as a swapped entry).
  ASSERT_EQ(Update("ab", 6, 1, {{0, 1, kClauseInput}, {1, 1, -kClauseTargetConverted}}), 1);
  EXPECT_EQ(Working(), "Lumaroab sample drawing ");
  EXPECT_EQ(Char(6).count, 1);
  EXPECT_EQ(Char(6).drawCode, 0x02);
  EXPECT_EQ(Char(7).drawCode, 0x04);
  EXPECT_EQ(EditSession()->anchor, 7);
  // The next update stands in place of the last one.
  ASSERT_EQ(Update("xyz", 6, 3, {{0, 3, kClauseConverted}}), 1);
  EXPECT_EQ(Working(), "Lumaroxyz sample drawing ");
  EXPECT_EQ(Char(8).drawCode, 0x08);
  EXPECT_EQ(EditSession()->anchor, 9);
  CompositionSpan end{6, 3};
  ASSERT_EQ(EditHook(TM_HOOK_COMPOSITION_END, &end), 1);
  EXPECT_EQ(EditSession()->composing, 0);
  EXPECT_EQ(EditSession()->anchor, 9);
  for (int32_t i = 0; i < RealCharCount(); ++i) EXPECT_EQ(Char(i).drawCode, 0) << i;
  // Without a composition, updates and ends are not the hook's.
  EXPECT_EQ(Update("q", 0, 1, {}), 0);
  EXPECT_EQ(EditHook(TM_HOOK_COMPOSITION_END, &end), 0);
}

TEST_F(CompositionTest, DoubleByteCharactersCountTwoBytes) {
  StartAt(0);
  EXPECT_EQ(Start(), 0);
  // Two double-byte characters and a lead byte the text ends on, alone.
  const std::string composed = "\x82\xA0\x82\xA2\x82";
  ASSERT_EQ(Update(composed, 0, 4, {}), 1);
  EXPECT_EQ(Char(0).count, 2);
  EXPECT_EQ(Char(1).count, 2);
  EXPECT_EQ(Char(2).count, 1);
  EXPECT_EQ(Working().substr(0, 5), composed);
  EXPECT_EQ(EditSession()->anchor, 2) << "the cursor after 4 bytes stands after two characters";
  CompositionSpan end{0, 4};
  ASSERT_EQ(EditHook(TM_HOOK_COMPOSITION_END, &end), 1);
  EXPECT_EQ(EditSession()->anchor, 2);
  // Bytes and characters both ways, past the double-byte ones.
  EXPECT_EQ(ByteOffsetOfChar(3), 5);
  EXPECT_EQ(CharIndexOfByte(5), 3);
  EXPECT_EQ(CharIndexOfByte(4), 2);
  // Given back to be composed again (the ends either way round): those characters are selected.
  CompositionSpan again{6, 2};
  ASSERT_EQ(EditHook(TM_HOOK_RECONVERT, &again), 1);
  EXPECT_EQ(std::min(EditSession()->anchor, EditSession()->selEnd), 1);
  EXPECT_EQ(std::max(EditSession()->anchor, EditSession()->selEnd), 4);
}

TEST_F(CompositionTest, TheWindowGoesToTheCaretAndPointsOnTheTextAreTheEditedObject) {
  StartAt(3);
  CompositionWindowQuery window{};
  ASSERT_EQ(EditHook(TM_HOOK_COMPOSITION_WINDOW, &window), 1);
  EXPECT_EQ(window.placed, 1);
  // Within the box around the caret's bar.
  const FixedPoint* caret = EditSession()->caret;
  Fixed top = caret[0].v, bottom = caret[0].v, left = caret[0].h, right = caret[0].h;
  for (int i = 1; i < 4; ++i) {
    top = std::min(top, caret[i].v), bottom = std::max(bottom, caret[i].v);
    left = std::min(left, caret[i].h), right = std::max(right, caret[i].h);
  }
  EXPECT_GT((bottom - top) + (right - left), F(4));
  EXPECT_TRUE(window.v >= top && window.v <= bottom && window.h >= left && window.h <= right);
  // On a character: the edited text; far off: nothing.
  const CurveTextChar& c = Char(3);
  const FixedPoint on{WorkingRecord()->refOrigin.v + c.center.v, WorkingRecord()->refOrigin.h + c.center.h};
  EditedObjectHitQuery hit{0, 0, -1, on};
  ASSERT_EQ(EditHook(TM_HOOK_HIT_EDITED, &hit), 1);
  EXPECT_EQ(hit.hit, 1);
  EXPECT_EQ(hit.object, text_);
  EditedObjectHitQuery away{0, 0, -1, {F(5000), F(5000)}};
  EXPECT_EQ(EditHook(TM_HOOK_HIT_EDITED, &away), 0);
  EXPECT_EQ(away.hit, 0);
}

// While composing, each composed character is drawn with the mark of its
// clause under it: dots while typed, a thick bar for the clause chosen, a
// thin one once converted; the end of the composition leaves none.
TEST_F(CompositionTest, ComposedCharactersAreDrawnWithTheMarkOfTheirClause) {
  StartAt(6);
  Start();
  struct Bar {
    double thickness, length;
  };
  const auto bars = [&] {
    host::RecordingPort port;
    DrawCurveTextChars(WorkingRecord(), text_, 0, 0, false, kDrawNoSpellMark);
    std::vector<Bar> found;
    for (const host::DrawCall& call : port.Of("DrawRect")) {
      if (call.points.size() != 2) continue;
      found.push_back({std::abs(call.points[1].v - call.points[0].v), std::abs(call.points[1].h - call.points[0].h)});
    }
    return found;
  };
  ASSERT_EQ(Update("ab", 6, 1, {{0, 1, kClauseInput}, {1, 1, -kClauseTargetConverted}}), 1);
  const double typed = FixedToDouble(Char(6).charLen), chosen = FixedToDouble(Char(7).charLen);
  ASSERT_GT(typed, 2.0);
  std::vector<Bar> drawn = bars();
  const size_t dots = size_t(std::ceil(typed / 2.0));
  ASSERT_EQ(drawn.size(), dots + 1);
  double dotted = 0;
  for (size_t i = 0; i < dots; ++i) {
    EXPECT_NEAR(drawn[i].thickness, 1.0, 1e-3);
    EXPECT_LE(drawn[i].length, 1.0 + 1e-3);
    dotted += drawn[i].length;
  }
  EXPECT_NEAR(dotted, typed / 2.0, 1.0) << "half of the character's width, in dots";
  EXPECT_NEAR(drawn[dots].thickness, 2.0, 1e-3);
  EXPECT_NEAR(drawn[dots].length, chosen, 1e-3);
  ASSERT_EQ(Update("xyz", 6, 3, {{0, 3, kClauseConverted}}), 1);
  drawn = bars();
  ASSERT_EQ(drawn.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(drawn[i].thickness, 1.0, 1e-3);
    EXPECT_NEAR(drawn[i].length, FixedToDouble(Char(int32_t(6 + i)).charLen), 1e-3);
  }
  CompositionSpan end{6, 3};
  ASSERT_EQ(EditHook(TM_HOOK_COMPOSITION_END, &end), 1);
  EXPECT_TRUE(bars().empty());
}

// The input method's questions: the font of the typing style (the style of
// the character before the caret) and whether the edit composes in place.
TEST_F(CompositionTest, TheInputMethodHearsTheTypingFontAndThatTheEditComposesInPlace) {
  StartAt(3);
  InputMethodQuery inPlace{};
  ASSERT_EQ(EditHook(TM_HOOK_INPUT_IN_PLACE, &inPlace), 1);
  EXPECT_EQ(inPlace.inPlace, 1);
  EXPECT_EQ(EditHook(TM_HOOK_INPUT_ATTACH, nullptr), 1);
  EXPECT_EQ(EditHook(TM_HOOK_INPUT_DETACH, nullptr), 1);
  InputFontQuery font{-1, 0};
  ASSERT_EQ(EditHook(TM_HOOK_INPUT_FONT, &font), 1);
  EXPECT_EQ(font.answered, 1);
  EXPECT_EQ(font.doubleByte, 0);
  // A double-byte font in a style of its own for the character before the caret.
  CurveTextRecord*& working = WorkingRecord();
  CurveTextStyleElement element = *CurveTextStyleAt(working, Char(2).styleIndex);
  element.style.font = 15;  // a double-byte font of the host's
  const int32_t style = InternCurveTextStyle(&working, element);
  ASSERT_GE(style, 0);
  CharTable(working)[2].styleIndex = int16_t(style);
  font = {-1, 0};
  ASSERT_EQ(EditHook(TM_HOOK_INPUT_FONT, &font), 1);
  EXPECT_EQ(font.doubleByte, 1);
  PlaceCaret(5, false);
  ASSERT_EQ(EditHook(TM_HOOK_INPUT_FONT, &font), 1);
  EXPECT_EQ(font.doubleByte, 0) << "the style before the caret, not an earlier one";
  EndEditSession(true, false);
  EXPECT_EQ(EditHook(TM_HOOK_INPUT_FONT, &font), 0) << "no edit, no answers";
}

TEST_F(CompositionTest, AnEditEndingWhileComposingKeepsTheTextUnmarked) {
  StartAt(6);
  Start();
  ASSERT_EQ(Update("ab", 6, 2, {{0, 2, kClauseInput}}), 1);
  EndEditSession(false, false);
  const auto* record = static_cast<const CurveTextRecord*>(procs().GetObjectRecord(text_));
  ASSERT_NE(record, nullptr);
  std::string text;
  for (int32_t i = 0; i < record->numOfCharacters; ++i) {
    const CurveTextChar& c = CharTable(const_cast<CurveTextRecord*>(record))[i];
    text.append(reinterpret_cast<const char*>(c.txt), size_t(c.count));
    EXPECT_EQ(c.drawCode, 0) << i;
  }
  EXPECT_EQ(text, "Lumaroab sample drawing ");
}

}  // namespace
}  // namespace lm::pathglyph::testing
