// The URL Attachment palette as the user works it: the field follows the
// selection, Assign gives the typed URL to every selected object, one undo
// step each, the pop-up takes it away or changes its scheme, and a recorded
// assignment plays back onto another selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "extension_table.h"
#include "host/alerts.h"
#include "host/files.h"
#include "host/host.h"
#include "host/keyed_blocks.h"
#include "host/memory.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "link_records.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/group_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/url_engine.h"
#include "server_aliases.h"
#include "shell/module_globals.h"
#include "url_search.h"

namespace {

using lm::testing::ModuleHost;

class UrlPalette : public testing::Test {
 protected:
  UrlPalette() {
    host_.Start({"linkmarks"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::SuiteBroker* broker = nullptr;
    procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    EXPECT_EQ(broker->AcquireSuite(lm::kUrlEngineSuiteName, 1, &table), 0);
    suite_ = static_cast<lm::PictUrlEngSuite*>(table);
    for (lm::ObjectRef& object : objects_) {
      object = procs().NewObject();
      EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
      const lm::ObjectPosition top{0, 0, 0};
      EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    }
  }
  const lm::HostProcs& procs() { return host_.host().procs(); }
  lm::SelectionService& selection() { return *host_.host().services().selection; }

  lm::DialogWindow* Open() {
    lm::CreatePaletteRecord record{100, nullptr, 0};
    EXPECT_EQ(
        procs().SendToolMessage(procs().FindToolByCode(lm::kUrlEngineToolCode), 0, lm::TM_CREATE_PALETTE, &record), 1);
    EXPECT_EQ(procs().FindPalette(lm::kUrlEngineToolCode, 100), record.window);
    return record.window;
  }
  void Select(std::initializer_list<lm::ObjectRef> objects) {
    selection().DeselectAll();
    for (lm::ObjectRef object : objects) EXPECT_EQ(selection().SelectObject(object, nullptr, 1, 0), 0);
  }
  std::string Field(lm::DialogWindow* palette) {
    char text[300] = {};
    procs().GetDialogItemText(palette, 1000, text, sizeof text);
    return text;
  }
  std::string UrlOf(lm::ObjectRef object) {
    int32_t number = 0;
    suite_->GetObjectUrlIndex(object, &number);
    const char* text = nullptr;
    suite_->GetUrlHandle(number, &text);
    return number != 0 && text != nullptr ? text : "";
  }
  // The user types into the field and presses Assign.
  void TypeAndAssign(lm::DialogWindow* palette, const char* url) {
    Type(palette, url);
    host_.host().ui().Event(*palette, 167, lm::TM_DIALOG_ITEM_HIT);
  }
  void Type(lm::DialogWindow* palette, const std::string& text) {
    procs().SetDialogItemText(palette, 1000, text.c_str());
    host_.host().ui().Event(*palette, 1000, lm::TM_DIALOG_CHANGED);
  }
  lm::MenuHandle PopupEntry(lm::DialogWindow* palette, int32_t entry) {
    return procs().GetMenuItem(procs().GetDialogItemMenu(palette, 3021), entry);
  }
  // The user picks entry `entry` of the pop-up; false when it is disabled.
  bool Choose(lm::DialogWindow* palette, int32_t entry) {
    lm::MenuHandle item = PopupEntry(palette, entry);
    if (item == nullptr || !item->enabled) return false;
    lm::PaletteMenuCommandRecord chosen{item, item->number};
    host_.host().ui().Event(*palette, 3021, lm::TM_DIALOG_POPUP_COMMAND, &chosen);
    return true;
  }
  int32_t Number(lm::ObjectRef object) {
    int32_t number = 0;
    suite_->GetObjectUrlIndex(object, &number);
    return number;
  }
  std::string LastAlert() {
    const auto& shown = host_.host().alerts().shown();
    return shown.empty() ? "" : shown.back().message;
  }

  ModuleHost host_;
  lm::PictUrlEngSuite* suite_ = nullptr;
  lm::ObjectRef objects_[3] = {};
};

TEST_F(UrlPalette, AssignGivesTheSelectionTheUrlOneUndoStepEach) {
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_FALSE(procs().IsDialogItemEnabled(palette, 167)) << "nothing selected";
  Select({objects_[0], objects_[1]});
  EXPECT_TRUE(procs().IsDialogItemEnabled(palette, 167));
  auto& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  TypeAndAssign(palette, "http://a.example/");
  EXPECT_EQ(UrlOf(objects_[0]), "http://a.example/");
  EXPECT_EQ(UrlOf(objects_[1]), "http://a.example/");
  EXPECT_EQ(UrlOf(objects_[2]), "");
  EXPECT_EQ(undo.UndoStepCount(), steps + 2);
  int32_t first = 0;
  int32_t second = 0;
  suite_->GetObjectUrlIndex(objects_[0], &first);
  suite_->GetObjectUrlIndex(objects_[1], &second);
  EXPECT_EQ(first, second) << "one entry of the table for both";

  // The field follows the selection: one URL, none, or several that differ.
  Select({objects_[2]});
  EXPECT_EQ(Field(palette), "");
  TypeAndAssign(palette, "http://b.example/");
  Select({objects_[0]});
  EXPECT_EQ(Field(palette), "http://a.example/");
  Select({objects_[0], objects_[2]});
  EXPECT_EQ(Field(palette), "<Several URLs>");
  Select({objects_[0], objects_[1]});
  EXPECT_EQ(Field(palette), "http://a.example/");

  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(UrlOf(objects_[2]), "");
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(UrlOf(objects_[1]), "");
  EXPECT_EQ(UrlOf(objects_[0]), "http://a.example/");
  procs().ClosePalette(palette);
  EXPECT_EQ(procs().FindPalette(lm::kUrlEngineToolCode, 100), nullptr);
}

TEST_F(UrlPalette, URLTagReopensThePaletteWhereItWasClosed) {
  const int16_t tool = procs().FindToolByCode(lm::kUrlEngineToolCode);
  lm::MenuCommandRecord command{nullptr, 1500};
  ASSERT_EQ(procs().SendToolMessage(tool, 0, lm::TM_MENU_COMMAND, &command), 1);
  lm::DialogWindow* palette = procs().FindPalette(lm::kUrlEngineToolCode, 100);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->left, 40);
  // The user moves it.
  palette->left = 300;
  palette->top = 200;
  procs().ClosePalette(palette);
  ASSERT_EQ(procs().SendToolMessage(tool, 0, lm::TM_MENU_COMMAND, &command), 1);
  palette = procs().FindPalette(lm::kUrlEngineToolCode, 100);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->left, 300);
  EXPECT_EQ(palette->top, 200);
  EXPECT_TRUE(procs().IsDialogItemEnabled(palette, 203)) << "set up again";
}

TEST_F(UrlPalette, AssignedTextsBecomeLinksOrAreDroppedUnseen) {
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  const struct {
    const char* typed;
    const char* stored;  // "" when nothing is assigned
  } cases[] = {
      {"www.example.org", "http://www.example.org"},
      {"WW2.example.org/a", "http://WW2.example.org/a"},
      {"\x01www.a.example", "http://www.a.example"},
      {"mailto:ann@example.org", "mailto:ann@example.org"},
      {"http://", ""},
      {"HTTP://WWW.", ""},
      {"   ", ""},
      {"\x02\x03", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const lm::ObjectRef object = procs().NewObject();
    ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
    const lm::ObjectPosition top{0, 0, 0};
    ASSERT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    Select({object});
    const size_t steps = host_.host().undo().UndoStepCount();
    const size_t alerts = host_.host().alerts().shown().size();
    TypeAndAssign(palette, c.typed);
    EXPECT_EQ(UrlOf(object), c.stored) << c.typed;
    EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + (c.stored[0] != 0 ? 1 : 0)) << c.typed;
    EXPECT_EQ(host_.host().alerts().shown().size(), alerts) << c.typed;
  }
  // The same URL again is the same entry of the table.
  Select({objects_[0]});
  TypeAndAssign(palette, "www.example.org");
  Select({objects_[1]});
  TypeAndAssign(palette, "http://www.example.org");
  EXPECT_NE(Number(objects_[0]), 0);
  EXPECT_EQ(Number(objects_[0]), Number(objects_[1]));
}

TEST_F(UrlPalette, ThreeObjectsAreThreeUndoStepsOnALockedLayerNone) {
  lm::DialogWindow* palette = Open();
  Select({objects_[0], objects_[1], objects_[2]});
  auto& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  TypeAndAssign(palette, "http://a.example/");
  EXPECT_EQ(undo.UndoStepCount(), steps + 3);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(undo.UndoText(), "Undo Assign URL");
    ASSERT_EQ(undo.UndoStep(), 0);
  }
  for (lm::ObjectRef object : objects_) EXPECT_EQ(UrlOf(object), "");

