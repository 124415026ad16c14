// Type styles: entries made, redefined and deleted from a record, and the
// text that uses them brought up to date.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fontstyler_fixture.h"
#include "host/alerts.h"
#include "host/undo.h"
#include "host_testing/thread_time.h"
#include "sdk/fixed.h"
#include "style_lists.h"
#include "style_sheet_entries.h"
#include "style_updates.h"

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;

constexpr const char* kStyledFirst = "/pages/0/layers/0/objects/0";
constexpr const char* kStyledSecond = "/pages/0/layers/0/objects/1";
constexpr uint32_t kFollowsAll = ~0u;

// A text of two runs that use character style `style`: the first sets its own
// size (10 pt), the second follows the style in everything; a third style
// slot is free but still names the style.
json StyledText(double top, int32_t style) {
  json text = TextObject(top, "Own size, style size", {{0, false}, {9, true}});
  text["content"]["styles"] = json::array(
      {{{"font", "DejaVu Sans"},
        {"size", 10.0},
        {"style", 0},
        {"charStyle", style},
        {"ownMask", kFollowsAll & ~uint32_t(lm::kSelectSize)}},
       {{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 0}, {"charStyle", style}, {"ownMask", kFollowsAll}}});
  return text;
}

class StyleEntries : public EngineTest {
 protected:
  // The records' releases run while the engine can still reach the host.
  ~StyleEntries() override { host_.host().undo().Clear(); }
  size_t Alerts() { return host_.host().alerts().shown().size(); }
  std::vector<lm::TextStyle> Styles(lm::ObjectRef object) {
    lm::TextObjectInfo info{};
    EXPECT_EQ(procs().GetTextObjectInfo(object, &info), 0);
    return std::vector<lm::TextStyle>(info.styles, info.styles + info.runs->styleCount);
  }
  std::vector<lm::ParagraphFormat> Formats(lm::ObjectRef object) {
    lm::TextObjectInfo info{};
    EXPECT_EQ(procs().GetTextObjectInfo(object, &info), 0);
    const lm::ParagraphFormat* formats = lm::FormatsOf(const_cast<lm::TextStyleBlock*>(info.paragraphs));
    return std::vector<lm::ParagraphFormat>(formats, formats + info.paragraphs->formatCount);
  }
  // A record of the given size that knows only its size.
  static TypeAttributes SizeRecord(double size) {
    TypeAttributes record = DefaultTypeAttributes();
    ClearKnown(record);
    ClearChanged(record);
    record.size = size;
    record.charKnown = kCharSize;
    record.charStyleMask = ~0u;
    record.paraStyleMask = ~0u;
    return record;
  }
  int32_t MakeCharacter(const char* name, double size, int32_t basedOn) {
    StyleOptions options;
    options.makeCharacter = 1;
    options.charBasedOn = basedOn;
    std::strncpy(options.name, name, sizeof options.name - 1);
    CreateTypeStyles(SizeRecord(size), options);
    return FindCharacterStyleByName(name);
  }
  int32_t MakeParagraph(const char* name, double spaceAfter, int32_t basedOn) {
    TypeAttributes record = SizeRecord(12);
    record.spaceAfter = spaceAfter;
    record.paraKnownA = kParaASpaceAfter;
    StyleOptions options;
    options.makeParagraph = 1;
    options.paraBasedOn = basedOn;
    std::strncpy(options.name, name, sizeof options.name - 1);
    CreateTypeStyles(record, options);
    return FindParagraphStyleByName(name);
  }
  static double SizeOf(const lm::TextStyle& style) { return style.size + style.sizeFraction / 65536.0; }
};

TEST_F(StyleEntries, ARedefinedStyleReachesTheTextKeepingWhatRunsSetThemselves) {
  Open(DocumentOf(json::array({StyledText(100, 1), StyledText(200, 1)})));
  StyleOptions options;
  options.makeCharacter = 1;
  RedefineTypeStyles(SizeRecord(20), options, 1, 0);
  for (const char* path : {kStyledFirst, kStyledSecond}) {
    const std::vector<lm::TextStyle> styles = Styles(At(path));
    ASSERT_EQ(styles.size(), 2u) << path;
    EXPECT_EQ(SizeOf(styles[0]), 10.0) << path;
    EXPECT_EQ(SizeOf(styles[1]), 20.0) << path;
    EXPECT_EQ(styles[1].charStyleId, 1) << path;
  }
  EXPECT_EQ(SizeOf(procs().GetStyleEntry(1)->style), 20.0);
}

