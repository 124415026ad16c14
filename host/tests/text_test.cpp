// Tests of the text model through the host's text operations, as a module
// calls them: runs and style use counts, selectors, paragraphs, undo, text
// streams, the text hook on copy and paste, routing and the document codec.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file_codecs.h"
#include "host/documents.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/text.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "probe_messages.h"
#include "sdk/fourcc.h"

namespace {

using lm::TextRecord;
using lm::TextStyle;

class TextTest : public ::testing::Test {
 public:  // the step table's lambdas drive the fixture
  TextTest() {
    modules.Start({"shellprobe"});
    document = procs().NewDocumentOfKind(lm::kDocumentIllustration);
    record = procs().NewTextRecord(nullptr, nullptr);
  }
  ~TextTest() override {
    if (record != nullptr) procs().ReleaseTextRecord(record);
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }

  void Type(const std::string& text) { ASSERT_EQ(procs().InsertText(text.data(), int32_t(text.size()), &record), 0); }
  void Select(int32_t a, int32_t b) { procs().SetTextSelectionRange(&record, a, b, nullptr, 2); }
  std::string Chars() { return std::string(record->chars, size_t(record->length)); }
  // "first:style:useCount" of every run, in order.
  std::string Runs() {
    std::string out;
    const lm::TextRun* runs = lm::RunsOf(record->runs);
    for (int i = 0; i < record->runs->runCount; ++i) {
      if (!out.empty()) out += ' ';
      out += std::to_string(runs[i].first) + ":" + std::to_string(runs[i].style) + ":" +
             std::to_string(record->styles[runs[i].style].useCount);
    }
    return out;
  }
  std::vector<uint16_t> UseCounts() {
    std::vector<uint16_t> counts;
    for (int i = 0; i < record->runs->styleCount; ++i) counts.push_back(record->styles[i].useCount);
    return counts;
  }
  std::vector<uint32_t> InUse() {
    std::vector<uint32_t> counts;
    for (int i = 0; i < record->paragraphs->formatCount; ++i)
      counts.push_back(lm::FormatsOf(record->paragraphs)[i].inUse);
    return counts;
  }
  TextStyle StyleOf(int32_t position) {
    TextStyle style{};
    procs().ActivateText(&record);
    EXPECT_EQ(procs().GetCharStyle(position + 1, &style), 0);
    return style;
  }
  void Face(uint8_t face) {
    TextStyle style{};
    style.face = face;
    procs().SetTextStyle(lm::kSelectFace, &style, 0, &record);
  }