  lm::PageService& pages = *host_.host().services().page;
  ASSERT_EQ(pages.SetLayerEditable(pages.GetCurrentLayer(), 0), 0);
  TypeAndAssign(palette, "http://a.example/");
  for (lm::ObjectRef object : objects_) EXPECT_EQ(UrlOf(object), "");
  EXPECT_EQ(undo.UndoStepCount(), steps);
}

TEST_F(UrlPalette, AFailedNewEntryKeepsTheEarlierUrlAndIsShown) {
  lm::DialogWindow* palette = Open();
  Select({objects_[0], objects_[1]});
  TypeAndAssign(palette, "http://old.example/");
  const int32_t old = Number(objects_[0]);
  ASSERT_NE(old, 0);
  auto& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  const size_t live = undo.LiveRecords();

  lm::host::Memory& memory = host_.host().memory();
  const uint64_t limit = memory.limit();
  memory.SetLimit(memory.liveBytes());
  TypeAndAssign(palette, "http://new.example/");
  memory.SetLimit(limit);
  EXPECT_EQ(UrlOf(objects_[0]), "http://old.example/");
  EXPECT_EQ(UrlOf(objects_[1]), "http://old.example/");
  EXPECT_EQ(Number(objects_[0]), old);
  EXPECT_EQ(undo.UndoStepCount(), steps) << "the failed groups are dropped";
  EXPECT_EQ(undo.LiveRecords(), live);
  EXPECT_NE(LastAlert().find("assign the URL to the selection"), std::string::npos) << LastAlert();
  // Nothing half made is left: the next assignment makes one entry for both.
  TypeAndAssign(palette, "http://new.example/");
  EXPECT_EQ(UrlOf(objects_[1]), "http://new.example/");
  EXPECT_EQ(Number(objects_[0]), Number(objects_[1]));
}

TEST_F(UrlPalette, ThePopUpTakesTheUrlAwayAndChangesTheFieldsScheme) {
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(procs().IsDialogItemEnabled(palette, 168)) << "Browse";
  EXPECT_TRUE(procs().IsDialogItemEnabled(palette, 203)) << "Find";
  Select({objects_[0]});
  EXPECT_FALSE(Choose(palette, 6)) << "Unassign with no URL shown";
  Select({objects_[0], objects_[1]});
  TypeAndAssign(palette, "http://a.example/");
  Select({objects_[0], objects_[1]});
  ASSERT_EQ(Field(palette), "http://a.example/");
  auto& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  ASSERT_TRUE(Choose(palette, 6));
  EXPECT_EQ(UrlOf(objects_[0]), "");
  EXPECT_EQ(UrlOf(objects_[1]), "");
  EXPECT_EQ(Field(palette), "");
  EXPECT_EQ(undo.UndoStepCount(), steps + 2);
  EXPECT_EQ(undo.UndoText(), "Undo Unassign URL");
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(UrlOf(objects_[1]), "http://a.example/");

  // Entry 2 puts "http://" in front and takes it away again; the field
  // keeps no more than 255 characters.
  Type(palette, "T");
  ASSERT_TRUE(Choose(palette, 2));
  EXPECT_EQ(Field(palette), "http://T");
  ASSERT_TRUE(Choose(palette, 2));
  EXPECT_EQ(Field(palette), "T");
  Type(palette, std::string(256, 'a'));
  EXPECT_EQ(Field(palette), std::string(255, 'a'));
  ASSERT_TRUE(Choose(palette, 4));
  EXPECT_EQ(Field(palette), "mailto:" + std::string(248, 'a'));
}

// A text carries its URL on its runs: the link flag and a record of the
// extension table holding the URL, never an entry of the object URL table.
class TextLinks : public UrlPalette {
 protected:
  TextLinks() {
    text_ = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, text_), 0);
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, text_), 0);
    const lm::FixedRect frame{0, 0, 200 << 16, 300 << 16};
    EXPECT_EQ(procs().SetTextObjectFrame(text_, &frame), 0);
    EXPECT_EQ(procs().SetEditObject(text_), 0);
    procs().InsertText("Hello world", 11, &Edited());
    procs().EndTextEdit();
  }
  lm::TextRecord*& Edited() { return host_.host().globals().hostContext->activeText; }
  void Edit(int32_t from, int32_t to) {
    selection().DeselectAll();
    ASSERT_EQ(procs().SetEditObject(text_), 0);
    procs().SetTextSelectionRange(&Edited(), from, to, nullptr, 2);
  }
  // The link reference of each character, 0 where it has no link; with
  // `flag` instead the characters that also carry that flag.
  std::vector<int32_t> Links(uint32_t flag = lm::kRunLink) {
    std::vector<int32_t> links;
    lm::TextRunTable* runs = procs().GetTextObjectRuns(text_);
    if (runs == nullptr) return links;
    const lm::TextRun* run = lm::RunsOf(runs);
    const lm::TextStyle* styles = lm::RunStylesOf(runs);
    for (int32_t i = 0; i < runs->runCount; ++i) {
      const lm::TextStyle& style = styles[run[i].style];
      const bool linked = (style.flags & lm::kRunLink) != 0 && (style.flags & flag) == flag;
      for (int32_t c = run[i].first; c < std::min(run[i + 1].first, 11); ++c)
        links.push_back(linked ? style.extension : 0);
    }
    procs().FreeTextRuns(runs);
    return links;
  }
  ~TextLinks() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  // The record a reference names, read as the module reads it.
  std::vector<uint8_t> Record(int32_t reference) {
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    return lm::linkmarks::CopyOfLinkRecord(reference);
  }
  lm::ObjectRef text_ = 0;
};

TEST_F(TextLinks, ATextObjectTakesTheUrlOnAllItsTextAndGivesItBack) {
  lm::DialogWindow* palette = Open();
  Select({text_});
  const size_t alerts = host_.host().alerts().shown().size();
  lm::HostContext& context = *host_.host().globals().hostContext;
  context.changeMark = 13;
  context.changeMarkAnchor = 5;
  TypeAndAssign(palette, "www.example.org");
  procs().EndTextEdit();
  // The document is marked as changed by the module: (13 mod 10) + 2.
  EXPECT_EQ(context.changeMark, 5);
  EXPECT_EQ(context.changeMarkAnchor, -1);
  EXPECT_EQ(Number(text_), 0) << "no entry of the object URL table";
  EXPECT_EQ(host_.host().alerts().shown().size(), alerts);
  const std::vector<int32_t> links = Links();
  ASSERT_EQ(links.size(), 11u);
  EXPECT_GT(links[0], 0);
  EXPECT_EQ(std::count(links.begin(), links.end(), links[0]), 11);
  const std::vector<uint8_t> record = Record(links[0]);
  ASSERT_GE(record.size(), 72u + 23u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()) + 72), "http://www.example.org");
  // One URL over the whole text is what the field shows.
  Select({text_});
  host_.host().ui().Event(*palette, 0, lm::TM_NOTIFY_DOCUMENT_CHANGED);
  EXPECT_EQ(Field(palette), "http://www.example.org");
  ASSERT_TRUE(Choose(palette, 6));
  procs().EndTextEdit();
  EXPECT_EQ(Links(), std::vector<int32_t>(11, 0));
}