TEST_F(StyleEntries, AStyleThreeLevelsDownIsRebuiltAfterItsParents) {
  Open(DocumentOf(json::array()));
  const int32_t top = MakeCharacter("Top", 12, 0);
  const int32_t middle = MakeCharacter("Middle", 12, top);
  const int32_t bottom = MakeCharacter("Bottom", 12, middle);
  ASSERT_TRUE(top != 0 && middle != 0 && bottom != 0) << top << " " << middle << " " << bottom;
  // The bottom one sets its own italic; the others follow.
  procs().LockStyleEntries();
  lm::CharacterStyleEntry& entry = *procs().GetStyleEntry(bottom);
  entry.style.face = lm::kFaceItalic;
  entry.style.ownMask = CompareTextStyles(entry.style, procs().GetStyleEntry(middle)->style);
  procs().UnlockStyleEntries();
  EXPECT_EQ(procs().GetStyleEntry(middle)->style.ownMask, 0u);

  // The list names the children before their parents.
  StyleIdList list{top, -bottom, -middle};
  procs().LockStyleEntries();
  procs().GetStyleEntry(top)->style.size = 30;
  procs().UnlockStyleEntries();
  RebuildCharacterStyle(list, bottom);
  EXPECT_EQ(list, (StyleIdList{top, bottom, middle}));
  EXPECT_EQ(procs().GetStyleEntry(middle)->style.size, 30);
  EXPECT_EQ(procs().GetStyleEntry(bottom)->style.size, 30);
  EXPECT_EQ(procs().GetStyleEntry(bottom)->style.face, lm::kFaceItalic);

  // The walk collects all three levels below the root, each once.
  StyleIdList collected{top};
  CollectDerivedStyles(collected, true);
  EXPECT_EQ(collected, (StyleIdList{top, -middle, -bottom}));
}

TEST_F(StyleEntries, BasedOnADescendantIsRefusedWithOneAlert) {
  Open(DocumentOf(json::array()));
  const int32_t parent = MakeCharacter("Parent", 12, 0);
  const int32_t child = MakeCharacter("Child", 14, parent);
  const int32_t paraParent = MakeParagraph("Parent", 6, 0);
  const int32_t paraChild = MakeParagraph("Child", 8, paraParent);
  const size_t before = Alerts();
  StyleOptions options;
  options.makeCharacter = options.makeParagraph = 1;
  options.charBasedOn = child;
  options.paraBasedOn = paraChild;
  RedefineTypeStyles(SizeRecord(16), options, parent, paraParent);
  EXPECT_EQ(Alerts(), before + 1);
  EXPECT_EQ(procs().GetStyleEntry(parent)->basedOn, 0);
  EXPECT_EQ(procs().GetTypeStyle(paraParent)->basedOn, 0);
  // The redefinition went on: the parent has its new size, and so has the child that follows it.
  EXPECT_EQ(procs().GetStyleEntry(parent)->style.size, 16);
  EXPECT_EQ(procs().GetStyleEntry(child)->style.size, 14);
  EXPECT_TRUE(IsStyleBasedOn(child, parent, true));
  EXPECT_FALSE(IsStyleBasedOn(parent, child, true));
}

TEST_F(StyleEntries, DeletingAParentReBasesItsChildrenWithTheirRecordsUnchanged) {
  Open(DocumentOf(json::array()));
  const int32_t grand = MakeParagraph("Grand", 4, 0);
  const int32_t parent = MakeParagraph("Parent", 6, grand);
  const int32_t child = MakeParagraph("Child", 8, parent);
  const lm::ParagraphFormat before = procs().GetTypeStyle(child)->format;
  DeleteTypeStyle(parent, false);
  const lm::ParagraphStyleEntry& entry = *procs().GetTypeStyle(child);
  EXPECT_EQ(entry.basedOn, grand);
  EXPECT_EQ(entry.format.spaceAfter, before.spaceAfter);
  EXPECT_EQ(entry.format.ownMask,
            procs().CompareParagraphFields(&entry.format, &procs().GetTypeStyle(grand)->format, ~0u));
  EXPECT_NE(procs().GetTypeStyle(parent)->flags & lm::kStyleHidden, 0u);
  EXPECT_EQ(FindParagraphStyleByName("Parent"), 0);
  // Deleting the root leaves the child based on nothing, owning everything.
  DeleteTypeStyle(grand, false);
  EXPECT_EQ(procs().GetTypeStyle(child)->basedOn, 0);
  EXPECT_EQ(procs().GetTypeStyle(child)->format.ownMask, ~0u);
  EXPECT_EQ(FirstVisibleParagraphStyle(), procs().GetTypeStyle(1) != nullptr ? 1 : child);
}

