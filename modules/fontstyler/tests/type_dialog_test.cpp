// The Type dialog as a user works it: the pages' items write the working
// record (the stored default record) with their changed bits and keep their
// neighbours in step; the strip follows the page; closing keeps or leaves
// the dialog's place; the menu help.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "fontstyler_fixture.h"
#include "fontstyler_ids.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "host/ui_status.h"
#include "paragraph_icon.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/dialog_item_help.h"
#include "type_attributes.h"
#include "type_dialog_items.h"

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;

constexpr const char* kText = "/pages/0/layers/0/objects/0";

class TypeDialog : public testing::Test {
 protected:
  void SetUp() override {
    host_.Start({"fontstyler"});
    tool_ = host_.tools().Find(kTypeOwner);
    ASSERT_GE(tool_, 0);
    lm::host::LoadDocumentText(host_.host(),
                               DocumentOf(json::array({TextObject(72, "Hello there", {{0, false}})})).dump());
    Select();
    Command(kCmdTypeDialog);
    frame_ = procs().FindPalette(kTypeOwner, kTypeDialogState);
    ASSERT_NE(frame_, nullptr);
  }
  lm::HostProcs& procs() { return host_.host().procs(); }
  lm::host::Ui& ui() { return host_.host().ui(); }
  void Select() {
    host_.host().text().EndEdit();
    host_.host().documents().ClearSelection();
    ASSERT_EQ(host_.host().documents().Select(lm::host::ObjectAtPath(host_.host(), kText)), 0);
  }
  int32_t Send(uint32_t code, void* data) { return host_.Send(tool_, code, data); }
  void Command(int32_t number) {
    lm::MenuNode* item = nullptr;
    for (const lm::host::HostMenu& menu : ui().hostMenus())
      for (lm::MenuNode* node : menu.items)
        if (node->owner == kTypeOwner && node->number == number) item = node;
    lm::MenuCommandRecord record{item, number};
    Send(lm::TM_MENU_COMMAND, &record);
  }
  void Tab(int32_t tab) { Set(kItemDialogTabs, tab); }
  void Set(int32_t item, double value) {
    ui().script().SetValue(item, value);
    ui().AnswerInPalette(frame_);
  }
  void Type(int32_t item, const std::string& text) {
    ui().script().TypeText(item, text);
    ui().AnswerInPalette(frame_);
  }
  // The item as the pane that holds it has it.
  const lm::DialogItem* Item(int32_t id) {
    for (lm::DialogWindow* pane : frame_->children)
      if (lm::DialogItem* item = pane->Item(id)) return item;
    return frame_->Item(id);
  }
  double Shown(int32_t id) { return Item(id)->value; }
  bool Enabled(int32_t id) { return Item(id)->enabled; }
  TypeAttributes Working() {
    const lm::PrefBlock block = procs().FindPrefBlock(kTypeOwner, kPrefDefaults, sizeof(TypeAttributes));
    EXPECT_NE(block, 0);
    const auto* data = static_cast<const uint8_t*>(procs().GetPrefBlockData(block));
    const std::optional<TypeAttributes> record = DecodeTypeAttributes({data, size_t(procs().GetPrefBlockSize(block))});
    EXPECT_TRUE(record.has_value());
    return record.value_or(TypeAttributes{});
  }
  std::array<uint8_t, 6> DialogState() {
    const lm::PrefBlock block = procs().FindPrefBlock(kTypeOwner, kPrefDialogState, 6);
    std::array<uint8_t, 6> bytes{};
    if (block != 0) std::memcpy(bytes.data(), procs().GetPrefBlockData(block), bytes.size());
    return bytes;
  }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
  lm::DialogWindow* frame_ = nullptr;
};

TEST_F(TypeDialog, FacesPlainAndMixedBoxes) {
  Set(203, 1);  // bold
  Set(207, 1);  // shadow
  EXPECT_EQ(Shown(202), 0) << "a face turns Plain off";
  TypeAttributes r = Working();
  EXPECT_EQ(r.bold, 1);
  EXPECT_NE(r.charChanged & kCharBold, 0u);
  Set(210, 2);  // superscript
  Set(209, 2);  // upper case
  Set(202, 1);
  r = Working();
  for (int32_t face = 203; face <= 208; ++face) EXPECT_EQ(Shown(face), 0) << face;
  EXPECT_EQ(r.bold + r.italic + r.underline + r.outline + r.shadow + r.strikeThrough, 0);
  EXPECT_EQ(r.textCase, 1);
  EXPECT_EQ(r.baselineShift, 0);
  EXPECT_EQ(r.charChanged & (kCharFaces | kCharCase | kCharShift), kCharFaces | kCharCase | kCharShift);
  // A box set to mixed applies nothing.
  Set(204, 2);
  EXPECT_EQ(Working().charChanged & kCharItalic, 0u);
}