TEST_F(TextLinks, TheEditedSelectionTakesItKeepingCommentsAndOneRecordAUrl) {
  lm::DialogWindow* palette = Open();
  // "world" has a comment on its run, "Hello" none.
  Edit(6, 11);
  ASSERT_EQ(suite_->AddTextComment(&Edited(), "Ann", "check", nullptr, 0, 0, 0), 0);
  Edit(6, 11);
  TypeAndAssign(palette, "http://a.example/");
  Edit(0, 5);
  TypeAndAssign(palette, "http://a.example/");
  procs().EndTextEdit();
  const std::vector<int32_t> links = Links();
  ASSERT_EQ(links.size(), 11u);
  // The run's first character keeps its comment in a record that also
  // holds the URL; the others share the plain link record "Hello" got.
  const int32_t plain = links[0];
  EXPECT_GT(plain, 0);
  EXPECT_EQ(links[5], 0) << "the blank between was not selected";
  EXPECT_EQ(std::vector<int32_t>(links.begin() + 7, links.end()), std::vector<int32_t>(4, plain));
  EXPECT_NE(links[6], plain);
  EXPECT_EQ(Links(lm::kRunComment)[6], links[6]);
  EXPECT_EQ(suite_->CountLinkComments(links[6]), 1);
  const std::vector<uint8_t> merged = Record(links[6]);
  uint32_t partA = 0;
  std::memcpy(&partA, merged.data() + 12, 4);
  ASSERT_GE(merged.size(), 72u + partA + 18u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(merged.data()) + 72 + partA), "http://a.example/");

  // A caret inside the link shows its URL; past its end nothing.
  Edit(8, 8);
  host_.host().ui().Event(*palette, 0, lm::TM_NOTIFY_DOCUMENT_CHANGED);
  EXPECT_EQ(Field(palette), "http://a.example/");
  Edit(4, 7);
  host_.host().ui().Event(*palette, 0, lm::TM_NOTIFY_DOCUMENT_CHANGED);
  EXPECT_EQ(Field(palette), "");
  // The object selected: its URL does not cover it all; then two URLs.
  procs().EndTextEdit();
  Select({text_});
  host_.host().ui().Event(*palette, 0, lm::TM_NOTIFY_DOCUMENT_CHANGED);
  EXPECT_EQ(Field(palette), "Number of URLs in text object-1");
  EXPECT_FALSE(PopupEntry(palette, 6)->enabled);
  Edit(5, 6);
  TypeAndAssign(palette, "http://b.example/");
  procs().EndTextEdit();
  Select({text_});
  host_.host().ui().Event(*palette, 0, lm::TM_NOTIFY_DOCUMENT_CHANGED);
  EXPECT_EQ(Field(palette), "Number of URLs in text object-2");
}

// The face and colour a character shows, as the host keeps its style.
TEST_F(TextLinks, TheLinkStyleControlsGiveTheirFaceAndColourOrNoneWhenSwitchedOff) {
  lm::DialogWindow* palette = Open();
  auto look = [&](int32_t position) {
    lm::TextRunTable* runs = procs().GetTextObjectRuns(text_);
    const lm::TextRun* run = lm::RunsOf(runs);
    int32_t i = 0;
    while (i + 1 < runs->runCount && run[i + 1].first <= position) ++i;
    const lm::TextStyle style = lm::RunStylesOf(runs)[run[i].style];
    procs().FreeTextRuns(runs);
    const auto* colour = static_cast<const lm::ColorRecord*>(procs().GetInkData(lm::InkRef(style.ink)));
    return std::pair<int, int>{style.face, colour != nullptr ? colour->components[2] : -1};
  };
  const std::pair<int, int> plain = look(0);
  // Hidden and on: blue and underlined, with bold when its button is down.
  for (int32_t item : {3000, 3002, 3003, 3006, 3010}) EXPECT_FALSE(procs().IsDialogItemVisible(palette, item)) << item;
  procs().SetDialogItemValue(palette, 3006, 1.0);
  Edit(0, 5);
  TypeAndAssign(palette, "http://a.example/");
  procs().EndTextEdit();
  EXPECT_EQ(look(0), (std::pair<int, int>{lm::kFaceUnderline | lm::kFaceBold, 65535}));
  // Switched off, the controls show and the link takes no look of its own.
  procs().SetDialogItemValue(palette, 3002, 0.0);
  host_.host().ui().Event(*palette, 3002, lm::TM_DIALOG_ITEM_HIT);
  for (int32_t item : {3000, 3003, 3006, 3010}) EXPECT_TRUE(procs().IsDialogItemVisible(palette, item)) << item;
  Edit(6, 11);
  TypeAndAssign(palette, "http://b.example/");
  procs().EndTextEdit();
  EXPECT_EQ(look(8), plain);
  EXPECT_GT(Links()[8], 0);
}

TEST_F(TextLinks, AnEmptySelectionLinksNothing) {
  lm::DialogWindow* palette = Open();
  Edit(3, 3);
  TypeAndAssign(palette, "http://a.example/");
  procs().EndTextEdit();
  EXPECT_EQ(Links(), std::vector<int32_t>(11, 0));
}

TEST_F(TextLinks, URLSearchListsEachMatchingRunWithItsCharacters) {
  lm::DialogWindow* palette = Open();
  Edit(0, 5);
  TypeAndAssign(palette, "http://a.example/");
  Edit(6, 11);
  TypeAndAssign(palette, "http://b.example/");
  procs().EndTextEdit();
  Record(0);  // the module's globals for the direct call
  struct Row {
    int32_t first, length;
    std::string chars, url;
    bool operator==(const Row&) const = default;
  };
  auto found = [](const char* pattern) {
    std::vector<Row> rows;
    for (const auto& hit : lm::linkmarks::SearchUrls(pattern, false, false))
      rows.push_back({hit.first, hit.length, hit.runText, hit.url});
    return rows;
  };
  EXPECT_EQ(found("EXAMPLE"),
            (std::vector<Row>{{0, 5, "Hello", "http://a.example/"}, {6, 5, "world", "http://b.example/"}}));
  EXPECT_EQ(found("b.ex"), (std::vector<Row>{{6, 5, "world", "http://b.example/"}}));
  EXPECT_TRUE(found("c.example").empty());
  // Nothing of a text is searched while one is in edit.
  Edit(2, 2);
  EXPECT_TRUE(found("").empty());
}

TEST_F(TextLinks, TheExportersGetOneAreaALinePieceWithItsUrlAndReference) {
  // Three lines; "two" and the start of "three" linked.
  ASSERT_EQ(procs().SetEditObject(text_), 0);
  procs().SetTextSelectionRange(&Edited(), 0, 11, nullptr, 2);
  procs().InsertText("one\rtwo\rthree", 13, &Edited());
  procs().EndTextEdit();
  lm::DialogWindow* palette = Open();
  Edit(4, 10);
  TypeAndAssign(palette, "http://a.example/");
  procs().EndTextEdit();
  lm::ObjectUrlRequest request{};
  request.object = text_;
  request.areaMode = lm::kUrlAreasPolygons;
  ASSERT_EQ(procs().SendToolMessage(procs().FindToolByCode(lm::kUrlEngineToolCode), 0, lm::TM_GET_OBJECT_URL, &request),
            1);
  ASSERT_EQ(request.error, 0);
  ASSERT_EQ(request.kindOrCount, 2) << "the run lies on two lines";
  ASSERT_EQ(procs().GetBlockSize(request.areas), 96u);
  const auto* texts = static_cast<const char*>(request.text);
  ASSERT_EQ(procs().GetBlockSize(request.text), 36u);
  EXPECT_EQ(std::string(texts), "http://a.example/");
  EXPECT_EQ(std::string(texts + 18), "http://a.example/");
  const auto* references = static_cast<const int32_t*>(request.runData);
  ASSERT_EQ(procs().GetBlockSize(request.runData), 8u);
  EXPECT_EQ(references[0], references[1]);
  EXPECT_GT(references[0], 0);
  // Each area is a closed quadrilateral; the first ("two" and its break)
  // runs to the line's full width, the second stops after "th"; the second
  // line lies below the first.
  lm::FixedPoint first[5], second[5];
  std::memcpy(first, static_cast<const std::byte*>(request.areas) + 8, sizeof first);
  std::memcpy(second, static_cast<const std::byte*>(request.areas) + 56, sizeof second);
  for (const auto* area : {first, second}) {
    EXPECT_EQ(area[0].v, area[4].v);
    EXPECT_EQ(area[0].h, area[4].h);
    EXPECT_LT(area[0].h, area[1].h);
    EXPECT_LT(area[1].v, area[2].v);
  }
  EXPECT_GE(second[0].v, first[2].v);
  EXPECT_EQ(second[0].h, first[0].h) << "both lines start at the frame's left";
  EXPECT_LT(second[1].h, first[1].h) << "\"th\" is narrower than \"two\"";
  for (lm::MemBlock block : {request.text, request.areas, request.runData}) procs().FreeMemBlock(block);
}