TEST_F(StyleEntries, ClearingADeletedStyleTakesItsIdOffUsedAndUnusedSlots) {
  Open(DocumentOf(json::array({StyledText(100, 1)})));
  // The runs take one style: one slot is left unused, naming the style still.
  std::vector<lm::TextStyle> styles = Styles(At(kStyledFirst));
  styles[0] = styles[1];
  ASSERT_EQ(procs().SetTextObjectStyles(At(kStyledFirst), styles.data(), 2), 0);
  styles = Styles(At(kStyledFirst));
  ASSERT_EQ(styles.size(), 2u);
  ASSERT_EQ(styles[0].useCount + styles[1].useCount, 1);
  ASSERT_EQ(styles[0].charStyleId + styles[1].charStyleId, 2);
  StyleIdList list{1};
  ChangedTexts changed;
  UpdateTextOfStyles(list, true, true, changed);
  for (const lm::TextStyle& style : Styles(At(kStyledFirst))) EXPECT_EQ(style.charStyleId, 0);
}

TEST_F(StyleEntries, ARulerJoinsAParagraphOnlyWhereItFollowsTheStyle) {
  json first = TextObject(100, "One\rTwo", {{0, false}});
  first["content"]["formats"] =
      json::array({{{"alignment", 0}, {"styleId", 1}, {"ownMask", kFollowsAll}},
                   {{"alignment", 0}, {"styleId", 1}, {"ownMask", kFollowsAll & ~uint32_t(lm::kParaRuler)}}});
  first["content"]["paragraphs"] = json::array({{{"first", 0}, {"format", 0}}, {{"first", 4}, {"format", 1}}});
  Open(DocumentOf(json::array({first})));
  StyleIdList list{1};
  ChangedTexts changed;
  UpdateTextOfStyles(list, false, false, changed);
  changed.RefreshAll();
  const std::vector<lm::ParagraphFormat> formats = Formats(At(kStyledFirst));
  ASSERT_EQ(formats.size(), 2u);
  EXPECT_NE(formats[0].rulerIndex, 0u);
  EXPECT_EQ(formats[1].rulerIndex, 0u);
  EXPECT_EQ(formats[0].spaceAfter, lm::DoubleToFixed(6.0));
  EXPECT_EQ(formats[1].spaceAfter, lm::DoubleToFixed(6.0));
}

int16_t RefuseGrowth(lm::MemBlock*, uint32_t) { return -108; }
std::vector<lm::ObjectRef> gRecalced;
int32_t (*gRecalc)(lm::ObjectRef) = nullptr;
int32_t CountingRecalc(lm::ObjectRef object) {
  gRecalced.push_back(object);
  return gRecalc(object);
}

TEST_F(StyleEntries, TextsAreRefreshedEvenWhenTheChangedListCannotGrow) {
  Open(DocumentOf(json::array({StyledText(100, 1), Rectangle(150), StyledText(200, 1), StyledText(300, 1)})));
  gRecalced.clear();
  gRecalc = procs().RecalcTextObject;
  procs().RecalcTextObject = &CountingRecalc;
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused);
    gRecalced.clear();
    if (refused) procs().ResizeMemBlock = &RefuseGrowth;
    StyleOptions options;
    options.makeCharacter = 1;
    RedefineTypeStyles(SizeRecord(refused ? 30 : 24), options, 1, 0);
    // Each text once, the third one too when it did not fit the list.
    EXPECT_EQ(gRecalced, (std::vector<lm::ObjectRef>{At(kStyledFirst), At("/pages/0/layers/0/objects/2"),
                                                     At("/pages/0/layers/0/objects/3")}));
    EXPECT_EQ(SizeOf(Styles(At("/pages/0/layers/0/objects/3"))[1]), refused ? 30.0 : 24.0);
  }
}