// A horizontal scale beyond what the field holds shows as its largest and
// stays as it is until the field is edited.
TEST_F(TypeDialog, AScaleBeyondTheFieldShowsItsLargestAndIsKeptUntilEdited) {
  json text = TextObject(72, "Wide", {{0, false}});
  text["content"]["styles"][0]["scale"] = {500, 1, 1, 1};  // 50000 % across, 100 % down
  lm::host::LoadDocumentText(host_.host(), DocumentOf(json::array({text})).dump());
  Select();
  Command(kCmdTypeDialog);
  frame_ = procs().FindPalette(kTypeOwner, kTypeDialogState);
  ASSERT_NE(frame_, nullptr);
  Tab(1);
  EXPECT_EQ(Shown(214), 32767);
  EXPECT_EQ(Shown(215), 100);
  Set(215, 150);
  EXPECT_EQ(Working().scaleX, 50000) << "another field's edit keeps it";
  EXPECT_EQ(Working().charChanged & kCharScaleX, 0u);
  Set(214, 200);
  EXPECT_EQ(Working().scaleX, 200);
  EXPECT_NE(Working().charChanged & kCharScaleX, 0u);
}

TEST_F(TypeDialog, BaselineAndKerningPopupsGiveTheirFieldsAStart) {
  struct Case {
    double size;
    double baseline;  // 2 superscript, 3 subscript
    double shift;
  };
  for (const Case& c : {Case{12, 2, -4.0}, Case{900, 2, -4.0}, Case{900, 3, 4.0}, Case{30, 3, 10.0}}) {
    Set(210, 1);
    Type(201, std::to_string(int(c.size)));
    Set(210, c.baseline);
    EXPECT_DOUBLE_EQ(Working().baselineShift, c.shift) << c.size << " " << c.baseline;
    EXPECT_DOUBLE_EQ(Shown(211), std::abs(c.shift));
    EXPECT_TRUE(Enabled(211));
  }
  Set(210, 1);
  EXPECT_EQ(Working().baselineShift, 0);
  EXPECT_FALSE(Enabled(211));
  // Tighten from no kerning: half a point, the field held to half the size.
  Type(201, "12");
  Set(212, 2);
  EXPECT_DOUBLE_EQ(Working().kerning, -0.5);
  EXPECT_DOUBLE_EQ(Item(213)->maximum, 6.0);
  Set(213, 3);
  EXPECT_DOUBLE_EQ(Working().kerning, -3.0);
  Set(212, 3);
  EXPECT_DOUBLE_EQ(Working().kerning, 3.0);
  EXPECT_DOUBLE_EQ(Item(213)->maximum, 10000.0);
}

TEST_F(TypeDialog, JustificationPicksTheLineWidthField) {
  Tab(2);
  Set(303, 1);
  EXPECT_EQ(Working().justification, 4);
  EXPECT_FALSE(Enabled(304));
  EXPECT_TRUE(Enabled(305));
  Set(300, 1);
  EXPECT_EQ(Working().justification, 1);
  EXPECT_EQ(Shown(303), 0);
  EXPECT_TRUE(Enabled(304));
  EXPECT_FALSE(Enabled(305));
}

TEST_F(TypeDialog, PointsLeadingStartsFromTheCaretsLine) {
  ASSERT_EQ(host_.host().text().UserEdit(lm::host::ObjectAtPath(host_.host(), kText), 2, 2), "");
  procs().BroadcastMessage(lm::TM_NOTIFY_SELECTION_CHANGED, nullptr);
  Tab(2);
  Set(306, 1);
  Set(306, 2);
  const double line = Working().leading;
  EXPECT_GT(line, 12.0) << "the line of 12-point text is higher than its size";
  EXPECT_EQ(Shown(307), line);
  EXPECT_EQ(Item(2075)->text, "pt");
  Set(306, 1);
  EXPECT_EQ(Working().leading, 100.0);
  EXPECT_EQ(Item(2075)->text, "%");
}