// The server alias settings as the Directories... dialog takes them, and
// the links Browse and Assign make with them.
class ServerAliases : public UrlPalette {
 protected:
  ServerAliases() {
    palette_ = Open();
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    lm::ModuleToolId = procs().FindToolByCode(lm::kUrlEngineToolCode);
  }
  ~ServerAliases() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::host::UserScript& script() { return host_.host().ui().script(); }
  // Opens Directories..., types the three fields (null: left as they are),
  // presses the option when `option`, then OK; when OK is to be `refused`,
  // the dialog is cancelled after it. The alerts it showed.
  std::vector<std::string> Directories(const char* destination, const char* root, const char* rootUrl,
                                       bool option = false, bool refused = false) {
    const size_t before = host_.host().alerts().shown().size();
    if (destination) script().TypeText(6, destination);
    if (root) script().TypeText(4, root);
    if (rootUrl) script().TypeText(3, rootUrl);
    if (option) script().PressItem(8);
    script().PressItem(1);
    if (refused) script().PressItem(2);
    EXPECT_TRUE(Choose(palette_, 8));
    EXPECT_TRUE(script().empty());
    std::vector<std::string> shown;
    const auto& alerts = host_.host().alerts().shown();
    for (size_t n = before; n < alerts.size(); ++n) shown.push_back(alerts[n].message);
    return shown;
  }
  std::string Browse(const char* file) {
    host_.host().files().AnswerFileDialog(file);
    host_.host().ui().Event(*palette_, 168, lm::TM_DIALOG_ITEM_HIT);
    return Field(palette_);
  }
  lm::DialogWindow* palette_ = nullptr;
};

TEST_F(ServerAliases, TheDialogKeepsFoldersWithSlashesAndRefusesWhatMakesNoLink) {
  namespace lk = lm::linkmarks;
  EXPECT_TRUE(Directories("X:\\web\\news", "X:\\web\\", "").empty());
  EXPECT_EQ(lk::AliasText(lk::kDestinationFolder), "X:/web/news/");
  EXPECT_EQ(lk::AliasText(lk::kEquivalentRoot), "X:/web/");
  EXPECT_EQ(lk::AliasText(lk::kRootUrl), "");

  const std::string noRoot = "You have not specified an Equivalent Root";
  const std::string above = "The Destination folder is at a higher node than the Equivalent Root.";
  const std::string noRootUrl = "You wanted to create Absolute URL's but did not specify the Root URL.";
  const struct {
    const char *destination, *root, *rootUrl;
    bool option;
    std::string alert;  // empty: accepted
  } cases[] = {
      {"X:/web/news/", "", "", false, noRoot},
      {"", "", "http://r.example/", false, noRoot},
      {"X:/other/", "X:/web/", "", false, above},
      {"X:/", "X:/web/", "", false, above},
      {"news/", "X:/web/", "", false, above},
      {"X:/web/news/", "web/", "", false, noRoot},
      {"", "X:/web/", "", false, ""},
      {"X:/web/a/b/", "x:/WEB/", "", false, ""},
  };
  const auto stored = [] {
    return lk::AliasText(lk::kDestinationFolder) + "|" + lk::AliasText(lk::kEquivalentRoot) + "|" +
           lk::AliasText(lk::kRootUrl);
  };
  for (const auto& c : cases) {
    const std::string before = stored();
    const std::vector<std::string> shown = Directories(c.destination, c.root, c.rootUrl, c.option, !c.alert.empty());
    if (c.alert.empty()) {
      EXPECT_TRUE(shown.empty()) << c.destination << " " << c.root;
      EXPECT_EQ(lk::AliasText(lk::kEquivalentRoot), c.root);
    } else {
      ASSERT_EQ(shown.size(), 1u) << c.destination << " " << c.root;
      EXPECT_EQ(shown[0], c.alert);
      EXPECT_EQ(stored(), before) << "nothing stored";
    }
  }
  // The option clicked and the dialog then cancelled: the option stays on.
  EXPECT_FALSE(lk::AbsoluteUrlsOn());
  const std::vector<std::string> shown = Directories("X:/web/news/", "X:/web/", nullptr, true, true);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], noRootUrl);
  EXPECT_TRUE(lk::AbsoluteUrlsOn());
}

TEST_F(ServerAliases, BrowseAndAssignMakeRelativeOrAbsoluteLinks) {
  namespace lk = lm::linkmarks;
  ASSERT_TRUE(Directories("X:\\web\\news", "X:\\web", "").empty());
  EXPECT_EQ(Browse("X:\\web\\img\\a.htm"), "../img/a.htm");
  EXPECT_EQ(Browse("X:/web/news/b.htm"), "b.htm");
  const size_t alerts = host_.host().alerts().shown().size();
  EXPECT_EQ(Browse("X:/other/c.htm"), "b.htm") << "outside the root: the field stays";
  ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
  EXPECT_EQ(LastAlert(), "The path you have chosen is at a higher node than the Equivalent Root.");

  // Absolute links without a root URL: each assignment says so and gives
  // nothing; one with a scheme never looks at the settings.
  Directories(nullptr, nullptr, nullptr, true, true);
  ASSERT_TRUE(lk::AbsoluteUrlsOn());
  Select({objects_[0]});
  TypeAndAssign(palette_, "page.htm");
  EXPECT_EQ(UrlOf(objects_[0]), "");
  EXPECT_EQ(LastAlert(), "You wanted to create Absolute URL's but did not specify the Root URL.");
  const size_t shown = host_.host().alerts().shown().size();
  TypeAndAssign(palette_, "http://plain.example/");
  EXPECT_EQ(UrlOf(objects_[0]), "http://plain.example/");
  EXPECT_EQ(host_.host().alerts().shown().size(), shown);

  ASSERT_TRUE(Directories(nullptr, nullptr, "http://r.example/", true).empty()) << "the option is pressed off";
  Directories(nullptr, nullptr, nullptr, true, false);
  ASSERT_TRUE(lk::AbsoluteUrlsOn());
  EXPECT_EQ(Browse("X:/web/news/b.htm"), "http://r.example/news/b.htm");
  Select({objects_[1]});
  TypeAndAssign(palette_, "page2.htm");
  EXPECT_EQ(UrlOf(objects_[1]), "http://r.example/news/page2.htm");
}

// The grid of the document's URLs beside the field.
class UrlGrid : public UrlPalette {
 protected:
  UrlGrid() {
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
  }
  ~UrlGrid() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::ObjectRef Rect() {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    return object;
  }
  // A link text kept with the document's text: a record with the text as
  // its part B, as the text runs' links keep it.
  void AddTextLink(const std::string& text) {
    lm::linkmarks::ExtensionRecordHeader header{};
    header.partBSize = uint32_t(text.size() + 1);
    header.partBOffset = sizeof header;
    header.byteOrder = 2;
    header.mark = 60;
    ASSERT_NE(lm::linkmarks::AppendExtensionRecord(header.partBSize, &header, text.c_str()), 0);
  }
  int32_t Rows(lm::DialogWindow* palette) { return procs().GetListRowCount(palette, 2510); }
  std::string Row(lm::DialogWindow* palette, int32_t row) {
    lm::ListRowRecord click{};
    click.row = row;
    host_.host().ui().Event(*palette, 2510, lm::TM_DIALOG_LIST_SELECT, &click);
    return Field(palette);
  }
  std::vector<std::string> AllRows(lm::DialogWindow* palette) {
    std::vector<std::string> rows;
    for (int32_t row = 1; row <= Rows(palette); ++row) rows.push_back(Row(palette, row));
    return rows;
  }
};

TEST_F(UrlGrid, EachUrlOnceCaseApartPagesByNameNotBlanks) {
  lm::PageService& pages = *host_.host().services().page;
  ASSERT_EQ(pages.SetPageName(pages.GetPageByIndex(1), "   "), 0);
  lm::DialogWindow* palette = Open();
  for (int n = 0; n < 5; ++n) {
    Select({Rect()});
    TypeAndAssign(palette, "http://a.example/");
  }
  Select({objects_[0]});
  TypeAndAssign(palette, "http://A.example/");
  AddTextLink("http://a.example/");
  AddTextLink("http://t.example/");
  AddTextLink("http://t.example/");
  lm::PageRef added = 0;
  ASSERT_EQ(pages.InsertPages(1, 1, 1, 0, &added), 0);
  ASSERT_EQ(pages.SetPageName(added, "news"), 0);
  Select({objects_[1]});  // the grid follows the document
  EXPECT_EQ(AllRows(palette),
            (std::vector<std::string>{"http://a.example/", "http://A.example/", "http://t.example/", "news"}));
}

