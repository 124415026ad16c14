// The Speller suite as another module meets it: acquired through the
// broker, with lists in host memory blocks.
#include "sdk/suites/speller.h"

#include "platform/keyboard.h"
#include "platform/windows_types.h"
#include "speller_fixture.h"

namespace lm::speller::testing {
namespace {

using Entries = std::vector<std::pair<int16_t, int16_t>>;

class SpellerSuiteTest : public StartedSpeller {
 protected:
  void SetUp() override {
    StartedSpeller::SetUp();
    void* table = nullptr;
    ASSERT_EQ(host_->host().broker().Acquire(kSpellerSuiteName, kSpellerSuiteVersion, &table), 0);
    suite_ = static_cast<SpellerSuite*>(table);
  }
  void TearDown() override {
    host_->host().broker().Release(kSpellerSuiteName, kSpellerSuiteVersion);
    platform::SetKeyToggled(platform::VK_CAPITAL, false);
  }
  // A list block with its count at 0.
  MemBlock NewList() {
    MemBlock block = host_->host().procs().AllocMemBlock(4, 0);
    std::memset(block, 0, 4);
    return block;
  }
  Entries Read(MemBlock block) {
    Entries entries;
    int16_t count = 0;
    std::memcpy(&count, block, 2);
    for (int16_t i = 1; i <= count; ++i) {
      int16_t entry[2];
      std::memcpy(entry, static_cast<const uint8_t*>(block) + 4 * i, 4);
      entries.emplace_back(entry[0], entry[1]);
    }
    return entries;
  }
  SpellerSuite* suite_ = nullptr;
};

TEST_F(SpellerSuiteTest, CheckTextReportsMisspellingsByOffset) {
  struct Case {
    std::string text;
    uint8_t checkFirstWord;
    Entries expected;
  } cases[] = {
      {"zzq yyb", 0, {{4, 3}}},
      {"zzq yyb", 1, {{0, 3}, {4, 3}}},
      {"the cat", 1, {}},
      {std::string(300, 'q'), 1, {{0, 251}}},  // byte 251 belongs to no word
  };
  for (const Case& c : cases) {
    MemBlock list = NewList();
    EXPECT_EQ(suite_->CheckText(c.text.c_str(), int32_t(c.text.size()), &list, c.checkFirstWord), 0);
    EXPECT_EQ(Read(list), c.expected) << c.text << " " << int(c.checkFirstWord);
    host_->host().procs().FreeMemBlock(list);
  }
}

TEST_F(SpellerSuiteTest, ScanTextLeavesAnEmptyBlockAndCountsBytes) {
  MemBlock empty = host_->host().procs().AllocMemBlock(0, 0);
  EXPECT_EQ(suite_->ScanText("zzq", 3, &empty), 0);
  EXPECT_EQ(host_->host().procs().GetBlockSize(empty), 0u) << "nothing written";
  host_->host().procs().FreeMemBlock(empty);
  MemBlock list = NewList();
  EXPECT_EQ(suite_->ScanText("zzq", -5, &list), 0);
  EXPECT_EQ(suite_->ScanText(nullptr, 3, &list), 0);
  EXPECT_EQ(host_->host().procs().GetBlockSize(list), 4u) << "no text: nothing written";
  const std::string text = "the zzq cat yyb";
  EXPECT_EQ(suite_->ScanText(text.c_str(), int32_t(text.size()), &list), 0);
  EXPECT_EQ(Read(list), (Entries{{4, 3}, {12, 3}}));
  host_->host().procs().FreeMemBlock(list);
}

TEST_F(SpellerSuiteTest, AutoCorrectWordRulesAndTheirOrder) {
  struct Case {
    std::array<uint8_t, 5> options;
    std::string word, out, wordAfter;
    bool capsLock = false;
  } cases[] = {
      {{1, 0, 0, 0, 0}, "THe", "The", "THe"},
      {{1, 0, 0, 0, 1}, "THe", "the", "THe"},  // the listed replacement wins
      {{0, 0, 1, 0, 0}, "monday", "Monday", "monday"},
      {{0, 0, 1, 0, 0}, "mONDAY", "Monday", "monday"},
      {{0, 0, 0, 1, 0}, "hELLO", "Hello", "hELLO", true},
      {{0, 0, 0, 0, 0}, "THe", "", "THe"},
  };
  AddPair("THe", "the");
  for (const Case& c : cases) {
    SetOptions(c.options);
    platform::SetKeyToggled(platform::VK_CAPITAL, c.capsLock);
    char word[256] = {};
    char out[256] = {};
    std::strcpy(word, c.word.c_str());
    EXPECT_EQ(suite_->AutoCorrectWord(word, out), c.out.empty() ? 0 : 1) << c.word;
    EXPECT_EQ(std::string(out), c.out) << c.word;
    EXPECT_EQ(std::string(word), c.wordAfter) << c.word;
  }
}

TEST_F(SpellerSuiteTest, WithoutDictionariesTheSuiteIsAbsent) {
  Stop();
  std::filesystem::remove_all(hostFolder());
  std::filesystem::create_directories(hostFolder());
  host_ = nullptr;
  Start();
  void* table = nullptr;
  EXPECT_NE(host_->host().broker().Acquire(kSpellerSuiteName, kSpellerSuiteVersion, &table), 0);
  // The fixture's release has nothing to give back: take one the tear-down can.
  BuildDictionaries(hostFolder());
  Stop();
  Start();
  ASSERT_EQ(host_->host().broker().Acquire(kSpellerSuiteName, kSpellerSuiteVersion, &table), 0);
}

}  // namespace
}  // namespace lm::speller::testing
