// What follows a change of characters' look (the caret off a trailing byte,
// style tables changed in place, the view brought to an offset), a run's
// measure with tracking as the layout takes it, frames that follow their
// text, and the drawing state's text settings saved around a measurement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "host/ui_play.h"
#include "host_testing/linked_frames.h"
#include "host_testing/module_host.h"
#include "host_testing/text_documents.h"
#include "platform/gdi.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_tool_messages.h"

namespace {

using lm::FixedToDouble;
using lm::TextRecord;

constexpr lm::Fixed TextFollowUpF(double v) { return lm::Fixed(v * 65536); }

class TextFollowUpTest : public ::testing::Test {
 protected:
  TextFollowUpTest() {
    modules.Start({"shellprobe"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  TextRecord** edited() { return &host().globals().hostContext->activeText; }

  // A text object in edit, its whole text given `mask` of `style`.
  lm::ObjectRef EditedText(const std::string& chars, lm::FixedRect frame, uint32_t mask = 0,
                           const lm::TextStyle& style = {}) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
    procs().SetObjectBounds(&frame, object);
    EXPECT_EQ(procs().SetEditObject(object), 0);
    procs().InsertText(chars.data(), int32_t(chars.size()), edited());
    if (mask != 0) {
      procs().SetTextSelection(0, int32_t(chars.size()), edited());
      procs().SetTextStyle(mask, &style, 0, edited());
    }
    EXPECT_EQ(procs().RecalcText(edited()), 0);
    return object;
  }
  const lm::TextLineEntry& Line(int32_t i) {
    return static_cast<const lm::TextLineEntry*>((*edited())->lineHeights)[i];
  }

  lm::testing::ModuleHost modules;
};

TEST_F(TextFollowUpTest, ARunsMeasureIsTheLayoutsAdvanceSumWithTracking) {
  const std::string chars = "Hello world";
  struct Case {
    double tracking;
  };
  for (const Case c : {Case{0}, Case{1}, Case{-0.5}}) {
    lm::TextStyle style{};
    style.kerning = TextFollowUpF(c.tracking);
    EditedText(chars, {TextFollowUpF(10), TextFollowUpF(10), TextFollowUpF(200), TextFollowUpF(400)},
               lm::kSelectKerning, style);
    const lm::TextStyle laid = (*edited())->styles[0];
    ASSERT_EQ(laid.kerning, TextFollowUpF(c.tracking));
    const lm::TextRunStyle run{laid.font, int16_t(laid.face), lm::Fixed(laid.size) << 16, laid.kerning};
    const double measured = FixedToDouble(procs().MeasureTextRun(chars.data(), int32_t(chars.size()), &run));
    EXPECT_NEAR(measured, FixedToDouble(Line(0).width), 2e-3) << c.tracking;
    const lm::TextRunStyle plain{laid.font, int16_t(laid.face), lm::Fixed(laid.size) << 16};
    const double untracked = FixedToDouble(procs().MeasureTextRun(chars.data(), int32_t(chars.size()), &plain));
    EXPECT_NEAR(measured - untracked, c.tracking * double(chars.size()), 2e-3) << c.tracking;
    procs().EndTextEdit();
  }
  // Tracking so negative that advances would fall below zero gives none.
  const lm::TextRunStyle squeezed{1, 0, 12 << 16, TextFollowUpF(-50)};
  EXPECT_EQ(procs().MeasureTextRun("abc", 3, &squeezed), 0);
}

TEST_F(TextFollowUpTest, AFrameThatFollowsItsTextIsNotWrapped) {
  const std::string chars = "alpha beta gamma delta epsilon";
  for (const int32_t follows : {0, 1}) {
    const lm::ObjectRef object = procs().NewObject();
    ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
    lm::FixedRect frame{TextFollowUpF(10), TextFollowUpF(10), TextFollowUpF(200), TextFollowUpF(40)};
    procs().SetObjectBounds(&frame, object);
    ASSERT_EQ(procs().SetObjectField(object, follows, lm::kFieldTextFollows), 0);
    ASSERT_EQ(procs().SetEditObject(object), 0);
    procs().InsertText(chars.data(), int32_t(chars.size()), edited());
    ASSERT_EQ(procs().RecalcText(edited()), 0);
    EXPECT_EQ((*edited())->autoWidth, follows);
    if (follows != 0) {
      EXPECT_EQ((*edited())->lineCount, 1);
    } else {
      EXPECT_GT((*edited())->lineCount, 3) << "framed text wraps in its 30 pt frame";
    }
    procs().EndTextEdit();
    // The drawing's layout of the stored object agrees.
    const lm::host::TextLayout layout = host().text().LayOutObject(*host().documents().FindObject(object));
    EXPECT_EQ(layout.lines.size() == 1, follows != 0);
  }
}

TEST_F(TextFollowUpTest, TheCaretLeavesTheTrailingByteOfADoubleByteCharacter) {
  lm::TextStyle japanese{};
  japanese.font = lm::host::kFontIpaGothic;
  EditedText(
      "a\x82\xa0"
      "b",
      {TextFollowUpF(10), TextFollowUpF(10), TextFollowUpF(200), TextFollowUpF(200)}, lm::kSelectFont, japanese);
  TextRecord* record = *edited();
  struct Case {
    int32_t start, end, wantStart, wantEnd;
  };
  for (const Case c : {Case{2, 2, 1, 1}, Case{0, 2, 0, 3}, Case{2, 4, 1, 4}, Case{1, 3, 1, 3}, Case{3, 3, 3, 3}}) {
    record->selStart = c.start;
    record->selEnd = c.end;
    procs().UpdateDoubleByteCaret(edited());
    EXPECT_EQ(record->selStart, c.wantStart) << c.start << "-" << c.end;
    EXPECT_EQ(record->selEnd, c.wantEnd) << c.start << "-" << c.end;
  }
  procs().EndTextEdit();

  // In a single-byte font the same bytes are two characters.
  EditedText(
      "a\x82\xa0"
      "b",
      {TextFollowUpF(10), TextFollowUpF(10), TextFollowUpF(200), TextFollowUpF(200)});
  (*edited())->selStart = (*edited())->selEnd = 2;
  procs().UpdateDoubleByteCaret(edited());
  EXPECT_EQ((*edited())->selStart, 2);
  procs().EndTextEdit();
}

TEST_F(TextFollowUpTest, StylesChangedInPlaceAreLaidOutAgainOnRefresh) {
  const lm::ObjectRef object =
      EditedText("alpha beta gamma", {TextFollowUpF(10), TextFollowUpF(10), TextFollowUpF(200), TextFollowUpF(300)});
  TextRecord* record = *edited();
  const lm::Fixed before = Line(0).height;
  record->styles[0].size = 36;  // a module's change, in the record's own table
  record->charStyleState = -1;
  procs().RefreshCharacterStyles(edited());
  EXPECT_EQ(record->charStyleState, 0);
  EXPECT_GT(Line(0).height, before * 2);
  procs().EndTextEdit();
  EXPECT_EQ(lm::host::text::StyleAt(host().documents().FindObject(object)->extras().text, 0).size, 36);
}

TEST_F(TextFollowUpTest, ScrollingToAnOffsetAnswersWhetherTheFrameShowsIt) {
  const std::string chars = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";
  const lm::ObjectRef object =
      EditedText(chars, {TextFollowUpF(10), TextFollowUpF(10), TextFollowUpF(40), TextFollowUpF(110)});
  procs().EndTextEdit();
  // A capacity of 30 points keeps two lines; the rest is overflow.
  lm::testing::GiveLinkOnlyShape(host(), object, 0, 0, 30);
  ASSERT_EQ(procs().SetEditObject(object), 0);
  TextRecord* record = *edited();
  ASSERT_EQ(record->lineCount, 2);
  const int32_t shown = record->lineStarts[2];
  ASSERT_LT(shown, record->length);
  struct Case {
    int32_t offset, result;
  };
  for (const Case c : {Case{0, 0}, Case{shown, 0}, Case{shown + 1, -1}, Case{record->length, -1}, Case{-1, -1},
                       Case{record->length + 1, -1}}) {
    EXPECT_EQ(procs().ScrollToTextOffset(edited(), c.offset), c.result) << c.offset;
  }
  EXPECT_EQ(procs().ScrollToTextOffset(nullptr, 0), -1);
  procs().EndTextEdit();
}

TEST_F(TextFollowUpTest, TheDrawingFontIsPutBackOnRestore) {
  lm::DrawState& state = *host().globals().hostContext->drawState;
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  state.drawTarget = dc;
  state.font = lm::host::kFontDejaVuSans;
  state.fontSize = TextFollowUpF(10);
  state.textStyle = 0;
  const platform::HGDIOBJ contextFont = platform::GetCurrentObject(dc, platform::OBJ_FONT);

  alignas(8) std::byte outer[lm::kTextDrawStateSize + 1];
  std::byte* area = outer + 1;  // the caller's area may lie at any address
  int32_t saved = 0;
  ASSERT_EQ(procs().SaveTextDrawState(area, &saved, nullptr), 0);
  const lm::Fixed size = TextFollowUpF(100);
  ASSERT_EQ(procs().SetDrawingFont(&size, lm::host::kFontDejaVuSerif, lm::kFaceBold), 0);
  EXPECT_EQ(state.font, lm::host::kFontDejaVuSerif);
  EXPECT_EQ(state.fontSize, size);
  EXPECT_NEAR(state.metrics[0], host().fonts().Ascent(lm::host::kFontDejaVuSerif, lm::kFaceBold, 100), 0.5);
  platform::TEXTMETRICA tm{};
  ASSERT_TRUE(platform::GetTextMetricsA(dc, &tm));
  EXPECT_NEAR(tm.tmAscent + tm.tmDescent, 100, 25) << "the device context measures at the size asked for";

  // A nested save and restore; restores out of order are refused.
  std::byte inner[lm::kTextDrawStateSize];
  int32_t innerSaved = 0;
  ASSERT_EQ(procs().SaveTextDrawState(inner, &innerSaved, nullptr), 0);
  const lm::Fixed small = TextFollowUpF(8);
  ASSERT_EQ(procs().SetDrawingFont(&small, lm::host::kFontDejaVuSans, 0), 0);
  EXPECT_EQ(procs().RestoreTextDrawState(area, saved, nullptr), -1) << "the inner save is still open";
  ASSERT_EQ(procs().RestoreTextDrawState(inner, innerSaved, nullptr), 0);
  EXPECT_EQ(state.fontSize, size);
  EXPECT_EQ(state.font, lm::host::kFontDejaVuSerif);

  EXPECT_EQ(procs().RestoreTextDrawState(area, saved + 1, nullptr), -1) << "another save's word";
  ASSERT_EQ(procs().RestoreTextDrawState(area, saved, nullptr), 0);
  EXPECT_EQ(state.font, lm::host::kFontDejaVuSans);
  EXPECT_EQ(state.fontSize, TextFollowUpF(10));
  EXPECT_EQ(state.textStyle, 0);
  EXPECT_EQ(platform::GetCurrentObject(dc, platform::OBJ_FONT), contextFont);
  EXPECT_EQ(procs().RestoreTextDrawState(area, saved, nullptr), -1) << "restored once";

  const lm::Fixed none = 0;
  EXPECT_EQ(procs().SetDrawingFont(&none, lm::host::kFontDejaVuSans, 0), -1);
  EXPECT_EQ(procs().SetDrawingFont(&size, 999, 0), -1);
  state.drawTarget = nullptr;
  platform::DeleteDC(dc);
}

// An object the host is told changed: its bounds follow its frame, the text
// in edit is laid out again beside where the object now repels, and the
// document counts as edited; told of the selection, the same for each
// selected object.
TEST_F(TextFollowUpTest, AnObjectToldChangedHasTheTextInEditLaidOutAroundIt) {
  std::string chars;
  for (int i = 0; i < 40; ++i) chars += "word ";
  nlohmann::json text = lm::testing::PlainTextObject(chars);
  text["frame"] = text["bounds"] = {10.0, 10.0, 400.0, 210.0};
  // Below the text, out of its way.
  const nlohmann::json oval = {
      {"kind", 6}, {"frame", {500.0, 100.0, 560.0, 300.0}}, {"bounds", {500.0, 100.0, 560.0, 300.0}}, {"fill", 0}};
  const nlohmann::json document =
      lm::testing::DocumentOfPages(std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json", {{text, oval}});
  for (const bool selection : {false, true}) {
    SCOPED_TRACE(selection ? "the selection" : "the object");
    ASSERT_NE(lm::host::LoadDocumentText(host(), document.dump()), lm::kNoObject);
    const lm::ObjectRef story = lm::host::ObjectAtPath(host(), "/pages/0/layers/0/objects/0");
    const lm::ObjectRef oval = lm::host::ObjectAtPath(host(), "/pages/0/layers/0/objects/1");
    ASSERT_EQ(procs().SetEditObject(story), 0);
    ASSERT_EQ(procs().RecalcText(edited()), 0);
    const int16_t plain = (*edited())->lineCount;
    lm::AttachmentRef related = lm::kNoObject;
    ASSERT_EQ(procs().MakeRepelObject(oval, &related), 0);
    ASSERT_EQ((*edited())->lineCount, plain);
    // Moved over the text's right half by a change of its frame alone.
    lm::host::DrawingObject* moved = host().documents().FindObject(oval);
    moved->header.frame = {TextFollowUpF(10), TextFollowUpF(110), TextFollowUpF(200), TextFollowUpF(300)};
    lm::host::Document* current = host().documents().current();
    current->changed = false;
    host().documents().invalidatedRects().clear();
    if (selection) {
      ASSERT_EQ(host().documents().SelectOnly(oval), 0);
      procs().NotifyObjectsChanged(1, 6);
    } else {
      procs().NotifyObjectChanged(oval, 6);
    }
    EXPECT_EQ(moved->header.bounds.top, TextFollowUpF(10));
    EXPECT_GT((*edited())->lineCount, plain) << "the lines beside the oval are shorter";
    EXPECT_TRUE(current->changed);
    EXPECT_FALSE(host().documents().invalidatedRects().empty());
    host().text().EndEdit();
  }
}

}  // namespace