TEST_F(UrlGrid, TheGridFollowsTheDocument) {
  lm::DialogWindow* palette = Open();
  ASSERT_EQ(Rows(palette), 0);
  lm::PageService& pages = *host_.host().services().page;
  ASSERT_EQ(pages.SetPageName(pages.GetPageByIndex(1), "news"), 0);
  EXPECT_EQ(Rows(palette), 0) << "not told yet";
  procs().CompleteDocumentImport();
  EXPECT_EQ(AllRows(palette), std::vector<std::string>{"news"});
}

TEST_F(UrlGrid, ADroppedRowGoesToTheUpperObjectUnderItAndForeignDragsToNone) {
  lm::DialogWindow* palette = Open();
  Select({objects_[0]});
  TypeAndAssign(palette, "http://a.example/");
  // Two rectangles of the same bounds, the second one above.
  const lm::ObjectRef lower = Rect(), upper = Rect();
  lm::FixedRect bounds{};
  ASSERT_EQ(procs().GetObjectBounds(upper, &bounds), 0);
  const lm::Fixed h = bounds.left + (bounds.right - bounds.left) / 2, v = bounds.top + (bounds.bottom - bounds.top) / 2;
  struct Data {
    uint32_t size, kind;
    int32_t row, end;
  };
  const Data good{16, 0x1002, 1, -1};
  const Data foreign[] = {{16, 0x1003, 1, -1}, {12, 0x1002, 1, -1}, {16, 0x1002, 2, -1}, {16, 0x1002, 1, 0}};
  for (const Data& data : foreign) {
    lm::ListPageDropRecord drop{h, v, &data};
    host_.host().ui().Event(*palette, 2510, lm::TM_DIALOG_LIST_DROP_ON_PAGE, &drop);
  }
  lm::ListPageDropRecord none{h, v, nullptr};
  host_.host().ui().Event(*palette, 2510, lm::TM_DIALOG_LIST_DROP_ON_PAGE, &none);
  EXPECT_EQ(UrlOf(lower), "");
  EXPECT_EQ(UrlOf(upper), "");
  lm::ListPageDropRecord outside{bounds.right + lm::Fixed(200 << 16), v, &good};
  host_.host().ui().Event(*palette, 2510, lm::TM_DIALOG_LIST_DROP_ON_PAGE, &outside);
  EXPECT_EQ(UrlOf(lower), "");
  EXPECT_EQ(UrlOf(upper), "");
  lm::ListPageDropRecord drop{h, v, &good};
  host_.host().ui().Event(*palette, 2510, lm::TM_DIALOG_LIST_DROP_ON_PAGE, &drop);
  EXPECT_EQ(UrlOf(lower), "");
  EXPECT_EQ(UrlOf(upper), "http://a.example/");
}

TEST_F(UrlGrid, TypingSelectsTheRowOfTheSameTextAndAssignFollows) {
  lm::DialogWindow* palette = Open();
  for (const char* url : {"http://a.example/", "http://b.example/", "http://c.example/"}) {
    Select({Rect()});
    TypeAndAssign(palette, url);
  }
  selection().DeselectAll();
  Type(palette, "http://c.example/");
  EXPECT_EQ(procs().GetDialogItemValue(palette, 2510), 3);
  EXPECT_TRUE(procs().IsDialogItemEnabled(palette, 167));
  Type(palette, "http://c.example/x");
  EXPECT_EQ(procs().GetDialogItemValue(palette, 2510), 0);
  Type(palette, "http://");
  EXPECT_FALSE(procs().IsDialogItemEnabled(palette, 167)) << "a bare scheme";
  EXPECT_EQ(Row(palette, 2), "http://b.example/");
  EXPECT_EQ(procs().GetDialogItemValue(palette, 2510), 2);
}

TEST_F(UrlGrid, ARefreshRedrawsOnlyTheRowWhoseTextChanged) {
  lm::DialogWindow* palette = Open();
  for (const char* url : {"http://a.example/", "http://b.example/", "http://c.example/"}) AddTextLink(url);
  Select({objects_[0]});  // the grid follows the document
  ASSERT_EQ(Rows(palette), 3);
  auto window = static_cast<platform::HWND>(procs().GetDialogItemWindow(palette, 2510));
  ASSERT_NE(window, nullptr);
  platform::UpdateWindow(window);
  // Every row painted over behind the list's back: a row drawn again no
  // longer shows the paint.
  lm::Rect16 list{};
  procs().GetDialogItemRect(palette, 2510, &list);
  auto corner = [&](int32_t row) {
    lm::Rect16 r{};
    procs().GetListRowRect(palette, 2510, row, &r);
    return std::pair<int, int>{r.left - list.left + 2, r.top - list.top + 2};
  };
  const platform::COLORREF paint = platform::RGB(255, 0, 255);
  platform::HDC dc = platform::GetDC(window);
  platform::HBRUSH brush = platform::CreateSolidBrush(paint);
  for (int32_t row = 1; row <= 3; ++row) {
    lm::Rect16 r{};
    procs().GetListRowRect(palette, 2510, row, &r);
    const platform::RECT cell{r.left - list.left, r.top - list.top, r.right - list.left, r.bottom - list.top};
    platform::FillRect(dc, &cell, brush);
  }
  ASSERT_EQ(platform::GetPixel(dc, corner(2).first, corner(2).second), paint);
  ASSERT_EQ(lm::linkmarks::ReplaceExtensionRecordText("http://b2.example/", 2), 0);
  Select({objects_[1]});
  for (int32_t row = 1; row <= 3; ++row) {
    const auto [x, y] = corner(row);
    EXPECT_EQ(platform::GetPixel(dc, x, y) == paint, row != 2) << "row " << row;
  }
  platform::DeleteObject(brush);
  platform::ReleaseDC(window, dc);
  EXPECT_EQ(Row(palette, 2), "http://b2.example/");
}

TEST_F(UrlGrid, UpdateUrlChangesObjectsAndTextLinksAtOnceWithoutAnUndoStep) {
  lm::DialogWindow* palette = Open();
  Select({objects_[0], objects_[1], objects_[2]});
  TypeAndAssign(palette, "http://old.example/");
  AddTextLink("http://old.example/");
  Select({objects_[0]});
  ASSERT_EQ(Rows(palette), 1);
  auto& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  host_.host().ui().script().TypeText(3041, "http://new.example/").PressItem(3045);
  lm::ListRowRecord open{};
  open.row = 1;
  host_.host().ui().Event(*palette, 2510, lm::TM_DIALOG_LIST_DOUBLE_CLICK, &open);
  EXPECT_TRUE(host_.host().ui().script().empty());
  for (lm::ObjectRef object : objects_) EXPECT_EQ(UrlOf(object), "http://new.example/");
  EXPECT_EQ(lm::linkmarks::FindExtensionRecordByText("http://old.example/"), 0);
  EXPECT_NE(lm::linkmarks::FindExtensionRecordByText("http://new.example/"), 0);
  EXPECT_EQ(undo.UndoStepCount(), steps);
  EXPECT_EQ(AllRows(palette), std::vector<std::string>{"http://new.example/"});

  // Cancel changes nothing; a link to one of the document's pages opens no
  // dialog at all.
  host_.host().ui().script().TypeText(3041, "http://other.example/").PressItem(3044);
  host_.host().ui().Event(*palette, 2510, lm::TM_DIALOG_LIST_DOUBLE_CLICK, &open);
  EXPECT_EQ(UrlOf(objects_[0]), "http://new.example/");
  lm::PageService& pages = *host_.host().services().page;
  ASSERT_EQ(pages.SetPageName(pages.GetPageByIndex(1), "home"), 0);
  Select({objects_[1]});
  TypeAndAssign(palette, "home.htm");
  ASSERT_EQ(AllRows(palette), (std::vector<std::string>{"http://new.example/", "home.htm", "home"}));
  host_.host().ui().script().PressItem(3044);
  open.row = 2;
  host_.host().ui().Event(*palette, 2510, lm::TM_DIALOG_LIST_DOUBLE_CLICK, &open);
  EXPECT_FALSE(host_.host().ui().script().empty()) << "no dialog took the press";
}