TEST_F(TypeDialog, DropCapLinesAndCharactersGoTogether) {
  Tab(3);
  struct Step {
    int32_t item;
    double value;
    int16_t lines, chars;
  };
  // From none: one line makes two lines of one character; one line again
  // from there takes the drop cap away; characters bring two lines.
  for (const Step& s :
       {Step{406, 1, 2, 1}, Step{406, 1, 0, 0}, Step{407, 3, 2, 3}, Step{406, 4, 4, 3}, Step{407, 0, 0, 0}}) {
    Set(s.item, s.value);
    const TypeAttributes r = Working();
    EXPECT_EQ(r.dropCapLines, s.lines) << s.item << "=" << s.value;
    EXPECT_EQ(r.dropCapChars, s.chars) << s.item << "=" << s.value;
    EXPECT_EQ(Shown(406), s.lines);
    EXPECT_EQ(Shown(407), s.chars);
  }
}

TEST_F(TypeDialog, SpacingsStayInOrderAndWidowsGetLines) {
  Tab(5);
  Set(601, 100);
  Set(600, 150);
  EXPECT_EQ(Working().letterSpaceDesired, 150) << "the minimum raises the desired value";
  Set(602, 120);
  EXPECT_EQ(Working().letterSpaceDesired, 120) << "the maximum lowers it";
  EXPECT_EQ(Item(601)->maximum, 120);
  Set(606, 0);
  EXPECT_FALSE(Enabled(607));
  Set(607, 0);
  Set(606, 1);
  EXPECT_EQ(Working().widowLines, 2);
  EXPECT_TRUE(Enabled(607));
  Set(606, 2);
  EXPECT_EQ(Working().paraChangedD & kParaDWidows, 0u);
}

TEST_F(TypeDialog, TheStripShowsItsStyleButtonsOnTheStylesPageOnly) {
  constexpr int32_t kFull[] = {kItemCharStyles, kItemParaStyles, kItemStyleFiles, kItemDeleteStyle, kItemCreateStyle};
  for (int32_t item : kFull) EXPECT_FALSE(Item(item)->visible) << item;
  Tab(6);
  for (int32_t item : kFull) EXPECT_TRUE(Item(item)->visible) << item;
  Tab(1);
  for (int32_t item : kFull) EXPECT_FALSE(Item(item)->visible) << item;
  EXPECT_TRUE(Item(kItemApply)->visible);
}

TEST_F(TypeDialog, ClosingRecordsItsPlaceUnlessThePalettesWereSaved) {
  EXPECT_EQ(DialogState()[0], 1);
  Send(lm::TM_SAVE_PALETTES, nullptr);
  const std::array<uint8_t, 6> saved = DialogState();
  EXPECT_EQ(saved[0], 0);
  procs().ClosePalette(frame_);
  EXPECT_EQ(DialogState(), saved);
}

TEST_F(TypeDialog, MenuHelpNamesTheCommandOrClearsTheField) {
  lm::MenuCommandRecord help{nullptr, kCmdTighten};
  Send(lm::TM_MENU_HELP, &help);
  EXPECT_EQ(ui().status().field(1), "Tighten fine kerning");
  ui().status().SetText(3, "stale");
  help.command = 7;
  Send(lm::TM_MENU_HELP, &help);
  EXPECT_EQ(ui().status().field(3), "");
}

TEST_F(TypeDialog, TheStylePopupsTipIsHandedWholeOrNotAtAll) {
  ui().script().AskHelp(kItemStylePopup);
  ui().AnswerInPalette(frame_);
  ASSERT_EQ(ui().shownHelp().size(), 1u);
  EXPECT_EQ(ui().shownHelp()[0].text, "Current Type Style");

  // No memory for the text: no block, and no length the host would read.
  lm::DialogWindow* strip = nullptr;
  for (lm::DialogWindow* pane : frame_->children)
    if (pane->Item(kItemStylePopup) != nullptr) strip = pane;
  ASSERT_NE(strip, nullptr);
  lm::host::Memory& memory = host_.host().memory();
  const uint64_t limit = memory.limit();
  memory.SetLimit(memory.liveBytes());
  lm::DialogItemHelpRecord record{};
  record.item = kItemStylePopup;
  EXPECT_EQ(strip->proc(strip, kItemStylePopup, lm::TM_DIALOG_ITEM_HELP, &record), 1);
  memory.SetLimit(limit);
  EXPECT_EQ(record.text, nullptr);
  EXPECT_EQ(record.size, 0);
  EXPECT_EQ(record.given, 0);
}

}  // namespace