  lm::testing::ModuleHost modules;
  lm::DocumentRef document = -1;
  TextRecord* record = nullptr;
};

TEST_F(TextTest, RunsAndUseCountsFollowEditsAndStyleChanges) {
  Type("Hello world");
  struct Step {
    const char* what;
    std::function<void(TextTest&)> run;
    const char* chars;
    const char* runs;
    std::vector<uint16_t> counts;
  };
  const Step steps[] = {
      {"typed", [](TextTest&) {}, "Hello world", "0:0:1", {1}},
      {"bold first word",
       [](TextTest& t) { t.Select(0, 5), t.Face(lm::kFaceBold); },
       "Hello world",
       "0:1:1 5:0:1",
       {1, 1}},
      {"bold second word shares the style",
       [](TextTest& t) { t.Select(6, 11), t.Face(lm::kFaceBold); },
       "Hello world",
       "0:1:2 5:0:1 6:1:2",
       {1, 2}},
      {"deleting the plain space merges the runs",
       [](TextTest& t) { t.Select(5, 6), t.procs().DeleteTextSelection(&t.record); },
       "Helloworld",
       "0:1:1",
       {0, 1}},
      {"typing at a caret takes the style before it",
       [](TextTest& t) { t.Select(10, 10), t.Type("!"); },
       "Helloworld!",
       "0:1:1",
       {0, 1}},
      {"a new style takes the free slot",
       [](TextTest& t) { t.Select(0, 5), t.Face(lm::kFaceItalic); },
       "Helloworld!",
       "0:0:1 5:1:1",
       {1, 1}},
      {"replacing a selection", [](TextTest& t) { t.Select(0, 10), t.Type("Hi"); }, "Hi!", "0:0:1 2:1:1", {1, 1}},
      {"deleting everything keeps one run",
       [](TextTest& t) { t.Select(0, 3), t.procs().DeleteTextSelection(&t.record); },
       "",
       "0:0:1",
       {1, 0}},
  };
  for (const Step& step : steps) {
    step.run(*this);
    const std::string runs = Runs();
    // The run that ends the table follows the counted runs.
    const lm::TextRun end = lm::RunsOf(record->runs)[record->runs->runCount];
    EXPECT_EQ(end.first, record->length + 1) << step.what;
    EXPECT_EQ(end.style, -1) << step.what;
    EXPECT_EQ(Chars(), step.chars) << step.what;
    EXPECT_EQ(runs, step.runs) << step.what;
    EXPECT_EQ(UseCounts(), step.counts) << step.what;
  }
  EXPECT_EQ(StyleOf(0).face, lm::kFaceItalic);
}

// Modules that keep their own style tables (curve text) apply a change to
// each style with CopyRunFields: the flags combine as SetTextStyle combines them.
TEST_F(TextTest, CopyRunFieldsCombinesTheFlagsAsTheMaskSays) {
  struct Case {
    uint32_t mask;
    uint32_t givenFlags;
    uint32_t wantFlags;
    int32_t wantExtension;
    uint8_t wantFace;
  };
  // Each starts from flags 0x60000, reference 3 and face 0; given are
  // reference 9, face 4 (underline) and ink 7.
  const Case cases[] = {
      {0x12000000, 0x200000, 0x260000, 3, 0},  // OR in
      {0x1200000A, 0x40000, 0x60000, 3, 4},    // OR in with the face and the ink
      {0x14000000, ~0x40000u, 0x20000, 3, 0},  // AND with the complement of the link flag
      {0x18000000, 0x20000, 0x40000, 3, 0},    // clear
      {0x10000000, 0x200000, 0x200000, 3, 0},  // no combiner: replace
      {0x81000000, 0x8, 0x60000, 9, 0},        // the reference only
  };
  for (const Case& c : cases) {
    TextStyle style{};
    style.flags = 0x60000;
    style.extension = 3;
    TextStyle given{};
    given.flags = c.givenFlags;
    given.extension = 9;
    given.face = 4;
    given.ink = 7;
    procs().CopyRunFields(&style, &given, c.mask);
    EXPECT_EQ(style.flags, c.wantFlags) << std::hex << c.mask;
    EXPECT_EQ(style.extension, c.wantExtension) << std::hex << c.mask;
    EXPECT_EQ(style.face, c.wantFace) << std::hex << c.mask;
    EXPECT_EQ(style.ink, (c.mask & lm::kSelectInk) ? 7u : 0u) << std::hex << c.mask;
  }
}

TEST_F(TextTest, SelectorModesCombineFlagsAndReplaceTheReference) {
  struct Case {
    uint32_t mode;
    uint32_t flags;
    int32_t extension;
    uint32_t wantFlags;
    int32_t wantExtension;
  };
  // Each case starts from a run with flags 0x60000 (picture and link) and reference 3.
  const Case cases[] = {
      {0x12000000, 0x200000, 0, 0x260000, 3},    // OR in the comment flag
      {0x14000000, ~0x20000u, 0, 0x40000, 3},    // AND with the complement of the picture flag
      {0x11000000, 0x2, 0, 0x2, 3},              // replace
      {0x10000000, 0x8, 0, 0x8, 3},              // no combiner: replace
      {0x81000000, 0xFFFF, 9, 0x60000, 9},       // the reference only
      {0x92000000, 0x100000, 4, 0x160000, 4},    // reference and OR together
      {lm::kSelectFace, 0xFFFF, 9, 0x60000, 3},  // other fields leave both alone
      // a pending reference keeps the previous one under bit 31
      {0x92000000, 0x200000, int32_t(0x80000000), 0x260000, int32_t(0x80000003)},
      {0x81000000, 0, int32_t(0x80000007), 0x60000, int32_t(0x80000003)},
  };
  Type("ab");
  for (const Case& c : cases) {
    Select(0, 1);
    TextStyle start{};
    start.flags = 0x60000;
    start.extension = 3;
    procs().SetTextStyle(0x91000000, &start, 0, &record);
    TextStyle given{};
    given.flags = c.flags;
    given.extension = c.extension;
    procs().SetTextStyle(c.mode, &given, 0, &record);
    const TextStyle got = StyleOf(0);
    EXPECT_EQ(got.flags, c.wantFlags) << std::hex << c.mode;
    EXPECT_EQ(got.extension, c.wantExtension) << std::hex << c.mode;
    EXPECT_EQ(StyleOf(1).flags, 0u) << "outside the selection";
  }
  // A style without a reference becomes pending over 0; the rest stay as they were.
  Select(1, 2);
  TextStyle pending{};
  pending.flags = 0x400000;
  pending.extension = int32_t(0x80000000);
  procs().SetTextStyle(0x92000000, &pending, 0, &record);
  EXPECT_EQ(StyleOf(1).extension, int32_t(0x80000000));
  EXPECT_EQ(StyleOf(0).extension, int32_t(0x80000003));
  // Size, shift and font together; a caret changes only what is typed next.
  TextStyle given{};
  given.font = 2;
  given.size = 18;
  given.shift = 3 << 16;
  Select(1, 2);
  procs().SetTextStyle(lm::kSelectFont | lm::kSelectSize | lm::kSelectShift, &given, 0, &record);
  EXPECT_EQ(StyleOf(1).font, 2);
  EXPECT_EQ(StyleOf(1).size, 18);
  EXPECT_EQ(StyleOf(1).shift, 3 << 16);
  Select(2, 2);
  given.size = 30;
  procs().SetTextStyle(lm::kSelectSize, &given, 0, &record);
  EXPECT_EQ(StyleOf(1).size, 18);
  Type("c");
  EXPECT_EQ(StyleOf(2).size, 30);
  EXPECT_EQ(StyleOf(2).font, 2);
}

TEST_F(TextTest, ParagraphFormatsAreCountedPerParagraph) {
  Type("one\rtwo\rthree");
  lm::ParagraphFormat format{};
  format.alignment = 1;
  format.spaceBefore = 6 << 16;
  Select(5, 5);
  ASSERT_EQ(procs().SetParagraphFormat(&record, lm::kParaAlignment | lm::kParaSpaceBefore, &format), 0);
  lm::ParagraphFormat got{};
  EXPECT_EQ(procs().GetParagraphFormatAt(&record, 0, &got), 0);
  EXPECT_EQ(procs().GetParagraphFormatAt(&record, 4, &got), 1);
  EXPECT_EQ(got.alignment, 1);
  EXPECT_EQ(got.spaceBefore, 6 << 16);
  EXPECT_EQ(procs().GetParagraphFormatAt(&record, 8, &got), 0);

  // Right-align all three: two formats, one shared by two paragraphs.
  format.alignment = -1;
  Select(0, record->length);
  ASSERT_EQ(procs().SetParagraphFormat(&record, lm::kParaAlignment, &format), 0);
  const lm::ParagraphFormat* formats = lm::FormatsOf(record->paragraphs);
  const int32_t first = procs().GetParagraphFormatAt(&record, 0, &got);
  const int32_t second = procs().GetParagraphFormatAt(&record, 4, &got);
  EXPECT_EQ(got.alignment, -1);
  EXPECT_EQ(got.spaceBefore, 6 << 16);
  EXPECT_EQ(procs().GetParagraphFormatAt(&record, 12, nullptr), first);
  EXPECT_EQ(formats[first - 1].inUse, 2u);
  EXPECT_EQ(formats[second - 1].inUse, 1u);
  EXPECT_EQ(InUse(), (std::vector<uint32_t>{0, 2, 1})) << "the first format's slot is free now";

  // Joining the first two paragraphs keeps the first one's format.
  Select(3, 4);
  procs().DeleteTextSelection(&record);
  EXPECT_EQ(procs().GetParagraphFormatAt(&record, 5, nullptr), first);
  EXPECT_EQ(InUse(), (std::vector<uint32_t>{0, 2})) << "a free slot at the end goes";

  // Comparing and copying fields by mask.
  lm::ParagraphFormat a{}, b{};
  b.alignment = 4;
  b.flags = lm::kParagraphKeepTogether;
  b.spaceAfter = 1;
  EXPECT_EQ(procs().CompareParagraphFields(&a, &b, 0xFFFFFFFF),
            lm::kParaAlignment | lm::kParaSpaceAfter | lm::kParaKeepTogether);
  procs().CopyParagraphFields(&a, &b, lm::kParaKeepTogether);
  EXPECT_EQ(a.flags, lm::kParagraphKeepTogether);
  EXPECT_EQ(a.alignment, 0);
}

TEST_F(TextTest, UndoOfAnEditPutsTheTextBack) {
  Type("abc");
  procs().ActivateText(&record);
  Select(0, 1);
  lm::UndoRecord* made = procs().NewTextDeleteUndoRecord(8);
  ASSERT_NE(made, nullptr);
  procs().DeleteTextSelection(&record);
  EXPECT_EQ(*static_cast<int16_t*>(procs().GetUndoRecordData(made)), 8);
  Select(0, 2);
  Face(lm::kFaceBold);
  ASSERT_NE(procs().NewTextRangeUndoRecord(8, 1, nullptr), nullptr);
  EXPECT_EQ(Chars(), "bc");
  auto& undo = host().undo();
  ASSERT_EQ(undo.UndoStepCount(), 2u);
  ASSERT_EQ(undo.UndoStep(), 0);  // the range record: no change since it was made
  EXPECT_EQ(StyleOf(0).face, lm::kFaceBold);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Chars(), "abc");
  EXPECT_EQ(StyleOf(0).face, 0);
  ASSERT_EQ(undo.RedoStep(), 0);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(Chars(), "bc");
  EXPECT_EQ(StyleOf(0).face, lm::kFaceBold);
}