// URL Search from Find: which objects it lists and where Go To goes.
class UrlSearch : public UrlGrid {
 protected:
  lm::PageService& pages() { return *host_.host().services().page; }
  // A group of two new rectangles, the second with `url`, on the current layer.
  lm::ObjectRef GroupWith(lm::DialogWindow* palette, const char* url) {
    const lm::ObjectRef plain = Rect(), linked = Rect();
    Select({linked});
    TypeAndAssign(palette, url);
    lm::GroupService& groups = *host_.host().services().group;
    const lm::ObjectRef group = groups.NewGroup();
    for (lm::ObjectRef member : {plain, linked}) {
      lm::ObjectPosition position{};
      EXPECT_NE(pages().FindObjectLayer(0, member, &position), 0);
      EXPECT_EQ(pages().RemoveObjectAt(&position), 0);
      EXPECT_EQ(groups.InsertChild(group, member, -1), 0);
    }
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(pages().PlaceObjectAt(&top, group), 0);
    return group;
  }
  std::vector<lm::ObjectRef> Found(const std::string& text, bool wholeWord, bool wholeDocument) {
    std::vector<lm::ObjectRef> found;
    for (const auto& hit : lm::linkmarks::SearchUrls(text, wholeWord, wholeDocument))
      found.push_back(hit.group != -1 ? hit.group : hit.object);
    return found;
  }
};

TEST_F(UrlSearch, TheTextIsFoundInUrlsOfThePageOrOfTheWholeDocument) {
  lm::DialogWindow* palette = Open();
  Select({objects_[0]});
  TypeAndAssign(palette, "http://www.Example.org/a");
  Select({objects_[1]});
  TypeAndAssign(palette, "mailto:ann@example.org");
  const lm::ObjectRef group = GroupWith(palette, "http://other.test/");
  lm::PageRef second = 0;
  ASSERT_EQ(pages().InsertPages(1, 1, 1, 0, &second), 0);
  const lm::PageRef first = pages().GetCurrentPage();
  ASSERT_EQ(pages().SetCurrentPage(second), 0);
  const lm::ObjectRef away = Rect();
  Select({away});
  TypeAndAssign(palette, "http://example.org/");
  ASSERT_EQ(pages().SetCurrentPage(first), 0);

  using Objects = std::vector<lm::ObjectRef>;
  const struct {
    const char* text;
    bool wholeWord, wholeDocument;
    Objects found;
  } cases[] = {
      {"", false, false, {objects_[0], objects_[1], group}},
      {"EXAMPLE", false, false, {objects_[0], objects_[1]}},
      {"example", false, true, {objects_[0], objects_[1], away}},
      {"other", false, false, {group}},
      {"http://example.org/", true, true, {away}},
      {"example.org", true, true, {}},
      {"nowhere", false, true, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Found(c.text, c.wholeWord, c.wholeDocument), c.found) << c.text;
}

TEST_F(UrlSearch, AGroupShowsWhatItsMembersShare) {
  lm::DialogWindow* palette = Open();
  const lm::ObjectRef group = GroupWith(palette, "http://g.example/");
  Select({group});
  EXPECT_EQ(Field(palette), "<Several URLs>") << "one member has none";
  EXPECT_TRUE(PopupEntry(palette, 6)->enabled);
  const lm::ObjectRef member = procs().GetMemberObject(group, 0);
  Select({member});
  TypeAndAssign(palette, "http://g.example/");
  Select({group});
  EXPECT_EQ(Field(palette), "http://g.example/");
  Select({objects_[0], objects_[1]});
  EXPECT_EQ(Field(palette), "") << "none has a URL";
  EXPECT_TRUE(PopupEntry(palette, 6)->enabled);
}

TEST_F(UrlSearch, GoToSelectsTheHitsGroupAndADoubleClickIsGoTo) {
  lm::DialogWindow* palette = Open();
  lm::host::UserScript& script = host_.host().ui().script();
  host_.host().ui().Event(*palette, 203, lm::TM_DIALOG_ITEM_HIT);
  EXPECT_TRUE(script.empty()) << "no URL: no dialog";

  Select({objects_[0]});
  TypeAndAssign(palette, "http://a.example/");
  const lm::ObjectRef group = GroupWith(palette, "http://other.test/");
  selection().DeselectAll();
  script.TypeText(3048, "other").PressItem(3058).ClickRow(3090, 1).PressItem(3110);
  host_.host().ui().Event(*palette, 203, lm::TM_DIALOG_ITEM_HIT);
  EXPECT_TRUE(script.empty());
  ASSERT_EQ(selection().GetSelectionCount(), 1);
  EXPECT_EQ(selection().GetSelectedObject(1), group);

  script.TypeText(3048, "a.example").PressItem(3058).OpenRow(3090, 1);
  host_.host().ui().Event(*palette, 203, lm::TM_DIALOG_ITEM_HIT);
  EXPECT_TRUE(script.empty());
  ASSERT_EQ(selection().GetSelectionCount(), 1);
  EXPECT_EQ(selection().GetSelectedObject(1), objects_[0]);
}

// A recorded assignment: the descriptor the palette writes, and what the
// module makes of descriptors it did not write.
class UrlReplay : public UrlPalette {
 protected:
  lm::ActionService& actions() { return *host_.host().services().action; }
  struct Items {
    bool stamp = true;
    uint32_t stampKey = 25116;
    std::string url = "www.replay.example";
    size_t urlBytes = 528;
    bool terminate = true;
    bool extra = false;
  };
  lm::ActionDescriptor* Descriptor(const Items& items) {
    lm::ActionWriter* writer = actions().NewWriter();
    if (items.stamp) actions().PutInteger(writer, items.stampKey, 8000010);
    lm::ColorRecord blue{};
    blue.components[2] = 65535;
    actions().PutColor(writer, 35911, &blue);
    std::string bytes(items.urlBytes, 'x');
    std::memcpy(bytes.data(), items.url.c_str(), std::min(items.url.size() + 1, bytes.size()));
    if (!items.terminate) std::replace(bytes.begin(), bytes.end(), '\0', 'x');
    actions().PutArray(writer, 35912, lm::kTypeByte, 35913, uint32_t(bytes.size()), bytes.data());
    actions().PutText(writer, 35914, "\x04");
    actions().PutBoolean(writer, 35915, 1);
    if (items.extra) actions().PutInteger(writer, 40000, 1);
    lm::ActionDescriptor* descriptor = nullptr;
    EXPECT_EQ(actions().CloseWriter(0, writer, &descriptor), 0);
    return descriptor;
  }
  int32_t Play(lm::ActionDescriptor* descriptor, uint32_t action = 26422) {
    lm::ActionPlayRecord record{lm::kReplayNoDialogs, action, &descriptor, 12345};
    procs().SendToolMessage(procs().FindToolByCode(lm::kUrlEngineToolCode), 0, lm::TM_ACTION_PLAY, &record);
    actions().DisposeDescriptor(descriptor);
    return record.result;
  }
};

TEST_F(UrlReplay, AWholeDescriptorGoesToEverySelectedObject) {
  Select({objects_[0], objects_[2]});
  EXPECT_EQ(Play(Descriptor({})), 0);
  EXPECT_EQ(UrlOf(objects_[0]), "http://www.replay.example");
  EXPECT_EQ(UrlOf(objects_[1]), "");
  EXPECT_EQ(UrlOf(objects_[2]), "http://www.replay.example");
  EXPECT_EQ(Play(Descriptor({}), 26423), 0);
  EXPECT_EQ(Play(Descriptor({}), 26424), -1);
}

TEST_F(UrlReplay, MalformedDescriptorsAssignNothing) {
  Items noStamp;
  noStamp.stamp = false;
  Items otherStamp;
  otherStamp.stampKey = 25117;
  Items unknownKey;
  unknownKey.extra = true;
  Items unterminated;
  unterminated.terminate = false;
  Items longUrl;
  longUrl.url = "http://" + std::string(300, 'a');
  Items shortArray;
  shortArray.urlBytes = 4;
  const struct {
    const char* name;
    Items items;
  } cases[] = {{"no stamp", noStamp},    {"another first key", otherStamp},   {"a key not in the table", unknownKey},
               {"no NUL", unterminated}, {"256 characters or more", longUrl}, {"cut before its NUL", shortArray}};
  Select({objects_[0], objects_[1]});
  auto& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  for (const auto& c : cases) {
    EXPECT_EQ(Play(Descriptor(c.items)), -1) << c.name;
    EXPECT_EQ(UrlOf(objects_[0]), "") << c.name;
    EXPECT_EQ(UrlOf(objects_[1]), "") << c.name;
  }
  EXPECT_EQ(undo.UndoStepCount(), steps);
}

}  // namespace