TEST_F(StyleEntries, SettingACharacterStyleKeepsTheParagraphSide) {
  Open(DocumentOf(json::array()));
  TypeAttributes record = DefaultTypeAttributes();
  record.styleKnown = kStylePara;
  record.paraStyleId = 1;
  record.paraStyleMask = 0x1234;
  record.spaceAfter = 9;
  record.paraKnownA = kParaASpaceAfter;
  const int32_t character = MakeCharacter("Body", 15, 0);
  SetTypeStyleIds(record, 0, character, false);
  EXPECT_EQ(record.paraStyleId, 1);
  EXPECT_EQ(record.paraStyleMask, 0x1234u);
  EXPECT_EQ(record.spaceAfter, 9);
  EXPECT_EQ(record.paraKnownA, uint32_t(kParaASpaceAfter));
  EXPECT_EQ(record.charStyleId, character);
  EXPECT_EQ(record.size, 15);
  EXPECT_EQ(record.styleChanged & kStyleChar, kStyleChar);
  EXPECT_EQ(record.styleChanged & kStylePara, 0);
  // With neither id, the record applies no style of either kind.
  SetTypeStyleIds(record, 0, 0, false);
  EXPECT_EQ(record.charStyleId, 0);
  EXPECT_EQ(record.paraStyleId, 0);
  EXPECT_EQ(record.styleChanged, kStyleChar | kStylePara);
}

TEST_F(StyleEntries, NamesKeepThirtyOneCharactersAndLookupsSkipDeletedOnes) {
  Open(DocumentOf(json::array()));
  const std::string longName(40, 'n');
  MakeCharacter(longName.c_str(), 12, 0);
  const int32_t id = FindCharacterStyleByName(std::string(31, 'n').c_str());
  ASSERT_NE(id, 0);
  // A double-byte character is not cut in half at the limit.
  globals().doubleByteText = 1;
  std::string wide(30, 'a');
  wide += "\x82\xA0";
  StyleOptions options;
  options.makeParagraph = 1;
  std::strncpy(options.name, wide.c_str(), sizeof options.name - 1);
  CreateTypeStyles(SizeRecord(12), options);
  int32_t last = 0;
  for (int32_t at = FirstVisibleParagraphStyle(); at != 0; at = NextVisibleParagraphStyle(at)) last = at;
  EXPECT_EQ(std::string(procs().GetTypeStyle(last)->name), std::string(30, 'a'));
  EXPECT_EQ(FindCharacterStyleByName("body"), 0);
  DeleteTypeStyle(id, true);
  EXPECT_EQ(FindCharacterStyleByName(std::string(31, 'n').c_str()), 0);
}

TEST_F(StyleEntries, ARedefinitionUndoesAndRedoesWithItsText) {
  Open(DocumentOf(json::array({StyledText(100, 1)})));
  const lm::CharacterStyleEntry before = *procs().GetStyleEntry(1);
  StyleOptions options;
  options.makeCharacter = 1;
  options.includeFill = 1;
  RedefineTypeStyles(SizeRecord(20), options, 1, 0);
  ASSERT_EQ(SizeOf(Styles(At(kStyledFirst))[1]), 20.0);
  lm::host::Undo& undo = host_.host().undo();
  // The history's census counts the fill ink the saved entry holds, once.
  ASSERT_NE(before.flags & lm::kStyleSetsFill, 0u);
  ASSERT_NE(before.style.ink, 0u);
  std::vector<uint32_t> inks(before.style.ink + 1), strokes(4);
  lm::UndoCensusTables tables{strokes.data(), uint32_t(strokes.size()), inks.data(), uint32_t(inks.size())};
  undo.Census(&tables);
  EXPECT_EQ(inks[before.style.ink], 1u);
  EXPECT_EQ(std::count(strokes.begin(), strokes.end(), 0u), 4);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(std::memcmp(procs().GetStyleEntry(1), &before, sizeof before), 0);
  EXPECT_EQ(SizeOf(Styles(At(kStyledFirst))[1]), SizeOf(before.style));
  EXPECT_EQ(SizeOf(Styles(At(kStyledFirst))[0]), 10.0);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(SizeOf(Styles(At(kStyledFirst))[1]), 20.0);
}