TEST_F(TypeDialog, ThePagesDrawTheirGroupingLines) {
  // Column x = 3 is left of every item: a pixel there is the page's own. The
  // Character page's ticks run over rows 18-30 and 58-84, the Paragraph
  // page's over 20-58 and 95-184, the Indent page's beside its indent rows
  // (4-61) and drop cap rows (94-133), not the object wrap row; the Spacing
  // page brackets the letter (18-70) and word (88-140) fields at x = 50 and
  // marks the widow row at x = 2; the Hyphens and Styles pages draw none.
  // With double-byte text the Name row's line (row 31) has a gap at x 14-32.
  struct Probe {
    int32_t tab;
    int16_t page;
    int x, y;
    bool doubleByte, line;
  };
  constexpr Probe kProbes[] = {{1, kCharacterPage, 3, 20, false, true},  {1, kCharacterPage, 3, 45, false, false},
                               {1, kCharacterPage, 3, 70, false, true},  {1, kCharacterPage, 20, 31, false, true},
                               {1, kCharacterPage, 20, 31, true, false}, {1, kCharacterPage, 35, 31, true, true},
                               {2, kParagraphPage, 3, 30, false, true},  {2, kParagraphPage, 3, 75, false, false},
                               {2, kParagraphPage, 3, 150, false, true}, {3, kIndentPage, 3, 30, false, true},
                               {3, kIndentPage, 3, 78, false, false},    {3, kIndentPage, 3, 110, false, true},
                               {3, kIndentPage, 100, 61, false, true},   {4, kHyphensPage, 3, 30, false, false},
                               {5, kSpacingPage, 50, 40, false, true},   {5, kSpacingPage, 50, 80, false, false},
                               {5, kSpacingPage, 50, 120, false, true},  {5, kSpacingPage, 2, 165, false, true},
                               {5, kSpacingPage, 2, 185, false, false},  {6, kStylesPage, 3, 30, false, false}};
  const platform::COLORREF shadow = platform::GetSysColor(platform::COLOR_BTNSHADOW);
  for (const Probe& probe : kProbes) {
    Tab(probe.tab);
    host_.host().globals().doubleByteText = probe.doubleByte ? 1 : 0;
    lm::DialogWindow* page = nullptr;
    for (lm::DialogWindow* pane : frame_->children)
      if (pane->id == probe.page) page = pane;
    ASSERT_NE(page, nullptr) << probe.page;
    platform::InvalidateRect(page->window, nullptr, platform::TRUE);
    platform::UpdateWindow(page->window);
    platform::HDC dc = platform::GetDC(page->window);
    EXPECT_EQ(platform::GetPixel(dc, probe.x, probe.y) == shadow, probe.line)
        << probe.page << " at " << probe.x << "," << probe.y << (probe.doubleByte ? " double-byte" : "");
    platform::ReleaseDC(page->window, dc);
  }
  host_.host().globals().doubleByteText = 0;
}

TEST_F(TypeDialog, TheIndentHyphensAndSpacingTabsShowTheParagraphSign) {
  const lm::DialogItem* tabs = frame_->Item(kItemDialogTabs);
  ASSERT_NE(tabs, nullptr);
  ASSERT_NE(tabs->window, nullptr);
  int signSize = 0;
  for (int y = 0; y < kParagraphIconSize; ++y)
    for (int x = 0; x < kParagraphIconSize; ++x) signSize += InParagraphSign(x, y) ? 1 : 0;
  for (int32_t tab = 0; tab < int32_t(kPaneCount); ++tab) {
    const bool marked = tab >= 2 && tab <= 4;
    Tab(tab + 1);  // the tabs scroll: the chosen one is in view
    platform::UpdateWindow(tabs->window);
    platform::HDC dc = platform::GetDC(tabs->window);
    platform::RECT place{};
    ASSERT_TRUE(platform::SendMessageA(tabs->window, platform::TCM_GETITEMRECT, platform::WPARAM(tab),
                                       platform::LPARAM(&place)));
    // The tab's picture stands at its left padding, centred in the chosen tab's height.
    const int left = place.left + 8;
    const int top = place.top + (place.bottom - place.top - kParagraphIconSize) / 2;
    int signPixels = 0;
    int keyPixels = 0;
    for (int y = 0; y < kParagraphIconSize; ++y) {
      for (int x = 0; x < kParagraphIconSize; ++x) {
        const platform::COLORREF pixel = platform::GetPixel(dc, left + x, top + y);
        if (InParagraphSign(x, y) && pixel == platform::RGB(0, 0, 0)) ++signPixels;
        if (pixel == platform::RGB(255, 0, 255)) ++keyPixels;
      }
    }
    EXPECT_EQ(signPixels == signSize, marked) << "tab " << tab << ": " << signPixels << " of " << signSize;
    EXPECT_EQ(keyPixels, 0) << "tab " << tab;
    platform::ReleaseDC(tabs->window, dc);
  }
}