namespace {

// The Comments palette's rows follow the document; a list that becomes
// shorter keeps as many rows below its top row as it can.
class CommentsPalette : public UrlPalette {
 protected:
  lm::DialogWindow* OpenComments() {
    lm::CreatePaletteRecord record{1297, nullptr, 0};
    EXPECT_EQ(
        procs().SendToolMessage(procs().FindToolByCode(lm::kUrlEngineToolCode), 0, lm::TM_CREATE_PALETTE, &record), 1);
    return record.window;
  }
  void Comment(lm::ObjectRef object, int32_t times, int16_t append = 1) {
    for (int32_t n = 0; n < times; ++n)
      ASSERT_EQ(suite_->AddObjectComment(object, "Ann Lee[AL]", "c", nullptr, 0, 0, append), 0);
  }
  int32_t Rows(lm::DialogWindow* palette) { return procs().GetListRowCount(palette, 202); }
};

TEST_F(CommentsPalette, AShrinkingListKeepsTheRowsBelowItsTop) {
  for (const auto& [top, expected] : {std::pair{8, 2}, std::pair{3, 1}}) {
    // Seven comments on the first object and three on the second.
    Comment(objects_[0], 1, 0);
    Comment(objects_[0], 6);
    Comment(objects_[1], 1, 0);
    Comment(objects_[1], 2);
    lm::DialogWindow* palette = OpenComments();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(Rows(palette), 10);
    procs().SetListTopRow(palette, 202, top);
    ASSERT_EQ(procs().GetListTopRow(palette, 202), top);
    // One comment left on the first object: four rows.
    Comment(objects_[0], 1, 0);
    host_.host().ui().Event(*palette, 0, lm::TM_NOTIFY_DOCUMENT_CHANGED);
    EXPECT_EQ(Rows(palette), 4);
    EXPECT_EQ(procs().GetListTopRow(palette, 202), expected) << "top " << top;
    procs().ClosePalette(palette);
  }
}

}  // namespace

namespace {

// The Comments palette over selected text, over objects that are locked and
// over comments on other pages, as the registered user Ann Lee.
class CommentsOnText : public TextLinks {
 protected:
  CommentsOnText() {
    setenv("LUMARO_USER_NAME", "Ann Lee", 1);
    setenv("LUMARO_USER_INITIALS", "AL", 1);
  }
  ~CommentsOnText() override {
    unsetenv("LUMARO_USER_NAME");
    unsetenv("LUMARO_USER_INITIALS");
  }
  lm::DialogWindow* OpenComments() {
    lm::CreatePaletteRecord record{1297, nullptr, 0};
    EXPECT_EQ(
        procs().SendToolMessage(procs().FindToolByCode(lm::kUrlEngineToolCode), 0, lm::TM_CREATE_PALETTE, &record), 1);
    return record.window;
  }
  // New, the text typed and OK.
  void New(lm::DialogWindow* palette, const char* text) {
    host_.host().ui().script().TypeText(301, text).PressItem(1);
    host_.host().ui().Event(*palette, 203, lm::TM_DIALOG_ITEM_HIT);
    EXPECT_TRUE(host_.host().ui().script().empty());
  }
  std::vector<lm::CommentRef> Collected() {
    int32_t count = 0;
    lm::MemBlock entries = nullptr, texts = nullptr;
    EXPECT_EQ(suite_->CollectComments(nullptr, &count, &entries, &texts), 0);
    const auto* refs = static_cast<const lm::CommentRef*>(entries);
    std::vector<lm::CommentRef> all(refs, refs + count);
    procs().FreeMemBlock(entries);
    procs().FreeMemBlock(texts);
    return all;
  }
  bool Enabled(lm::DialogWindow* palette, int32_t item) { return procs().IsDialogItemEnabled(palette, item) != 0; }
  // For each character, whether its style carries `flag`.
  std::vector<bool> Flagged(uint32_t flag) {
    std::vector<bool> flagged;
    lm::TextRunTable* runs = procs().GetTextObjectRuns(text_);
    if (runs == nullptr) return flagged;
    const lm::TextRun* run = lm::RunsOf(runs);
    const lm::TextStyle* styles = lm::RunStylesOf(runs);
    for (int32_t i = 0; i < runs->runCount; ++i) {
      for (int32_t c = run[i].first; c < std::min(run[i + 1].first, 11); ++c)
        flagged.push_back((styles[run[i].style].flags & flag) != 0);
    }
    procs().FreeTextRuns(runs);
    return flagged;
  }
  // The reviewer chosen, then a click on the row.
  void ChooseAndSelect(lm::DialogWindow* palette, const char* reviewer, int32_t row) {
    procs().SetDialogItemText(palette, 206, reviewer);
    host_.host().ui().Event(*palette, 206, lm::TM_DIALOG_ITEM_HIT);
    lm::ListRowRecord record{};
    record.row = row;
    host_.host().ui().Event(*palette, 202, lm::TM_DIALOG_LIST_SELECT, &record);
  }
};

TEST_F(CommentsOnText, NewOnSelectedTextCommentsItsRunsAndTheListShowsIt) {
  lm::DialogWindow* palette = OpenComments();
  ASSERT_NE(palette, nullptr);
  EXPECT_FALSE(Enabled(palette, 203)) << "nothing selected";
  // Selected text alone offers New; a caret does not.
  Edit(6, 11);
  host_.host().ui().Event(*palette, 0, lm::TM_NOTIFY_ATTRIBUTES_CHANGED);
  EXPECT_TRUE(Enabled(palette, 203));
  New(palette, "check the spelling");
  Edit(8, 8);
  host_.host().ui().Event(*palette, 0, lm::TM_NOTIFY_ATTRIBUTES_CHANGED);
  EXPECT_FALSE(Enabled(palette, 203));
  procs().EndTextEdit();

  const std::vector<lm::CommentRef> found = Collected();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].object, text_);
  EXPECT_EQ(found[0].kind, 1);
  EXPECT_EQ(found[0].first, 6);
  EXPECT_EQ(found[0].end, 11);
  host_.host().ui().Event(*palette, 0, lm::TM_NOTIFY_DOCUMENT_CHANGED);
  EXPECT_EQ(procs().GetListRowCount(palette, 202), 1);
  ChooseAndSelect(palette, "Ann Lee", 1);
  EXPECT_TRUE(Enabled(palette, 204));
  EXPECT_TRUE(Enabled(palette, 205));

  // The same comment on "Hello" too: still one entry, reaching from the
  // first range to the end of the last.
  Edit(0, 5);
  ASSERT_EQ(suite_->AddTextComment(&Edited(), "Ann Lee[AL]", "check the spelling", nullptr, 0, 0, 1), 0);
  procs().EndTextEdit();
  const std::vector<lm::CommentRef> widened = Collected();
  ASSERT_EQ(widened.size(), 1u);
  EXPECT_EQ(widened[0].first, 0);
  EXPECT_EQ(widened[0].end, 11);

  // Remove takes it from both ranges, and the runs lose their comment flag;
  // undo brings it back.
  host_.host().ui().Event(*palette, 0, lm::TM_NOTIFY_DOCUMENT_CHANGED);
  ChooseAndSelect(palette, "Ann Lee", 1);
  ASSERT_TRUE(Enabled(palette, 205));
  host_.host().ui().Event(*palette, 205, lm::TM_DIALOG_ITEM_HIT);
  EXPECT_TRUE(Collected().empty());
  EXPECT_EQ(procs().GetListRowCount(palette, 202), 0);
  EXPECT_EQ(Flagged(lm::kRunComment), std::vector<bool>(11, false));
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Collected().size(), 1u);
}

