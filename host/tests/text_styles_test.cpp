// Tests of the style side of the text model through the host's operations:
// continuous and accumulating reads, the keep masks and flag changes, whole
// paragraphs, defaults, the staged style, rulers, style sheets, double-byte
// text, and the import sequences a test module plays.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/documents.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/text.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "probe_messages.h"
#include "sdk/fixed.h"
#include "text_probe_messages.h"

namespace {

using lm::ParagraphFormat;
using lm::TextRecord;
using lm::TextStyle;

class TextStylesTest : public ::testing::Test {
 protected:
  TextStylesTest() {
    modules.Start({"shellprobe", "textprobe"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::HostContext& context() { return *host().globals().hostContext; }
  TextRecord** edited() { return &context().activeText; }

  // A text object with `chars`; characters [boldFrom, boldTo) bold.
  lm::ObjectRef TextObject(const std::string& chars, int32_t boldFrom = 0, int32_t boldTo = 0) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
    EXPECT_EQ(procs().SetEditObject(object), 0);
    procs().InsertText(chars.data(), int32_t(chars.size()), edited());
    if (boldTo > boldFrom) Bold(boldFrom, boldTo);
    procs().EndTextEdit();
    return object;
  }
  void Bold(int32_t from, int32_t to) {
    procs().SetTextSelection(from, to, edited());
    TextStyle bold{};
    bold.face = lm::kFaceBold;
    procs().SetTextStyle(lm::kSelectFace, &bold, 0, edited());
  }
  void ClearUnions() { host().globals().faceUnion = 0, host().globals().runFlagUnion = 0; }
  std::vector<uint32_t> Broadcasts(uint32_t code) {
    std::vector<uint32_t> found;
    for (const auto& m : host().messages().sent()) {
      if (m.target == lm::host::MessageTarget::Broadcast && m.code == code) found.push_back(m.code);
    }
    return found;
  }

  lm::testing::ModuleHost modules;
};

constexpr uint32_t kAll = 0xFDFFFFFF;

TEST_F(TextStylesTest, ContinuousReadsTellWhatIsTheSameThroughout) {
  struct Read {
    uint32_t mask;
    TextStyle style;
  };
  const lm::ObjectRef mixed = TextObject("abcdef", 0, 3);
  const lm::ObjectRef boldOne = TextObject("bold", 0, 4);
  const lm::ObjectRef plainOne = TextObject("plain");
  auto accumulate = [&](std::vector<lm::ObjectRef> objects) {
    Read read{kAll, {}};
    ClearUnions();
    bool first = true;
    for (lm::ObjectRef object : objects) {
      lm::TextObjectInfo info{};
      EXPECT_EQ(procs().GetTextObjectInfo(object, &info), 0);
      procs().GetTextObjectInkStyle(&read.mask, &read.style, &info, first ? 1 : 0);
      first = false;
    }
    return read;
  };
  struct Case {
    const char* text;
    std::function<Read()> read;
    bool boldKnown;
    bool bold;
  } const cases[] = {
      {"\"abc\" bold + \"def\" plain, whole object", [&] { return accumulate({mixed}); }, false, false},
      {"caret after \"ab\" in edit",
       [&] {
         EXPECT_EQ(procs().SetEditObject(mixed), 0);
         procs().SetTextSelection(2, -1, edited());
         ClearUnions();
         Read read{kAll, {}};
         read.mask = procs().GetContinuousRunStyle(kAll, &read.style, edited());
         ParagraphFormat format{};
         EXPECT_EQ(procs().GetContinuousTextStyle(edited(), ~0u, &format), ~0u) << "the paragraph: all known";
         procs().EndTextEdit();
         return read;
       },
       true, true},
      {"two objects, same font, one bold",
       [&] {
         return accumulate({boldOne, plainOne});
       },
       false, false},
      {"nothing selected: the defaults",
       [&] {
         Read read{kAll, {}};
         ParagraphFormat format{};
         EXPECT_EQ(procs().GetDefaultParagraphFormat(&format), 1);
         procs().GetDefaultTextStyle(&read.style);
         ClearUnions();
         host().globals().faceUnion = read.style.face;  // one source: the reader copies its face
         return read;
       },
       true, false},
  };
  for (const Case& c : cases) {
    const Read read = c.read();
    EXPECT_TRUE(read.mask & lm::kSelectFont) << c.text;
    EXPECT_TRUE(read.mask & lm::kSelectSize) << c.text;
    EXPECT_EQ(read.style.font, 1) << c.text;
    EXPECT_EQ(read.style.size, 12) << c.text;
    // A face bit is known when the union of the runs agrees with the answer.
    const bool unionBold = host().globals().faceUnion & lm::kFaceBold;
    const bool answerBold = read.style.face & lm::kFaceBold;
    EXPECT_EQ(unionBold == answerBold, c.boldKnown) << c.text;
    EXPECT_EQ(answerBold, c.bold) << c.text;
    EXPECT_EQ((read.mask & lm::kSelectFace) != 0, c.boldKnown) << c.text;
  }
}

TEST_F(TextStylesTest, KeepMasksFlagsAndEquality) {
  const lm::ObjectRef object = TextObject("ab");
  ASSERT_EQ(procs().SetEditObject(object), 0);
  procs().SetTextSelection(0, 2, edited());
  TextStyle given{};
  given.face = lm::kFaceBold | lm::kFaceUnderline;
  procs().SetTextStyle(lm::kSelectFace, &given, 0, edited());
  // Both combiners: the kept bits stay, the others come from the given style.
  lm::HostGlobals& globals = host().globals();
  globals.faceKeepMask = uint8_t(~lm::kFaceUnderline);
  given.face = lm::kFaceItalic;  // asks: underline off; keeps bold, drops nothing else
  procs().SetTextStyle(0x06000002, &given, 0, edited());
  procs().ActivateText(edited());
  TextStyle got{};
  procs().GetCharStyle(1, &got);
  EXPECT_EQ(got.face, lm::kFaceBold) << "bold kept, underline from the given style (off), italic kept as it was";
  // The flags word alone: OR in the misspelled mark, then AND it away.
  TextStyle mark{};
  mark.flags = lm::kRunMisspelled;
  mark.face = lm::kFaceItalic;
  procs().ApplyTextStyleAttributes(0x12000000, &mark, 0, edited());
  procs().GetCharStyle(1, &got);
  EXPECT_EQ(got.flags, lm::kRunMisspelled);
  EXPECT_EQ(got.face, lm::kFaceBold) << "only the flags change";
  mark.flags = ~uint32_t(lm::kRunMisspelled);
  procs().ApplyTextStyleAttributes(0x14000000, &mark, 0, edited());
  procs().GetCharStyle(1, &got);
  EXPECT_EQ(got.flags, 0u);
  // Equal looks are equal whatever their counts and paragraphs.
  TextStyle a = got, b = got;
  b.useCount = 9;
  b.paragraph = 2;
  EXPECT_EQ(procs().TextStylesEqual(&a, &b), 1);
  b.size = 13;
  EXPECT_EQ(procs().TextStylesEqual(&a, &b), 0);
  // A raise toggles the baseline shift one point up and back; a size of 0
  // keeps the size.
  TextStyle raise{};
  procs().SetTextStyle(lm::kSelectRaise | lm::kSelectSize, &raise, 0, edited());
  procs().GetCharStyle(1, &got);
  EXPECT_EQ(got.shift, -(1 << 16));
  EXPECT_EQ(got.size, 12);
  procs().SetTextStyle(lm::kSelectRaise | lm::kSelectSize, &raise, 0, edited());
  procs().GetCharStyle(1, &got);
  EXPECT_EQ(got.shift, 0);
}

TEST_F(TextStylesTest, AFormatOfASelectionInsideAParagraphChangesTheWholeParagraph) {
  const lm::ObjectRef object = TextObject("first line\rsecond line\rthird");
  ASSERT_EQ(procs().SetEditObject(object), 0);
  procs().SetTextSelection(14, 17, edited());  // inside "second line"
  ParagraphFormat format{};
  format.alignment = 1;
  format.spaceBefore = 6 << 16;
  ASSERT_EQ(procs().SetParagraphStyle(edited(), lm::kParaAlignment | lm::kParaSpaceBefore, &format), 0);
  ParagraphFormat got{};
  for (int32_t offset : {11, 15, 22}) {
    EXPECT_NE(procs().GetParagraphFormatAt(edited(), offset, &got), 0) << offset;
    EXPECT_EQ(got.alignment, 1) << offset;
  }
  EXPECT_EQ(procs().GetParagraphFormatAt(edited(), 10, &got), 0) << "the first paragraph keeps its format";
  EXPECT_EQ(procs().GetParagraphFormatAt(edited(), 23, &got), 0) << "and the third";
  // ApplyParagraphStyle makes the same change undoable.
  procs().SetTextSelection(0, 0, edited());
  format.alignment = -1;
  procs().BeginUndoStep();
  lm::UndoRecord* undo = procs().ApplyParagraphStyle(edited(), lm::kParaAlignment, &format);
  procs().EndUndoStep();
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(static_cast<lm::ParagraphUndoData*>(procs().GetUndoRecordData(undo))->mask, lm::kParaAlignment);
  procs().GetParagraphFormatAt(edited(), 0, &got);
  EXPECT_EQ(got.alignment, -1);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  procs().GetParagraphFormatAt(edited(), 0, &got);
  EXPECT_EQ(got.alignment, 0);
  // Boundaries: the return before the paragraph, and the one that ends it.
  EXPECT_EQ(procs().FindParagraphBoundaryBefore(*edited(), 15), 10);
  EXPECT_EQ(procs().FindParagraphBoundaryBefore(*edited(), 3), 0);
  EXPECT_EQ(procs().FindParagraphBoundaryAfter(*edited(), 15, 100), 22);
  EXPECT_EQ(procs().FindParagraphBoundaryAfter(*edited(), 15, 20), 20);
}

TEST_F(TextStylesTest, ADefaultsChangeIsToldOnce) {
  ParagraphFormat format{};
  format.alignment = 4;
  const size_t before = Broadcasts(lm::TM_NOTIFY_ATTRIBUTES_CHANGED).size();
  procs().SetDefaultParagraphFormat(lm::kParaAlignment, &format);
  EXPECT_EQ(Broadcasts(lm::TM_NOTIFY_ATTRIBUTES_CHANGED).size(), before + 1);
  procs().SetDefaultParagraphFormat(lm::kParaAlignment, &format);
  EXPECT_EQ(Broadcasts(lm::TM_NOTIFY_ATTRIBUTES_CHANGED).size(), before + 1) << "no change, nothing told";
  TextStyle style{};
  style.size = 18;
  procs().SetDefaultTextStyle(lm::kSelectSize, &style);
  EXPECT_EQ(Broadcasts(lm::TM_NOTIFY_ATTRIBUTES_CHANGED).size(), before + 2);
  // New text takes the defaults.
  const lm::ObjectRef object = procs().NewObject();
  procs().MakeObjectOfKind(lm::kObjectText, object);
  ASSERT_EQ(procs().SetEditObject(object), 0);
  procs().InsertText("new", 3, edited());
  procs().ActivateText(edited());
  TextStyle got{};
  procs().GetCharStyle(1, &got);
  EXPECT_EQ(got.size, 18);
  ParagraphFormat gotFormat{};
  procs().GetParagraphFormatAt(edited(), 0, &gotFormat);
  EXPECT_EQ(gotFormat.alignment, 4);
  // The default ruler, and its lock.
  procs().LockDefaultTabs();
  const lm::RulerRecord* ruler = procs().GetDefaultTabs();
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(ruler->tabInterval, lm::kDefaultTabInterval);
  EXPECT_EQ(ruler->tabCount, 0);
  struct {
    lm::RulerRecord header{18 << 16, 1, {}};
    lm::TabStop tab{72 << 16, lm::kTabRight, 0, 0};
  } tabbed;
  EXPECT_EQ(procs().SetDefaultRuler(&tabbed.header), -1) << "a longer ruler cannot replace a locked one";
  procs().UnlockDefaultTabs();
  EXPECT_EQ(procs().SetDefaultRuler(&tabbed.header), 0);
  EXPECT_EQ(procs().GetDefaultTabs()->tabCount, 1);
}

TEST_F(TextStylesTest, RulersAreSharedAndFoundByIndex) {
  const lm::ObjectRef object = TextObject("a\tb\rc\rd");
  ASSERT_EQ(procs().SetEditObject(object), 0);
  struct {
    lm::RulerRecord header{36 << 16, 2, {}};
    lm::TabStop tabs[2] = {{36 << 16, lm::kTabLeft, 0, 0}, {72 << 16, lm::kTabDecimal, '.', 0}};
  } ruler;
  const uint32_t index = procs().FindOrAddRuler(edited(), &ruler.header);
  ASSERT_EQ(index, 1u);
  EXPECT_EQ(procs().FindOrAddRuler(edited(), &ruler.header), 1u) << "an equal ruler is found";
  ruler.header.tabCount = 1;
  EXPECT_EQ(procs().FindOrAddRuler(edited(), &ruler.header), 2u);
  ruler.header.tabCount = -3;
  EXPECT_EQ(procs().FindOrAddRuler(edited(), &ruler.header), 0u);
  // The first two paragraphs take ruler 1.
  ParagraphFormat format{};
  format.rulerIndex = 1;
  procs().SetTextSelection(0, 5, edited());
  ASSERT_EQ(procs().SetParagraphFormat(edited(), lm::kParaRuler, &format), 0);
  int32_t* selected = procs().GetSelectedRulerIndexes(edited());
  ASSERT_NE(selected, nullptr);
  ASSERT_EQ(procs().GetBlockSize(selected), 8u);
  EXPECT_EQ(selected[0], 1);
  EXPECT_EQ(selected[1], 1);
  procs().FreeMemBlock(selected);
  const lm::TextStyleBlock* block = (*edited())->paragraphs;
  const lm::RulerEntryHeader* entry = procs().GetRulerEntry(block, 2);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->length, lm::RulerSize(1));
  EXPECT_EQ(reinterpret_cast<const lm::RulerRecord*>(entry + 1)->tabCount, 1);
  EXPECT_EQ(procs().GetRulerEntryOffset(block, 1),
            int32_t(sizeof(lm::TextStyleBlock) + block->formatCount * sizeof(ParagraphFormat)));
  EXPECT_EQ(procs().GetRulerEntry(block, 3), nullptr);
  EXPECT_EQ(procs().GetRulerEntry(block, 0), nullptr);
  // The object keeps its rulers; its info's paragraph table walks the same.
  procs().EndTextEdit();
  lm::TextObjectInfo info{};
  ASSERT_EQ(procs().GetTextObjectInfo(object, &info), 0);
  ASSERT_NE(procs().GetRulerEntry(info.paragraphs, 1), nullptr);
  EXPECT_EQ(procs().GetRulerEntry(info.paragraphs, 1)->length, lm::RulerSize(2));
}

TEST_F(TextStylesTest, AModuleWritesAWholeStyleTableAndFormatTableBack) {
  const lm::ObjectRef object = TextObject("ab\rcd", 0, 1);
  ASSERT_EQ(procs().SetEditObject(object), 0);
  ParagraphFormat spaced{};
  spaced.spaceAfter = 3 << 16;
  procs().SetTextSelection(0, 1, edited());
  ASSERT_EQ(procs().SetParagraphFormat(edited(), lm::kParaSpaceAfter, &spaced), 0);
  procs().EndTextEdit();
  lm::TextObjectInfo info{};
  ASSERT_EQ(procs().GetTextObjectInfo(object, &info), 0);
  const int32_t count = info.runs->styleCount;
  ASSERT_GE(count, 2);
  std::vector<TextStyle> styles(info.styles, info.styles + count);
  const std::vector<TextStyle> before = styles;
  for (TextStyle& style : styles) style.size = 20, style.useCount = 99;
  // A table of another length is refused whole.
  EXPECT_EQ(procs().SetTextObjectStyles(object, styles.data(), count - 1), -1);
  ASSERT_EQ(procs().GetTextObjectInfo(object, &info), 0);
  EXPECT_EQ(info.styles[0].size, before[0].size);
  ASSERT_EQ(procs().SetTextObjectStyles(object, styles.data(), count), 0);
  ASSERT_EQ(procs().GetTextObjectInfo(object, &info), 0);
  for (int32_t i = 0; i < count; ++i) EXPECT_EQ(info.styles[i].size, 20) << i;
  EXPECT_EQ(info.styles[0].useCount, before[0].useCount) << "use counts stay the host's";
  EXPECT_EQ(procs().SetTextObjectStyles(procs().NewObject(), styles.data(), count), -1);

  // Formats: a ruler added to the object may be named; one it lacks may not.
  struct {
    lm::RulerRecord header{36 << 16, 1, {}};
    lm::TabStop tab{50 << 16, lm::kTabLeft, 0, 0};
  } ruler;
  const uint32_t index = procs().AddTextObjectRuler(object, &ruler.header);
  ASSERT_EQ(index, 1u);
  EXPECT_EQ(procs().AddTextObjectRuler(object, &ruler.header), 1u);
  ASSERT_EQ(procs().GetTextObjectInfo(object, &info), 0);
  const int32_t formatCount = info.paragraphs->formatCount;
  ASSERT_GE(formatCount, 1);
  const ParagraphFormat* live = lm::FormatsOf(const_cast<lm::TextStyleBlock*>(info.paragraphs));
  std::vector<ParagraphFormat> formats(live, live + formatCount);
  formats[0].rulerIndex = 2;
  EXPECT_EQ(procs().SetTextObjectFormats(object, formats.data(), formatCount), -1);
  formats[0].rulerIndex = index;
  formats[0].spaceAfter = 7 << 16;
  ASSERT_EQ(procs().SetTextObjectFormats(object, formats.data(), formatCount), 0);
  ASSERT_EQ(procs().GetTextObjectInfo(object, &info), 0);
  live = lm::FormatsOf(const_cast<lm::TextStyleBlock*>(info.paragraphs));
  EXPECT_EQ(live[0].rulerIndex, index);
  EXPECT_EQ(live[0].spaceAfter, 7 << 16);

  // In edit, the open record takes the change as well.
  ASSERT_EQ(procs().SetEditObject(object), 0);
  for (TextStyle& style : styles) style.size = 9;
  ASSERT_EQ(procs().SetTextObjectStyles(object, styles.data(), count), 0);
  TextStyle first{};
  procs().GetCharStyle(1, &first);
  EXPECT_EQ(first.size, 9);
  procs().EndTextEdit();
  ASSERT_EQ(procs().GetTextObjectInfo(object, &info), 0);
  EXPECT_EQ(info.styles[0].size, 9);
}

// A block of one ruler per selected paragraph for SetParagraphRulers.
std::vector<std::byte> RulersBlock(const std::vector<std::pair<uint32_t, std::vector<lm::Fixed>>>& paragraphs) {
  std::vector<std::byte> block(4);
  const int32_t count = int32_t(paragraphs.size());
  std::memcpy(block.data(), &count, 4);
  for (const auto& [index, positions] : paragraphs) {
    const uint32_t head[2] = {index, lm::RulerSize(int32_t(positions.size()))};
    const lm::RulerRecord ruler{36 << 16, int16_t(positions.size()), {}};
    const size_t at = block.size();
    block.resize(at + sizeof head + head[1]);
    std::memcpy(block.data() + at, head, sizeof head);
    std::memcpy(block.data() + at + sizeof head, &ruler, sizeof ruler);
    for (size_t i = 0; i < positions.size(); ++i) {
      const lm::TabStop tab{positions[i], lm::kTabLeft, 0, 0};
      std::memcpy(block.data() + at + sizeof head + sizeof ruler + i * sizeof tab, &tab, sizeof tab);
    }
  }
  return block;
}

TEST_F(TextStylesTest, EachSelectedParagraphTakesItsOwnRulerAsOneUndoableChange) {
  ASSERT_EQ(procs().SetEditObject(TextObject("a\rb\rc")), 0);
  auto tabsAt = [&](int32_t offset) {
    ParagraphFormat format{};
    procs().GetParagraphFormatAt(edited(), offset, &format);
    if (format.rulerIndex == 0) return -1;
    const lm::RulerEntryHeader* entry = procs().GetRulerEntry((*edited())->paragraphs, int32_t(format.rulerIndex));
    return entry == nullptr ? -2 : int32_t(reinterpret_cast<const lm::RulerRecord*>(entry + 1)->tabCount);
  };
  procs().SetTextSelection(0, 3, edited());
  std::vector<std::byte> block = RulersBlock({{0, {36 << 16}}, {0, {36 << 16, 72 << 16}}});
  procs().BeginUndoStep();
  ASSERT_EQ(procs().SetParagraphRulers(edited(), block.data()), 0);
  procs().EndUndoStep();
  EXPECT_EQ(tabsAt(0), 1);
  EXPECT_EQ(tabsAt(2), 2);
  EXPECT_EQ(tabsAt(4), -1) << "the third paragraph is not selected";
  // Refused whole: a count that is not that of the paragraphs, an index the
  // paragraph no longer has, a length past the block.
  procs().SetTextSelection(0, 5, edited());
  const std::vector<std::byte> refused[] = {
      RulersBlock({{1, {}}, {2, {}}}),
      RulersBlock({{1, {}}, {1, {}}, {0, {}}}),
  };
  for (const auto& bad : refused) EXPECT_EQ(procs().SetParagraphRulers(edited(), bad.data()), -1);
  std::vector<std::byte> cut = RulersBlock({{1, {}}, {2, {}}, {0, {10 << 16}}});
  void* held = procs().AllocMemBlock(uint32_t(cut.size() - 4), 0);
  ASSERT_NE(held, nullptr);
  std::memcpy(held, cut.data(), cut.size() - 4);
  EXPECT_EQ(procs().SetParagraphRulers(edited(), held), -1);
  procs().FreeMemBlock(held);
  EXPECT_EQ(procs().SetParagraphRulers(edited(), nullptr), -1);
  EXPECT_EQ(tabsAt(0), 1);
  EXPECT_EQ(tabsAt(2), 2);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(tabsAt(0), -1);
  EXPECT_EQ(tabsAt(2), -1);
}

TEST_F(TextStylesTest, StyleSheetsChainFindAndDispose) {
  // Ids go on from the largest a document had (its file may give large ones).
  host().documents().current()->text.characterStyles.nextId = 65535;
  const int32_t base = procs().NewStyleEntry();
  const int32_t middle = procs().NewStyleEntry();
  const int32_t leaf = procs().NewStyleEntry();
  EXPECT_EQ(base, 65535);
  EXPECT_EQ(leaf, 65537) << "ids are 32-bit";
  procs().LockStyleEntries();
  std::strcpy(procs().GetStyleEntry(base)->name, "Base");
  std::strcpy(procs().GetStyleEntry(middle)->name, "Middle");
  std::strcpy(procs().GetStyleEntry(leaf)->name, "Leaf");
  procs().GetStyleEntry(middle)->basedOn = base;
  procs().GetStyleEntry(leaf)->basedOn = middle;
  EXPECT_EQ(procs().DisposeStyleEntry(leaf), -1) << "not while locked";
  procs().UnlockStyleEntries();
  EXPECT_EQ(procs().GetStyleEntryCount(), 3);
  auto find = [&](const char* name) {
    for (int32_t id = procs().FirstStyleEntry(); id != 0; id = procs().NextStyleEntry(id)) {
      if (std::strcmp(procs().GetStyleEntry(id)->name, name) == 0) return id;
    }
    return 0;
  };
  EXPECT_EQ(find("Leaf"), leaf);
  int32_t depth = 0;
  for (int32_t id = leaf; id != 0; id = procs().GetStyleEntry(id)->basedOn) ++depth;
  EXPECT_EQ(depth, 3);
  EXPECT_EQ(procs().DisposeStyleEntry(leaf), 0);
  EXPECT_EQ(find("Leaf"), 0);
  EXPECT_EQ(procs().GetStyleEntry(leaf), nullptr);
  // A cycle cannot be written out: the document file refuses it.
  procs().GetStyleEntry(base)->basedOn = middle;
  EXPECT_EQ(lm::host::text::FindBasedOnCycle(host().documents().current()->text.characterStyles), base);
  // Paragraph styles keep their ruler in a data block.
  const int32_t body = procs().NewTypeStyle();
  ASSERT_EQ(procs().SetTypeStyleDataSize(body, lm::RulerSize(0)), 0);
  procs().LockTypeStyleData(body);
  EXPECT_EQ(procs().SetTypeStyleDataSize(body, 40), -1) << "a locked block does not move";
  EXPECT_EQ(procs().GetTypeStyleDataSize(body), lm::RulerSize(0));
  EXPECT_NE(procs().GetTypeStyleData(body), nullptr);
  EXPECT_EQ(procs().DisposeTypeStyle(body), -1);
  procs().UnlockTypeStyleData(body);
  EXPECT_EQ(procs().DisposeTypeStyle(body), 0);
}

TEST_F(TextStylesTest, TheStagedStyleGoesToTextAndToThePluginsOwner) {
  const lm::ObjectRef object = TextObject("stage");
  lm::HostGlobals& globals = host().globals();
  globals.pendingTextStyle = TextStyle{};
  globals.pendingTextStyle.size = 30;
  globals.pendingStyleMask = lm::kSelectSize;
  // A text object not in edit takes it whole.
  EXPECT_EQ(procs().ApplyPendingTextStyle(object, lm::kApplyPendingStyle), 0);
  EXPECT_EQ(lm::host::text::StyleAt(host().documents().FindObject(object)->extras().text, 3).size, 30);
  // The host takes TM_APPLY_TEXT_STYLE for the text in edit, not without one.
  lm::ApplyTextStyleMessage message{0, lm::kApplyPendingStyle, 0, {}};
  globals.pendingTextStyle.size = 9;
  EXPECT_EQ(procs().SendHostMessage(lm::TM_APPLY_TEXT_STYLE, &message), 0);
  ASSERT_EQ(procs().SetEditObject(object), 0);
  procs().SetTextSelection(0, 2, edited());
  EXPECT_EQ(procs().SendHostMessage(lm::TM_APPLY_TEXT_STYLE, &message), 1);
  message.kind = lm::kApplyJustification;
  const int16_t center = 2;
  std::memcpy(reinterpret_cast<std::byte*>(&message) + lm::kApplyJustificationOffset, &center, 2);
  EXPECT_EQ(procs().SendHostMessage(lm::TM_APPLY_TEXT_STYLE, &message), 1);
  ParagraphFormat format{};
  procs().GetParagraphFormatAt(edited(), 0, &format);
  EXPECT_EQ(format.alignment, 1);
  // Retyping the selection gives it the staged style.
  globals.pendingTextStyle.size = 20;
  procs().SetTextSelection(3, 5, edited());
  EXPECT_EQ(procs().RetypeSelection(64, nullptr, 0, edited()), 0);
  procs().ActivateText(edited());
  TextStyle got{};
  for (auto [position, size] : {std::pair{1, 9}, {3, 30}, {4, 20}, {5, 20}}) {
    procs().GetCharStyle(position, &got);
    EXPECT_EQ(got.size, size) << position;
  }
  EXPECT_EQ(std::string((*edited())->chars, 5), "stage");
  // A plug-in object's owner gets TM_APPLY_TEXT_STYLE for its text.
  probe::PluginRequest request{{0, 0, 20 << 16, 20 << 16}, 7, -1};
  const int16_t owner = modules.tools().Find(probe::kCode);
  modules.Send(owner, probe::kMakePluginObject, &request);
  ASSERT_GE(request.object, 0);
  procs().ApplyPendingTextStyle(request.object, lm::kApplyPendingStyle);
  bool told = false;
  for (const auto& m : modules.tools().delivered())
    told = told || (m.toolId == owner && m.code == lm::TM_APPLY_TEXT_STYLE);
  EXPECT_TRUE(told);
  // Auto leading: a proportional paragraph's leading follows its largest size.
  format = ParagraphFormat{};
  format.leadingRatio = lm::DoubleToFixed(1.5);
  procs().SetParagraphFormat(edited(), lm::kParaLeading, &format);
  procs().AdjustAutoLeading(object);
  procs().GetParagraphFormatAt(edited(), 0, &format);
  EXPECT_EQ(format.leading, 45 << 16);
}

TEST_F(TextStylesTest, DoubleByteTextHasLeadAndTrailBytes) {
  const char text[] = "a\xB1\x8A\xBF";  // "a", half-width katakana A, and a kanji, in code page 932
  const int32_t want[] = {0, 0, 1, 2};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(procs().GetCharByteType(text, i), want[i]) << i;
  EXPECT_EQ(procs().GetCharByteType(text, -1), 0);
  EXPECT_EQ(procs().IsLetterChar('a'), 1);
  EXPECT_EQ(procs().IsLetterChar('7'), 0);
  EXPECT_EQ(procs().IsLetterChar(0xE9), 1);             // e acute
  EXPECT_EQ(procs().IsLetterChar(0x8ABF), 1);           // the kanji
  EXPECT_EQ(procs().IsConvertibleWideChar(0x8260), 1);  // full-width A
  EXPECT_EQ(procs().WideCharToNarrow(0x8260), 'A');
  EXPECT_EQ(procs().WideCharToNarrow(0x8140), ' ');  // the ideographic space
  EXPECT_EQ(procs().IsConvertibleWideChar(0x8ABF), 0);
  // In a record only runs of a double-byte font have lead bytes.
  const lm::ObjectRef object = TextObject(std::string(text, 4));
  ASSERT_EQ(procs().SetEditObject(object), 0);
  EXPECT_EQ(procs().GetByteTypeInText(edited(), 2), 0) << "a single-byte font";
  procs().SetTextSelection(0, 4, edited());
  TextStyle gothic{};
  gothic.font = lm::host::kFontIpaGothic;
  procs().SetTextStyle(lm::kSelectFont, &gothic, 0, edited());
  EXPECT_EQ(procs().GetByteTypeInText(edited(), 2), 1);
  EXPECT_EQ(procs().GetByteTypeInText(edited(), 3), 2);
}

// The Import module's framed text: three runs in two fonts, each followed by
// a paragraph of spacing words under mask 0x9000.
TEST_F(TextStylesTest, TheImportSequenceGivesTheGoldenRunsAndParagraphWords) {
  const int16_t probe = modules.tools().Find(textprobe::kCode);
  ASSERT_GE(probe, 0);
  textprobe::FramedTextOrder order{{72 << 16, 36 << 16, 144 << 16, 300 << 16}, -1, {0, 100, 50}};
  modules.Send(probe, textprobe::kFramedText, &order);
  const lm::host::DrawingObject* object = host().documents().FindObject(order.object);
  ASSERT_NE(object, nullptr);
  const lm::host::TextContent& text = object->extras().text;
  EXPECT_EQ(text.chars, "Sans Serif\rSans bold");
  struct Run {
    int32_t first;
    int16_t font;
    uint8_t face;
  } const runs[] = {{0, 1, 0}, {5, 2, lm::kFaceItalic}, {11, 1, lm::kFaceBold}};
  ASSERT_EQ(text.runs.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(text.runs[i].first, runs[i].first) << i;
    const TextStyle& style = text.styles[size_t(text.runs[i].style)];
    EXPECT_EQ(style.font, runs[i].font) << i;
    EXPECT_EQ(style.face, runs[i].face) << i;
    EXPECT_EQ(style.size, 14) << i;
    EXPECT_EQ(style.useCount, 1) << i;
  }
  // The words at +72 and +84: the last run of each paragraph decides.
  const ParagraphFormat first = lm::host::text::FormatOf(text, text.styles[size_t(text.runs[0].style)].paragraph);
  const ParagraphFormat second = lm::host::text::FormatOf(text, text.styles[size_t(text.runs[2].style)].paragraph);
  EXPECT_EQ(first.wordSpacing[1], (lm::DoubleToFixed(480.0) - 0x640000) / 100);
  EXPECT_EQ(second.wordSpacing[1], (lm::DoubleToFixed(290.0) - 0x640000) / 100);
  EXPECT_EQ(first.letterSpacing[1], 0);
  EXPECT_EQ(object->header.frame.left, 36 << 16);
  EXPECT_EQ(host().globals().textFrameMode, 0);
  EXPECT_EQ(host().globals().inTextUpdate, 0);
}

// The DXF TEXT import: alignment 4 by mode 4, the style by mode 0x50000F
// with the width factor's delta at +20, "%%u" toggling underline.
TEST_F(TextStylesTest, TheDxfSequenceGivesTheGoldenRunsAndAlignment) {
  const int16_t probe = modules.tools().Find(textprobe::kCode);
  ASSERT_GE(probe, 0);
  textprobe::DxfTextOrder order{};
  order.box = {100 << 16, 50 << 16, 110 << 16, 50 << 16};  // no width: the text sizes its box
  std::strcpy(order.text, "%%uFirst%%u Second");
  order.alignment = 4;
  order.font = 2;
  order.size = lm::DoubleToFixed(10.5);
  order.widthFactor = 1.25;
  modules.Send(probe, textprobe::kDxfText, &order);
  EXPECT_EQ(order.status, 0);
  const lm::host::DrawingObject* object = host().documents().FindObject(order.object);
  ASSERT_NE(object, nullptr);
  const lm::host::TextContent& text = object->extras().text;
  EXPECT_EQ(text.chars, "First Second");
  ASSERT_EQ(text.runs.size(), 2u);
  EXPECT_EQ(text.runs[1].first, 5);
  const TextStyle& underlined = text.styles[size_t(text.runs[0].style)];
  const TextStyle& plain = text.styles[size_t(text.runs[1].style)];
  EXPECT_EQ(underlined.face, lm::kFaceUnderline);
  EXPECT_EQ(plain.face, 0);
  for (const TextStyle* style : {&underlined, &plain}) {
    EXPECT_EQ(style->font, 2);
    EXPECT_EQ(style->size, 10);
    EXPECT_EQ(style->sizeFraction, 0x8000);
    EXPECT_EQ(style->kerning, lm::DoubleToFixed(0.25));
  }
  EXPECT_EQ(lm::host::text::FormatOf(text, underlined.paragraph).alignment, 4);
  EXPECT_GT(object->header.frame.right, object->header.frame.left) << "the box grew to hold its text";
  EXPECT_EQ(host().globals().objectBuildFlag, 0);
}

}  // namespace