TEST_F(StyleEntries, AParagraphStylesRulerGoesAndComesBackWithUndo) {
  Open(DocumentOf(json::array()));
  const std::vector<uint8_t> ruler(
      static_cast<const uint8_t*>(procs().GetTypeStyleData(1)),
      static_cast<const uint8_t*>(procs().GetTypeStyleData(1)) + procs().GetTypeStyleDataSize(1));
  ASSERT_FALSE(ruler.empty());
  StyleOptions options;
  options.makeParagraph = 1;
  RedefineTypeStyles(SizeRecord(12), options, 0, 1);
  EXPECT_EQ(procs().GetTypeStyleDataSize(1), 0u);
  EXPECT_EQ(procs().GetTypeStyle(1)->format.rulerIndex, 0u);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(host_.host().undo().UndoStep(), 0);
    ASSERT_EQ(procs().GetTypeStyleDataSize(1), ruler.size()) << round;
    EXPECT_EQ(std::memcmp(procs().GetTypeStyleData(1), ruler.data(), ruler.size()), 0) << round;
    EXPECT_NE(procs().GetTypeStyle(1)->format.rulerIndex, 0u);
    ASSERT_EQ(host_.host().undo().RedoStep(), 0);
    EXPECT_EQ(procs().GetTypeStyleDataSize(1), 0u) << round;
  }
}

TEST_F(StyleEntries, ADeletionIsUndoneAndBecomesFinalWhenItLeavesTheHistory) {
  Open(DocumentOf(json::array({StyledText(100, 1)})));
  const int32_t child = MakeCharacter("Child", 14, 1);
  // The second run uses the child, which the deletion re-bases and keeps.
  std::vector<lm::TextStyle> styles = Styles(At(kStyledFirst));
  styles[1].charStyleId = child;
  ASSERT_EQ(procs().SetTextObjectStyles(At(kStyledFirst), styles.data(), 2), 0);
  DeleteTypeStyle(1, true);
  EXPECT_EQ(FindCharacterStyleByName("Emphasis"), 0);
  EXPECT_EQ(procs().GetStyleEntry(child)->basedOn, 0);
  // The text keeps the id while the deletion may still be undone.
  EXPECT_EQ(Styles(At(kStyledFirst))[0].charStyleId, 1);
  lm::host::Undo& undo = host_.host().undo();
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(FindCharacterStyleByName("Emphasis"), 1);
  EXPECT_EQ(procs().GetStyleEntry(child)->basedOn, 1);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(FindCharacterStyleByName("Emphasis"), 0);
  undo.Clear();
  EXPECT_EQ(procs().GetStyleEntry(1), nullptr);
  EXPECT_EQ(Styles(At(kStyledFirst))[0].charStyleId, 0);
  EXPECT_EQ(Styles(At(kStyledFirst))[1].charStyleId, child);
  EXPECT_NE(procs().GetStyleEntry(child), nullptr);
}

lm::UndoRecord* NoUndoRecord(const lm::UndoProcHandle*, uint32_t) { return nullptr; }

TEST_F(StyleEntries, ADeletionThatCannotBeUndoneIsFinalAtOnce) {
  Open(DocumentOf(json::array({StyledText(100, 1)})));
  procs().NewUndoRecord = &NoUndoRecord;
  DeleteTypeStyle(1, true);
  EXPECT_EQ(procs().GetStyleEntry(1), nullptr);
  for (const lm::TextStyle& style : Styles(At(kStyledFirst))) EXPECT_EQ(style.charStyleId, 0);
}

TEST_F(StyleEntries, ReleasingAnUndoneDeletionLeavesTheEntryAndTheText) {
  Open(DocumentOf(json::array({StyledText(100, 1)})));
  DeleteTypeStyle(1, true);
  lm::host::Undo& undo = host_.host().undo();
  ASSERT_EQ(undo.UndoStep(), 0);
  undo.Clear();
  EXPECT_EQ(FindCharacterStyleByName("Emphasis"), 1);
  EXPECT_EQ(Styles(At(kStyledFirst))[1].charStyleId, 1);
}