TEST_F(CommentsOnText, ViewChangesTheUsersOwnTextCommentInEveryRecordAsOneStep) {
  // The user's comment on "Hello" and on "world" (two records, one entry),
  // and another reviewer's on "lo w".
  lm::DialogWindow* palette = OpenComments();
  Edit(0, 5);
  New(palette, "check the spelling");
  Edit(6, 11);
  ASSERT_EQ(suite_->AddTextComment(&Edited(), "Ann Lee[AL]", "check the spelling", nullptr, 0, 0, 1), 0);
  Edit(3, 7);
  ASSERT_EQ(suite_->AddTextComment(&Edited(), "Bob Roe[BR]", "too tight", nullptr, 0, 0, 1), 0);
  procs().EndTextEdit();
  auto view = [&](const char* reviewer, const char* typed) {
    ChooseAndSelect(palette, reviewer, 1);
    host_.host().ui().script().TypeText(400, typed).PressItem(1);
    host_.host().ui().Event(*palette, 204, lm::TM_DIALOG_ITEM_HIT);
    EXPECT_TRUE(host_.host().ui().script().empty());
  };
  auto comments = [&] {
    std::vector<std::string> all;
    int32_t count = 0;
    lm::MemBlock entries = nullptr, texts = nullptr;
    EXPECT_EQ(suite_->CollectComments(nullptr, &count, &entries, &texts), 0);
    for (int32_t n = 0; n < count; ++n) {
      const auto& ref = static_cast<const lm::CommentRef*>(entries)[n];
      const char* bytes = static_cast<const char*>(texts);
      all.push_back(std::string(bytes + ref.reviewerOffset) + " " + (bytes + ref.commentOffset) + " " +
                    std::to_string(ref.first) + "-" + std::to_string(ref.end));
    }
    procs().FreeMemBlock(entries);
    procs().FreeMemBlock(texts);
    return all;
  };
  const std::vector<std::string> before = comments();
  ASSERT_EQ(before, (std::vector<std::string>{"Ann Lee[AL] check the spelling 0-11", "Bob Roe[BR] too tight 3-7"}));
  // Another reviewer's comment is only shown: an OK changes nothing.
  const size_t steps = host_.host().undo().UndoStepCount();
  view("Bob Roe", "loosen it");
  EXPECT_EQ(comments(), before);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);

  view("Ann Lee", "mind the kerning");
  EXPECT_EQ(comments(), (std::vector<std::string>{"Ann Lee[AL] mind the kerning 0-11", "Bob Roe[BR] too tight 3-7"}));
  EXPECT_EQ(Flagged(lm::kRunComment), std::vector<bool>(11, true));
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(comments(), before);
}

TEST_F(CommentsOnText, ALockOfTheRowsObjectTurnsRemoveOffAndAnUnlockOn) {
  Select({objects_[0]});
  ASSERT_EQ(suite_->AddObjectComment(1, "Ann Lee[AL]", "mine", nullptr, 0, 0, 1), 0);
  lm::DialogWindow* palette = OpenComments();
  ChooseAndSelect(palette, "Ann Lee", 1);
  ASSERT_TRUE(Enabled(palette, 205));
  lm::ObjectRef object = objects_[0];
  procs().SetObjectFlags(object, lm::kObjectLocked, 1);
  procs().BroadcastMessage(lm::TM_NOTIFY_OBJECT_LOCKED, &object);
  EXPECT_FALSE(Enabled(palette, 205));
  procs().SetObjectFlags(object, lm::kObjectLocked, 0);
  procs().BroadcastMessage(lm::TM_NOTIFY_OBJECT_UNLOCKED, &object);
  EXPECT_TRUE(Enabled(palette, 205));
}

TEST_F(CommentsOnText, GoingToACommentOnAnotherPageMakesThatPageCurrentAndScrollsToIt) {
  lm::PageService& pages = *host_.host().services().page;
  const lm::PageRef first = pages.GetCurrentPage();
  lm::PageRef second = 0;
  ASSERT_EQ(pages.InsertPages(1, 1, 1, 0, &second), 0);
  ASSERT_EQ(pages.SetCurrentPage(second), 0);
  const lm::ObjectRef far = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, far), 0);
  const lm::ObjectPosition top{0, 0, 0};
  ASSERT_EQ(pages.PlaceObjectAt(&top, far), 0);
  const lm::FixedRect bounds{100 << 16, 400 << 16, 300 << 16, 800 << 16};
  ASSERT_EQ(procs().SetObjectBounds(&bounds, far), 0);
  ASSERT_EQ(suite_->AddObjectComment(far, "Bob Roe[BR]", "over here", nullptr, 0, 0, 1), 0);
  ASSERT_EQ(pages.SetCurrentPage(first), 0);

  lm::DialogWindow* palette = OpenComments();
  procs().SetDialogItemText(palette, 206, "All Reviewers");
  host_.host().ui().Event(*palette, 206, lm::TM_DIALOG_ITEM_HIT);
  ASSERT_EQ(procs().GetListRowCount(palette, 202), 1);
  lm::ListRowRecord row{};
  row.row = 1;
  host_.host().ui().Event(*palette, 202, lm::TM_DIALOG_LIST_DOUBLE_CLICK, &row);
  EXPECT_EQ(pages.GetCurrentPage(), second);
  ASSERT_EQ(selection().GetSelectionCount(), 1);
  EXPECT_EQ(selection().GetSelectedObject(1), far);
  // The object's centre (600, 200) is at the middle of the view.
  const lm::DrawState& state = *host_.host().globals().hostContext->drawState;
  ASSERT_EQ(state.viewTransformed, 1);
  platform::RECT client{};
  platform::GetClientRect(procs().GetMainWindow(), &client);
  lm::FixedRect page{};
  pages.GetPageRect(second, &page);
  const double* m = state.viewMatrix.m;
  EXPECT_NEAR(600 * m[0] + m[6], lm::FixedToDouble(page.left) + client.right / 2.0, 1e-6);
  EXPECT_NEAR(200 * m[4] + m[7], lm::FixedToDouble(page.top) + client.bottom / 2.0, 1e-6);
}

TEST_F(CommentsOnText, RestoringPalettesReopensItOnlyWhenItWasOpen) {
  const int16_t tool = procs().FindToolByCode(lm::kUrlEngineToolCode);
  procs().SendToolMessage(tool, 0, lm::TM_RESTORE_PALETTES, nullptr);
  EXPECT_EQ(procs().FindPalette(lm::kUrlEngineToolCode, 1297), nullptr);
  // Saved while open, as the host saves its palettes when it quits; the
  // close that follows cannot see where the palette stood and keeps that.
  lm::DialogWindow* palette = OpenComments();
  procs().SaveWindowState(palette, lm::kUrlEngineToolCode, 1070, 0, 0, 0, 0, 0);
  host_.host().keyedBlocks().SetWindowLayer(nullptr);
  procs().ClosePalette(palette);
  ASSERT_EQ(procs().FindPalette(lm::kUrlEngineToolCode, 1297), nullptr);
  procs().SendToolMessage(tool, 0, lm::TM_RESTORE_PALETTES, nullptr);
  EXPECT_NE(procs().FindPalette(lm::kUrlEngineToolCode, 1297), nullptr);
}

}  // namespace

namespace {

TEST_F(CommentsOnText, ItReopensAtItsSavedSizeWithTheListGrownAndTheButtonsUnderIt) {
  lm::DialogWindow* palette = OpenComments();
  ASSERT_EQ(palette->height, 198);
  const lm::Rect16 list = palette->Item(202)->rect, button = palette->Item(203)->rect;
  // The user pulls it 122 taller and wider; it keeps its width.
  platform::MoveWindow(static_cast<platform::HWND>(procs().GetDialogItemWindow(palette, 0)), 40, 60, 420, 320, 1);
  ASSERT_EQ(palette->height, 320);
  procs().SaveWindowState(palette, lm::kUrlEngineToolCode, 1070, 0, 0, 0, 0, 0);
  host_.host().keyedBlocks().SetWindowLayer(nullptr);
  procs().ClosePalette(palette);
  ASSERT_EQ(procs().FindPalette(lm::kUrlEngineToolCode, 1297), nullptr);
  procs().SendToolMessage(procs().FindToolByCode(lm::kUrlEngineToolCode), 0, lm::TM_RESTORE_PALETTES, nullptr);
  lm::DialogWindow* again = procs().FindPalette(lm::kUrlEngineToolCode, 1297);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->width, 300);
  EXPECT_EQ(again->height, 320);
  const lm::Rect16 grown = again->Item(202)->rect, moved = again->Item(203)->rect;
  EXPECT_EQ(grown.top, list.top);
  EXPECT_EQ(grown.bottom, list.bottom + 122);
  EXPECT_EQ(moved.top, button.top + 122);
  EXPECT_EQ(moved.bottom, button.bottom + 122);
}

TEST_F(CommentsOnText, TheSuitesRefreshRebuildsTheOpenPalette) {
  lm::DialogWindow* palette = OpenComments();
  procs().SetDialogItemText(palette, 206, "All Reviewers");
  host_.host().ui().Event(*palette, 206, lm::TM_DIALOG_ITEM_HIT);
  ASSERT_EQ(suite_->AddObjectComment(objects_[1], "Bob Roe[BR]", "late", nullptr, 0, 0, 1), 0);
  ASSERT_EQ(procs().GetListRowCount(palette, 202), 0) << "no change heard yet";
  suite_->RefreshComments();
  EXPECT_EQ(procs().GetListRowCount(palette, 202), 1);
}

}  // namespace
