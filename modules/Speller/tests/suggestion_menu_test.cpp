// The suggestion menu a right click on a misspelled word shows, and what each
// of its items does to the text and the user word list.
#include "host/documents.h"
#include "host/text.h"
#include "host/ui_script.h"
#include "speller_fixture.h"

namespace lm::speller::testing {
namespace {

class SuggestionMenu : public StartedSpeller {
 protected:
  ObjectRef OpenText(const std::string& text, json flags = json::array()) {
    Open(Document({{PlainTextObject(text, flags)}}));
    PageService& pages = *host_->host().services().page;
    return pages.GetObjectByIndex(pages.GetLayerByIndex(pages.GetPageByIndex(1), 1), 1);
  }
  // A right click at a page point, the popup's `item` chosen.
  std::string RightClick(double x, double y, const std::string& item) {
    host::UserAction click{host::UserAction::Kind::kContextClick};
    click.point[0] = x;
    click.point[1] = y;
    click.text = item;
    return host_->host().ui().Play(click);
  }
  std::string Chars(ObjectRef object) {
    TextObjectInfo info{};
    if (host_->host().procs().GetTextObjectInfo(object, &info) != 0 || info.chars == nullptr) return "?";
    return std::string(info.chars, size_t(info.length));
  }
  // The auto-correct list's replacement of `word`, "" when not listed.
  std::string Learnt(const char* word) {
    void* table = nullptr;
    if (host_->host().broker().Acquire(kSortedArraySuiteName, 1, &table) != 0) return "?";
    const auto& suite = *static_cast<SortedArraySuite*>(table);
    auto list = *static_cast<SortedArray*>(host_->host().procs().GetToolDataBlock(tool_));
    char key[33] = {};
    std::strncpy(key, word, 32);
    int32_t id = 0;
    std::string value;
    if (suite.Find(list, key, &id) != 0) value = static_cast<const char*>(suite.ValueOf(list, id));
    host_->host().broker().Release(kSortedArraySuiteName, 1);
    return value;
  }
  std::vector<std::string> LastPopup() const {
    std::vector<std::string> lines;
    const auto& popups = host_->host().ui().shownPopups();
    if (popups.empty()) return lines;
    for (const auto& line : popups.back().lines) lines.push_back(line.text + (line.enabled ? "" : " (off)"));
    return lines;
  }
};

// "teh" sits in the first line of the text at (72, 72).
constexpr double kTehX = 78, kCatX = 102, kLineY = 80;

TEST_F(SuggestionMenu, ASuggestionReplacesTheWordAsOneUndoStep) {
  const ObjectRef object = OpenText("teh cat");
  const size_t steps = host_->host().undo().UndoStepCount();
  ASSERT_EQ(RightClick(kTehX, kLineY, "the"), "");
  const std::vector<std::string> expected = {"the", "- (off)", "&Add Word", "&Ignore Word", "- (off)", "&Cancel"};
  EXPECT_EQ(LastPopup(), expected);
  EXPECT_EQ(Chars(object), "the cat");
  EXPECT_EQ(host_->host().globals().hostContext->editObject, -1) << "the menu ended the editing it started";
  EXPECT_EQ(Learnt("teh"), "the") << "the pair is kept for replace-as-you-type";
  EXPECT_EQ(host_->host().undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(host_->host().undo().UndoText(), "Undo Replace Misspelled Word");
  ASSERT_EQ(host_->host().undo().UndoStep(), 0);
  EXPECT_EQ(Chars(object), "teh cat");
}

TEST_F(SuggestionMenu, AddWordAndIgnoreWordTeachTheDictionary) {
  const ObjectRef object = OpenText("teh cta");
  for (const auto& [x, item] : {std::pair{kTehX, "&Add Word"}, std::pair{kCatX, "&Ignore Word"}}) {
    ASSERT_EQ(RightClick(x, kLineY, item), "") << item;
    EXPECT_NE(RightClick(x, kLineY, ""), "") << item << ": the word is known now, no menu";
  }
  EXPECT_EQ(Chars(object), "teh cta");
  EXPECT_NE(host_->host().procs().FindPrefBlock(kSpel, 3, -9876), 0) << "the change is stamped";
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(SuggestionMenu, NoMenuWhereThereIsNothingToSuggest) {
  OpenText("teh cat");
  EXPECT_NE(RightClick(kCatX, kLineY, ""), "") << "a correct word";
  EXPECT_NE(RightClick(300, 300, ""), "") << "no object there";
  const ObjectRef locked = OpenText("teh cat", {"locked"});
  EXPECT_NE(RightClick(kTehX, kLineY, "the"), "") << "a locked object";
  EXPECT_EQ(Chars(locked), "teh cat");
  OpenText("teh cat");
  EXPECT_EQ(RightClick(kTehX, kLineY, "&Cancel"), "");
  EXPECT_EQ(host_->host().globals().hostContext->editObject, -1);
}

// A full-width word is offered the suggestions of its single-byte form, and
// replaced by the full-width form of the one chosen: 130, then a small
// letter plus 32.
TEST_F(SuggestionMenu, AFullWidthWordGetsAFullWidthReplacement) {
  host_->host().globals().doubleByteText = 1;
  // "teh" in full width: bytes 130 148 130 133 130 136, as the document file
  // writes them (code page 1252).
  const ObjectRef object = OpenText("\u201A\u201D\u201A\u2026\u201A\u02C6 cat");
  ASSERT_EQ(RightClick(80, kLineY, "the"), "");
  EXPECT_EQ(Chars(object), "\x82\x94\x82\x88\x82\x85 cat");
}

// A change of the user word list has the texts that carry marks drawn
// again, the one in edit and the others alike; unmarked texts are left.
TEST_F(SuggestionMenu, ANewUserWordRedrawsTheMarkedTexts) {
  const json marked = {{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 0}, {"flags", int32_t(kRunMisspelled)}};
  const json plain = {{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 0}};
  json clicked = lm::testing::TextObject("teh cat", {{{"first", 0}, {"style", 0}}}, {marked});
  json other = lm::testing::TextObject("zzq", {{{"first", 0}, {"style", 1}}}, {plain, marked});
  json unmarked = lm::testing::TextObject("qqz", {{{"first", 0}, {"style", 0}}}, {plain});
  other["bounds"] = other["frame"] = {300.0, 72.0, 340.0, 300.0};
  unmarked["bounds"] = unmarked["frame"] = {400.0, 72.0, 440.0, 300.0};
  Open(Document({{clicked, other, unmarked}}));
  std::vector<FixedRect>& redrawn = host_->host().documents().invalidatedRects();
  redrawn.clear();
  ASSERT_EQ(RightClick(kTehX, kLineY, "&Add Word"), "");
  ASSERT_EQ(redrawn.size(), 2u);
  EXPECT_LT(FixedToDouble(redrawn[0].top), 100);
  EXPECT_NEAR(FixedToDouble(redrawn[1].top), 300, 2);
}

}  // namespace
}  // namespace lm::speller::testing