TEST_F(StyleEntries, TheListsShowOneEntryANameAndNeverOfferAStylesDescendants) {
  Open(DocumentOf(json::array()));
  while (const int32_t id = FirstVisibleCharacterStyle()) DeleteTypeStyle(id, true);
  while (const int32_t id = FirstVisibleParagraphStyle()) DeleteTypeStyle(id, false);
  const std::string none = NoneStyleText();
  const int32_t body = MakeCharacter("Body", 12, 0);
  MakeParagraph("Body", 6, 0);
  const int32_t lower = MakeCharacter("body", 12, 0);
  const int32_t child = MakeCharacter("Child", 12, body);
  MakeCharacter("Grandchild", 12, child);
  MakeCharacter("Apart", 12, 0);
  EXPECT_EQ(StylePopupEntries(2, true), (std::vector<std::string>{none, "C  - Apart", "C\xB6 - Body", "C  - body",
                                                                  "C  - Child", "C  - Grandchild"}));
  EXPECT_EQ(StylePopupEntries(1, false), (std::vector<std::string>{"C\xB6 - Body"}));
  EXPECT_EQ(BasedOnEntries(0, true, "Body"), (std::vector<std::string>{none, "C  - Apart", "C  - body"}));
  EXPECT_EQ(BasedOnEntries(0, false, "Child"), (std::vector<std::string>{"C  - Apart", "C\xB6 - Body", "C  - body"}));
  EXPECT_EQ(FindStyleIdOfEntry("C  - body", 0), lower);
  EXPECT_EQ(FindStyleIdOfEntry("C\xB6 - Body+++", 0), body);
  EXPECT_EQ(FindStyleIdOfEntry("C\xB6 - Body", 1), FindParagraphStyleByName("Body"));
  EXPECT_EQ(FindStyleIdOfEntry("None", 0), 0);
  const struct {
    const char* name;
    bool valid;
  } names[] = {{"Body", true}, {"", false}, {" Body", false}, {"Bo+dy", false}, {"Body 2", true}};
  for (const auto& [name, valid] : names) EXPECT_EQ(IsValidStyleName(name), valid) << name;
}

// Texts of 100 runs each, every run using style 1, every other one with a size of its own.
json ManyRuns(int32_t texts) {
  json objects = json::array();
  for (int32_t t = 0; t < texts; ++t) {
    json text = StyledText(10 + t, 1);
    std::string chars;
    json runs = json::array();
    for (int32_t r = 0; r < 100; ++r) {
      runs.push_back({{"first", 2 * r}, {"style", r % 2}});
      chars += "ab";
    }
    text["content"]["chars"] = chars;
    text["content"]["runs"] = runs;
    objects.push_back(text);
  }
  return DocumentOf(objects);
}

TEST_F(StyleEntries, ARedefinitionCostsInProportionToTheRunsThatUseTheStyle) {
  StyleOptions options;
  options.makeCharacter = 1;
  // The least processor time of five redefinitions in a document of TEXTS
  // texts of 100 runs: this thread's own time, which other processes' load
  // does not add to.
  const auto costOf = [&](int32_t texts) {
    Open(ManyRuns(texts));
    EXPECT_EQ(Styles(At("/pages/0/layers/0/objects/" + std::to_string(texts - 1))).size(), 2u);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
      const double start = lm::testing::ThreadMilliseconds();
      RedefineTypeStyles(SizeRecord(20 - round), options, 1, 0);
      best = std::min(best, lm::testing::ThreadMilliseconds() - start);
    }
    EXPECT_EQ(SizeOf(Styles(At("/pages/0/layers/0/objects/" + std::to_string(texts - 1)))[1]), 16.0);
    host_.host().undo().Clear();
    return best;
  };
  // Four times the runs cost four times as much, where a cost that grows
  // with their square costs sixteen times: the bound on the ratio lies
  // between the two, with room for the caches' share.
  const double fiveThousand = costOf(50);
  const double twentyThousand = costOf(200);
  EXPECT_LE(twentyThousand, 8 * fiveThousand) << fiveThousand << " ms, then " << twentyThousand << " ms";
}

TEST(LengthPrefixedTexts, AJoinIsCutAt255Characters) {
  std::vector<uint8_t> a(201, 'a'), b(101, 'b'), out(256, 0);
  a[0] = 200;
  b[0] = 100;
  JoinToLengthPrefixed(a.data(), b.data(), out.data());
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[200], 'a');
  EXPECT_EQ(out[201], 'b');
  EXPECT_EQ(out[255], 'b');
  const uint8_t plus[] = {3, 'a', '+', 'b'};
  const uint8_t none[] = {2, 'a', 'b', '+'};
  EXPECT_TRUE(HasPlusSign(plus));
  EXPECT_FALSE(HasPlusSign(none));
}

}  // namespace