// A text-extensions hook as a module writes one: it numbers extended styles
// in streams and scraps as Part of its own table would.
struct HookLog {
  std::vector<int32_t> events;
  std::vector<int32_t> phases;
  int32_t streamNumber = 0;
  uint32_t grownBy = 0;
  std::string loadedPath;
};
HookLog* gHook = nullptr;

int32_t ExtensionHook(int32_t event, void* data) {
  lm::HostProcs& procs = lm::host::CurrentHost().procs();
  gHook->events.push_back(event);
  if (event == lm::kHookExport) {
    auto* e = static_cast<lm::TextHookStreamEvent*>(data);
    for (int i = 0; i < e->text.runs->styleCount; ++i) {
      TextStyle& style = e->text.styles[i];
      if (style.useCount == 0 || !(style.flags & lm::kRunExtensionMask) || style.extension < 1) continue;
      const std::string bytes = "record " + std::to_string(style.extension);
      const int32_t n = procs.AddStreamRecord(lm::FourCC("pceg"), 1, bytes.c_str(), uint32_t(bytes.size() + 1));
      gHook->streamNumber = n;
      style.extension = n < 0 ? 0 : -(n + 100);
    }
  } else if (event == lm::kHookImport) {
    auto* e = static_cast<lm::TextHookStreamEvent*>(data);
    for (int i = 0; i < e->text.runs->styleCount; ++i) {
      TextStyle& style = e->text.styles[i];
      if (style.extension >= -100) continue;
      void* bytes = procs.GetStreamRecord(e->stream, -style.extension - 100);
      style.extension = bytes != nullptr && std::strcmp(static_cast<char*>(bytes), "record 5") == 0 ? 42 : 0;
      procs.ReleaseStreamRecord(e->stream, bytes);
    }
  } else if (event == lm::kHookCopyOut) {
    auto* e = static_cast<lm::TextHookScrapEvent*>(data);
    // Grows the scrap and notes where its appendix starts.
    const uint32_t old = procs.GetBlockSize(e->scrap);
    if (procs.ResizeMemBlock(&e->scrap, old + 24) == 0) {
      static_cast<lm::TextScrapHeader*>(e->scrap)->appendixOffset = old;
      gHook->grownBy = 24;
    }
  } else if (event == lm::kHookLoaded) {
    // Drops the extensions past its record 4.
    auto* e = static_cast<lm::TextHookLoadEvent*>(data);
    gHook->loadedPath = e->path;
    for (int i = 0; i < e->text.runs->styleCount; ++i) {
      TextStyle& style = e->text.styles[i];
      if (style.extension <= 4) continue;
      style.flags &= ~uint32_t(lm::kRunExtensionMask);
      style.extension = 0;
    }
  } else if (event == lm::kHookPasteIn) {
    auto* e = static_cast<lm::TextHookScrapEvent*>(data);
    gHook->phases.push_back(e->phase);
    auto* header = static_cast<lm::TextScrapHeader*>(e->scrap);
    auto* styles = reinterpret_cast<lm::TextScrapStyle*>(header + 1);
    for (uint32_t i = 0; i < header->styleCount; ++i) {
      if (styles[i].style.flags & lm::kRunLink) styles[i].style.extension = e->phase == 1 ? 77 : 5;
    }
  }
  return 0;
}

