// The Find module on the stand-in host: its stored records, the matching
// rules, and Find Next over documents of text objects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "find_host.h"
#include "find_matching.h"
#include "find_records.h"
#include "host/alerts.h"
#include "host/document_file.h"
#include "host/messages.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "host_testing/text_documents.h"
#include "sdk/byte_order.h"
#include "sdk/draw_port.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"

namespace lm::find {
namespace {

using nlohmann::json;

TEST(FindMatching, CaretCodesCaseAndWholeWords) {
  EXPECT_EQ(ExpandSpecialCharacters("^^t", false), "^t");
  EXPECT_EQ(ExpandSpecialCharacters("a^pb^tc^ld^he", false),
            "a\rb\tc\x03"
            "d\x1F"
            "e");
  EXPECT_EQ(ExpandSpecialCharacters("x\x01y", false), "x^y");
  EXPECT_EQ(ExpandSpecialCharacters("^P^x", false), "^P^x") << "codes are case-sensitive; others stay";

  struct Case {
    const char* text;
    const char* pattern;
    bool matchCase;
    bool wholeWord;
    int32_t expected;
  } cases[] = {
      {"xx ABC", "abc", false, false, 3},    {"aBc", "abc", false, false, 0},   {"ABC", "abc", true, false, -1},
      {"\x8A", "\x80", false, false, -1},  // no folding past ASCII
      {"cats scat", "cat", false, true, -1}, {"a cat.", "cat", false, true, 2}, {"cat", "cat", false, true, 0},
      {"the cat", "cat", false, true, 4},    {"abcx", "x", false, false, 3},    {"ab", "abc", false, false, -1},
      {"one\rtwo", "\r", false, false, 3},   {"cat's", "cat", false, true, 0},
  };
  for (const Case& c : cases) {
    FindTextSpec spec{};
    spec.matchCase = c.matchCase;
    spec.wholeWord = c.wholeWord;
    EXPECT_EQ(FindPattern(c.text, 0, int32_t(std::strlen(c.text)), c.pattern, spec), c.expected)
        << c.text << " / " << c.pattern;
  }
}

TEST_F(FindHost, FindNextWalksEveryTextObjectInLayerOrderAndSwitchesPages) {
  json group = {{"kind", 99},
                {"bounds", {72.0, 72.0, 200.0, 540.0}},
                {"frame", {72.0, 72.0, 200.0, 540.0}},
                {"members", {Plain("cat in a group")}}};
  json locked = group;
  locked["flags"] = {"locked"};
  locked["members"] = {Plain("cat locked away")};
  Open(Document({{Plain("a cat and a cat"), group, locked, Plain("cat hidden", {"hidden"})}, {Plain("one cat")}}));
  std::strcpy(Spec().findText, "cat");
  Prefs().restartSearch = 1;
  const ObjectRef first = ObjectAt(1, 1);
  const ObjectRef last = ObjectAt(2, 1);
  Find();
  EXPECT_EQ(Shown(), (std::array<int32_t, 3>{first, 2, 5}));
  Find();
  EXPECT_EQ(Shown(), (std::array<int32_t, 3>{first, 12, 15}));
  Find();  // the group's member
  EXPECT_EQ(Shown()[1], 0);
  EXPECT_NE(Shown()[0], first);
  Find();  // the hidden object's match is used up without being shown
  Find();
  EXPECT_EQ(Shown(), (std::array<int32_t, 3>{last, 4, 7}));
  EXPECT_EQ(host_.host().services().page->GetCurrentPage(), host_.host().services().page->GetPageByIndex(2));
  EXPECT_EQ(Completes(), 0u);
  Find();
  EXPECT_EQ(Completes(), 1u) << "once at the end of the pass";
  Find();
  EXPECT_EQ(Shown(), (std::array<int32_t, 3>{first, 2, 5})) << "a new pass starts at the first object";
}

TEST_F(FindHost, OnlyTheSelectionIsSearchedWhenThereIsOne) {
  Open(Document({{Plain("cat one"), Plain("cat two"), Plain("cat three")}}));
  std::strcpy(Spec().findText, "cat");
  Prefs().restartSearch = 1;
  host_.host().services().selection->SelectObject(ObjectAt(1, 3), nullptr, 0, 0);
  Find();
  EXPECT_EQ(Shown()[0], ObjectAt(1, 3));
  Find();
  EXPECT_EQ(Completes(), 1u);
}

TEST_F(FindHost, StyleRunsWithBoldAsTheOnlyAttribute) {
  json styles = {{{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 1}},
                 {{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 0}},
                 {{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 128}},
                 {{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 129}}};
  json runs = {{{"first", 0}, {"style", 0}}, {{"first", 3}, {"style", 1}}, {{"first", 8}, {"style", 0}}};
  json strike = {{{"first", 0}, {"style", 3}}, {{"first", 2}, {"style", 2}}};
  Open(Document({{TextObject("AAA bbb CCC", runs, styles), TextObject("xxyy", strike, styles)}}));
  Spec().findStyle = 1;
  Prefs().restartSearch = 1;
  const ObjectRef text = ObjectAt(1, 1);
  Find();
  EXPECT_EQ(Shown(), (std::array<int32_t, 3>{text, 0, 3}));
  Find();
  EXPECT_EQ(Shown(), (std::array<int32_t, 3>{text, 8, 11}));
  // A pass started while the text is in edit searches it, then goes on with
  // the document.
  // Strikethrough alone matches style bits of exactly 0x80, not 0x81.
  Spec().findStyle = 0x80;
  Prefs().restartSearch = 1;
  Find();
  EXPECT_EQ(Shown(), (std::array<int32_t, 3>{ObjectAt(1, 2), 2, 4}));
}

TEST_F(FindHost, ManyObjectsStayInTheList) {
  json objects = json::array();
  for (int i = 0; i < 55; ++i) objects.push_back(Plain(i == 54 ? "the last cat" : "nothing here"));
  Open(Document(std::vector<json>{objects}));
  std::strcpy(Spec().findText, "cat");
  Prefs().restartSearch = 1;
  Find();
  EXPECT_EQ(Shown(), (std::array<int32_t, 3>{ObjectAt(1, 55), 9, 12}));
}

TEST(FindRecords, APreferenceBlockOfAnotherSizeIsReplaced) {
  lm::testing::TempFolder settings;
  {
    lm::testing::ModuleHost first(lm::host::HostOptions{.settingsDir = settings.path()});
    HostProcs& p = first.host().procs();
    const PrefBlock block = p.NewPrefBlock(kFndt, 1);
    ASSERT_TRUE(p.SetPrefBlockSize(block, 20));
    std::memset(p.GetPrefBlockData(block), 0x7F, 20);
  }
  lm::testing::ModuleHost host(lm::host::HostOptions{.settingsDir = settings.path()});
  host.Start({"Find"});
  HostProcs& p = host.host().procs();
  const PrefBlock block = p.FindPrefBlock(kFndt, 1, -9876);
  ASSERT_EQ(p.GetPrefBlockSize(block), 32);
  FindPrefs expected{};
  expected.version = 2;
  expected.restartSearch = 1;
  EXPECT_EQ(std::memcmp(p.GetPrefBlockData(block), &expected, 32), 0);
}

TEST_F(FindHost, CriteriaListsAreMadeOnceAndSwappedOnce) {
  Open(Document({{Plain("x")}}));
  const DocBlock block = P().FindDocBlock(kFndt, 4);
  ASSERT_NE(block, 0);
  ASSERT_EQ(P().GetDocBlockSize(block), 92 + 76);
  auto* list = static_cast<uint8_t*>(P().GetDocBlockData(block));
  EXPECT_EQ(LoadLE32(list + 12), 1u);
  // Switching away and back adds nothing.
  host_.host().messages().Broadcast(0x2C000015, nullptr);
  host_.host().messages().Broadcast(TM_NOTIFY_DOCUMENT_CHANGED, nullptr);
  EXPECT_EQ(P().GetDocBlockSize(P().FindDocBlock(kFndt, 4)), 92 + 76);

  struct Swap {
    int32_t id;
    void* block;
    int32_t handled;
  };
  // The list as the other byte order writes it.
  StoreBE32(list, 2);
  StoreBE32(list + 4, 3);
  StoreBE32(list + 8, 1);
  StoreBE32(list + 12, 1);
  StoreBE32(list + 92 + 16, 0x108);
  Swap swap{4, nullptr, 0};
  EXPECT_EQ(host_.Send(tool_, TM_SETTINGS_SWAP, &swap), 1);
  EXPECT_EQ(LoadLE32(list), 2u);
  EXPECT_EQ(LoadLE32(list + 12), 1u);
  EXPECT_EQ(LoadLE32(list + 92 + 16), 0x108u);
  host_.Send(tool_, TM_SETTINGS_SWAP, &swap);
  EXPECT_EQ(LoadLE32(list + 92 + 16), 0x108u) << "a second swap finds version 2";
  // A count outside 1..25 leaves the list as it is.
  StoreBE32(list, 2);
  StoreBE32(list + 12, 26);
  const std::vector<uint8_t> before(list, list + 168);
  host_.Send(tool_, TM_SETTINGS_SWAP, &swap);
  EXPECT_EQ(std::vector<uint8_t>(list, list + 168), before);
}

TEST_F(FindHost, ATextSpecWhoseTextHasNoEndIsResetWithOneAlert) {
  Open(Document({{Plain("one cat")}}));
  std::memset(Spec().findText, 'x', sizeof Spec().findText);
  Spec().findSize = 12;
  // The document seen again, as after loading it.
  host_.host().messages().Broadcast(0x2C000015, nullptr);
  host_.host().messages().Broadcast(TM_NOTIFY_DOCUMENT_CHANGED, nullptr);
  FindTextSpec empty{};
  EXPECT_EQ(std::memcmp(&Spec(), &empty, sizeof empty), 0);
  size_t alerts = 0;
  for (const auto& alert : host_.host().alerts().shown()) alerts += alert.message.find("damaged") != std::string::npos;
  EXPECT_EQ(alerts, 1u);
  // A record whose texts end inside their fields is left alone.
  std::strcpy(Spec().findText, "cat");
  host_.host().messages().Broadcast(0x2C000015, nullptr);
  host_.host().messages().Broadcast(TM_NOTIFY_DOCUMENT_CHANGED, nullptr);
  EXPECT_STREQ(Spec().findText, "cat");
}

TEST_F(FindHost, PerformWithTheWrongSizeDoesNothing) {
  Open(Document({{Plain("one cat")}}));
  FindTextSpec spec{};
  std::strcpy(spec.findText, "cat");
  struct Perform {
    int32_t id;
    void* data;
    int32_t size;
    int32_t context;
  } perform{26335, &spec, 543, 0};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PERFORM, &perform), 1);
  EXPECT_EQ(Spec().findText[0], 0);
  EXPECT_EQ(Shown()[0], -1);
  perform.size = 544;
  host_.Send(tool_, TM_ACTION_PERFORM, &perform);
  EXPECT_EQ(Shown()[1], 4);
}

}  // namespace
}  // namespace lm::find