class TextHookTest : public TextTest {
 protected:
  TextHookTest() {
    gHook = &log;
    procs().GetTextHookRecord(nullptr)->hook = &ExtensionHook;
    Type("plain link");
    Select(6, 10);
    TextStyle link{};
    link.flags = lm::kRunLink;
    link.extension = 5;
    procs().SetTextStyle(lm::kSelectFlags | lm::kSelectExtension, &link, 0, &record);
  }
  ~TextHookTest() override {
    procs().GetTextHookRecord(nullptr)->hook = nullptr;
    gHook = nullptr;
  }
  HookLog log;
};

TEST_F(TextHookTest, CopyAndPasteCallTheHookAroundTheScrap) {
  auto& text = host().text();
  Select(4, 10);
  lm::host::TextScrap scrap = text.Copy(*record);
  ASSERT_NE(scrap.scrap, nullptr);
  EXPECT_EQ(log.events, std::vector<int32_t>{lm::kHookCopyOut});
  auto* header = static_cast<lm::TextScrapHeader*>(scrap.scrap);
  EXPECT_EQ(header->length, 6u);
  EXPECT_EQ(header->styleCount, 2u);
  EXPECT_EQ(header->appendixOffset, procs().GetBlockSize(scrap.scrap) - log.grownBy);
  EXPECT_EQ(static_cast<lm::TextScrapStyleTable*>(scrap.styleTable)->styleCount, 2);
  EXPECT_STREQ(reinterpret_cast<lm::TextScrapStyle*>(header + 1)[0].fontName, "DejaVu Sans");

  TextRecord* other = procs().NewTextRecord(nullptr, nullptr);
  ASSERT_EQ(text.Paste(*other, scrap), 0);
  EXPECT_EQ(log.phases, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(std::string(other->chars, size_t(other->length)), "n link");
  // The text took the reference the hook gave in phase 1.
  lm::TextStyle style{};
  procs().ActivateText(&other);
  procs().GetCharStyle(3, &style);
  EXPECT_EQ(style.flags, lm::kRunLink);
  EXPECT_EQ(style.extension, 77);
  procs().GetCharStyle(1, &style);
  EXPECT_EQ(style.extension, 0);
  text.FreeScrap(scrap);
  procs().ReleaseTextRecord(other);

  // A scrap whose counts run past its block is refused, and the hook still closes.
  lm::host::TextScrap bad = text.Copy(*record);
  static_cast<lm::TextScrapHeader*>(bad.scrap)->length = 100000;
  log.phases.clear();
  EXPECT_NE(text.Paste(*record, bad), 0);
  EXPECT_EQ(log.phases, (std::vector<int32_t>{1, 2}));
  text.FreeScrap(bad);
}

TEST_F(TextHookTest, StreamsCarryTheExtensionRecords) {
  EXPECT_EQ(procs().AddStreamRecord(lm::FourCC("pceg"), 1, "x", 1), -1);  // no stream is being written
  auto& text = host().text();
  lm::host::TextContent content;
  ASSERT_TRUE(text.Load(*record, content));
  std::unique_ptr<lm::TextStream> stream = text.Export(content);
  EXPECT_EQ(log.streamNumber, 1);
  ASSERT_EQ(stream->records.size(), 1u);
  EXPECT_EQ(stream->records[0].owner, lm::FourCC("pceg"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream->records[0].bytes.data())), "record 5");
  EXPECT_EQ(lm::host::text::StyleAt(stream->text, 7).extension, -101);
  EXPECT_EQ(procs().GetCurrentTextStream(), nullptr);  // only while the hook runs

  const lm::host::TextContent imported = text.Import(*stream);
  EXPECT_EQ(lm::host::text::StyleAt(imported, 7).extension, 42);
  EXPECT_EQ(lm::host::text::StyleAt(imported, 0).extension, 0);
  EXPECT_EQ(procs().GetStreamRecord(stream.get(), 2), nullptr);
  EXPECT_EQ(log.events, (std::vector<int32_t>{lm::kHookExport, lm::kHookImport}));
}

// A text read from a file is shown to the hook only when it has extension
// styles; what the hook drops, the text loses.
TEST_F(TextHookTest, ReadTextsWithExtensionsAreShownToTheHook) {
  auto& text = host().text();
  lm::host::TextContent content;
  ASSERT_TRUE(text.Load(*record, content));
  text.CheckLoaded(content, "/pages/0/layers/0/objects/3");
  EXPECT_EQ(log.events, std::vector<int32_t>{lm::kHookLoaded});
  EXPECT_EQ(log.loadedPath, "/pages/0/layers/0/objects/3");
  EXPECT_EQ(lm::host::text::StyleAt(content, 7).flags, 0u);
  EXPECT_EQ(lm::host::text::StyleAt(content, 7).extension, 0);
  EXPECT_EQ(content.chars, "plain link");
  text.CheckLoaded(content, "/again");
  EXPECT_EQ(log.events, std::vector<int32_t>{lm::kHookLoaded}) << "nothing extended is left to show";
}

TEST_F(TextTest, StyleChangesGoToTheTextExtensionsOnly) {
  // 271 is two messages, each for one receiver; the typed keys go to the speller.
  using lm::host::TextMessage;
  using lm::host::TextMessageRouteOf;
  EXPECT_EQ(TextMessageRouteOf(TextMessage::kStyleChanged).toolCode, lm::FourCC("pceg"));
  EXPECT_EQ(TextMessageRouteOf(TextMessage::kPaneState).toolCode, lm::FourCC("type"));
  EXPECT_EQ(TextMessageRouteOf(TextMessage::kPaneState).code, TextMessageRouteOf(TextMessage::kStyleChanged).code);
  EXPECT_EQ(TextMessageRouteOf(TextMessage::kKey).toolCode, lm::FourCC("SPEL"));
  lm::PaneStateRecord pane{};
  EXPECT_FALSE(host().text().AskPaneState(pane)) << "no type module is loaded";
  EXPECT_EQ(host().text().SendTextKey(lm::kTextKeyTyped, 'a'), 0);
  const int16_t probe = modules.tools().Find(probe::kCode);
  ASSERT_GE(probe, 0);
  Type("abc");
  Select(0, 2);
  Face(lm::kFaceBold);
  for (const auto& m : modules.tools().delivered()) {
    EXPECT_NE(m.code, lm::TM_TEXT_STYLE_CHANGED);
    EXPECT_NE(m.code, lm::TM_TEXT_KEY);
  }
  for (const auto& m : host().messages().sent()) {
    EXPECT_NE(m.code, lm::TM_TEXT_STYLE_CHANGED);
    EXPECT_NE(m.code, lm::TM_TEXT_KEY);
  }
}

TEST_F(TextTest, ObjectsKeepTheirTextAndItsInks) {
  const lm::ObjectRef object = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
  lm::TextObjectInfo info{};
  EXPECT_EQ(procs().GetTextObjectInfo(-1, &info), -1);

  Type("Red\rtext");
  const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  const lm::InkRef ink = procs().AddInk(1, &red, sizeof(red), "");
  TextStyle style{};
  style.ink = uint32_t(ink);
  style.font = 2;
  style.size = 20;
  Select(0, 3);
  procs().SetTextStyle(lm::kSelectInk | lm::kSelectFont | lm::kSelectSize, &style, 0, &record);
  procs().UnrefInk(ink);
  EXPECT_NE(host().documents().FindInk(ink), nullptr) << "the text holds its ink";
  lm::ParagraphFormat format{};
  format.alignment = 4;
  format.spaceAfter = 2 << 16;
  Select(5, 5);
  procs().SetParagraphFormat(&record, lm::kParaAlignment | lm::kParaSpaceAfter, &format);
  lm::ObjectRef target = object;
  ASSERT_EQ(procs().StoreTextRecord(&record, &target), 0);

  ASSERT_EQ(procs().GetTextObjectInfo(object, &info), 0);
  EXPECT_EQ(std::string(info.chars, size_t(info.length)), "Red\rtext");
  // The return and the second paragraph differ in their paragraph format.
  EXPECT_EQ(info.runs->runCount, 3);
  EXPECT_EQ(info.styles[lm::RunsOf(info.runs)[0].style].ink, uint32_t(ink));
  EXPECT_EQ(info.paragraphs->formatCount, 1);
  // Its place in window pixels: a view pixel is a point, to the nearest one.
  host().documents().FindObject(object)->header.frame = {lm::DoubleToFixed(10.6), lm::DoubleToFixed(20.2),
                                                         lm::DoubleToFixed(110.4), lm::DoubleToFixed(220.5)};
  ASSERT_EQ(procs().GetTextObjectInfo(object, &info), 0);
  EXPECT_EQ(std::vector<int16_t>({info.windowTop, info.windowLeft, info.windowBottom, info.windowRight}),
            std::vector<int16_t>({11, 20, 110, 221}));
  static_cast<lm::TextObjectData*>(procs().GetTextObjectData(object))->flags |= lm::kTextVertical;

  // The document file's content round-trips, and a second save is the same.
  const lm::host::ObjectContentCodec* codec = lm::host::FindObjectContentCodec(lm::kObjectText);
  ASSERT_NE(codec, nullptr);
  nlohmann::json saved;
  codec->save(host(), *host().documents().FindObject(object), saved);
  EXPECT_EQ(saved["chars"], "Red\rtext");
  EXPECT_EQ(saved["styles"][0]["font"], "DejaVu Serif");
  EXPECT_EQ(saved["formats"][saved["paragraphs"][1]["format"].get<int>()]["alignment"], 4);
  const lm::ObjectRef copy = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectText, copy), 0);
  lm::host::DrawingObject& loaded = *host().documents().FindObject(copy);
  std::string error;
  ASSERT_TRUE(codec->load(host(), saved, loaded, error)) << error;
  nlohmann::json again;
  codec->save(host(), loaded, again);
  EXPECT_EQ(again, saved);
  EXPECT_EQ(loaded.extras().text.data.flags, lm::kTextVertical);
  EXPECT_EQ(loaded.extras().text.chars, "Red\rtext");

  // A damaged content names the place and leaves the object as it was.
  const struct {
    const char* path;
    nlohmann::json value;
    const char* error;
  } damaged[] = {
      {"/runs/1/style", 7, "/runs/1/style: no such style"},
      {"/runs/1/first", 0, "/runs/1/first: "},
      {"/styles/0/font", "No Such Face", "/styles/0/font: unknown font"},
      {"/styles/0/ink/components", nlohmann::json::array({1, 2}), "/styles/0/ink: "},
      {"/paragraphs/1/first", 2, "/paragraphs/1/first: "},
      {"/paragraphs/1/format", 9, "/paragraphs/1/format: no such format"},
      {"/formats/0/ruler", 0, "/formats/0/ruler: no such ruler"},
      {"/styles/0/charStyle", 70000, "/styles/0/charStyle: no character style has id 70000"},
      {"/chars", "\xE2\x82", "/chars: "},
  };
  for (const auto& d : damaged) {
    nlohmann::json bad = saved;
    bad[nlohmann::json::json_pointer(d.path)] = d.value;
    error.clear();
    EXPECT_FALSE(codec->load(host(), bad, loaded, error)) << d.path;
    EXPECT_NE(error.find(d.error), std::string::npos) << error;
    EXPECT_EQ(loaded.extras().text.chars, "Red\rtext");
  }
}

// Each run's characters are kept as its font's code page reads them; a run
// of a script's font as files before those fonts kept it (the 1252 reading)
// still gives its bytes.
TEST_F(TextTest, RunsKeepTheCharactersOfTheirFontsCodePages) {
  const lm::host::ObjectContentCodec* codec = lm::host::FindObjectContentCodec(lm::kObjectText);
  ASSERT_NE(codec, nullptr);
  const int16_t cyrillic = host().fonts().FindByName("Nimbus Sans CYR")->number;
  nlohmann::json content = {
      {"chars", "Привет, Ğ and \u00e9"},
      {"styles", nlohmann::json::array({{{"font", "Nimbus Sans CYR"}, {"size", 12.0}},
                                        {{"font", "DejaVu Sans TUR"}, {"size", 12.0}},
                                        {{"font", "DejaVu Sans"}, {"size", 12.0}}})},
      {"runs", nlohmann::json::array(
                   {{{"first", 0}, {"style", 0}}, {{"first", 8}, {"style", 1}}, {{"first", 14}, {"style", 2}}})},
      {"formats", nlohmann::json::array()},
      {"paragraphs", nlohmann::json::array({{{"first", 0}, {"format", 0}}})}};
  content["formats"].push_back(nlohmann::json::object());
  const lm::ObjectRef object = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
  lm::host::DrawingObject& loaded = *host().documents().FindObject(object);
  std::string error;
  ASSERT_TRUE(codec->load(host(), content, loaded, error)) << error;
  EXPECT_EQ(loaded.extras().text.chars, "\xcf\xf0\xe8\xe2\xe5\xf2, \xd0 and \xe9");
  EXPECT_EQ(loaded.extras().text.styles[size_t(loaded.extras().text.runs[0].style)].font, cyrillic);
  nlohmann::json saved;
  codec->save(host(), loaded, saved);
  EXPECT_EQ(saved["chars"], content["chars"]);

  content["chars"] = "\u00cf\u00f0\u00e8\u00e2\u00e5\u00f2, \u00d0 and \u00e9";  // as older files kept it
  ASSERT_TRUE(codec->load(host(), content, loaded, error)) << error;
  EXPECT_EQ(loaded.extras().text.chars, "\xcf\xf0\xe8\xe2\xe5\xf2, \xd0 and \xe9");
  content["chars"] = "Привет, Ğ and \u0416";  // Ж: neither DejaVu Sans' 1252 nor any reading of it
  EXPECT_FALSE(codec->load(host(), content, loaded, error));
  EXPECT_NE(error.find("/chars: "), std::string::npos) << error;
}

}  // namespace
