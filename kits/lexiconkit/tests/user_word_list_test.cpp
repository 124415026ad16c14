// Adding and deleting the user's words: variants beside the main
// dictionary's forms, marks, groups, and the list after a failed renumbering.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dictionary_builder.h"
#include "lexiconkit/dictionary_engine.h"

namespace lm::lexiconkit {
namespace {

std::vector<std::string> gAlerts;
void RecordAlert(const char* message) { gAlerts.emplace_back(message); }
bool NoMemory(size_t) { return false; }

class UserWordList : public ::testing::Test {
 protected:
  void SetUp() override {
    gAlerts.clear();
    const auto list = WordsFile(folder_.path(), {"cat", "dog", "Paris", "etc.", "polish", "Polish", "the", "run"});
    Build(list, folder_ / "m.dic", "--user '" + (folder_ / "u.dic").string() + "' --user-words ''");
    ASSERT_EQ(engine_.OpenMain((folder_ / "m.dic").c_str(), false), 0);
    ASSERT_EQ(engine_.OpenUser((folder_ / "u.dic").c_str()), 0);
    engine_.SetAlertProc(&RecordAlert);
  }
  int16_t Add(const std::string& word, int32_t group = kGroupAdded) {
    return engine_.AddWord(word.c_str(), int16_t(word.size()), group);
  }
  int16_t Delete(const std::string& word) { return engine_.DeleteUserWord(word.c_str(), int16_t(word.size())); }
  testing::TempFolder folder_;
  SpellDictionaries engine_;
};

TEST(NormaliseWord, PunctuationCapitalPeriodAndPossessiveGo) {
  struct Case {
    std::string in, out;
    int16_t leading, trailing;
    bool capital, period;
  } cases[] = {
      {"\"Hello,\"", "hello", 1, 2, true, false},
      {"etc.", "etc", 0, 1, false, true},
      {"dog's", "dog", 0, 2, false, false},
      {"--x", "x", 2, 0, false, false},
      {"...", "", 3, 0, false, false},
  };
  SpellDictionaries engine;
  for (const Case& c : cases) {
    uint8_t buffer[64] = {};
    std::memcpy(buffer, c.in.data(), c.in.size());
    int16_t leading = -1;
    int16_t trailing = -1;
    const int16_t n = engine.NormaliseWord(buffer, int16_t(c.in.size()), &leading, &trailing);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size_t(n)), c.out) << c.in;
    EXPECT_EQ(leading, c.leading) << c.in;
    EXPECT_EQ(trailing, c.trailing) << c.in;
    EXPECT_EQ(engine.normalisedCapital(), c.capital) << c.in;
    EXPECT_EQ(engine.normalisedPeriod(), c.period) << c.in;
  }
}

TEST_F(UserWordList, AddAnswersAndWhatBecomesCorrect) {
  struct Case {
    std::string word;
    int32_t group;
    int16_t answer;
  } cases[] = {
      {"", kGroupAdded, 1},
      {std::string(255, 'q'), kGroupAdded, 1},
      {"ab\x01"
       "c",
       kGroupAdded, 4},
      {"cat", kGroupAdded, 2},
      {"blorp", kGroupAdded, 0},
      {"blorp", kGroupAdded, 2},  // correct now
      {"approx.", kGroupAdded, 0},
      {"snark", kGroupIgnored, 0},
      {"paris", kGroupAdded, 0},  // the dictionary holds it only with a capital
  };
  for (const Case& c : cases) EXPECT_EQ(Add(c.word, c.group), c.answer) << c.word;
  EXPECT_GT(Check(engine_, "blorp"), 0);
  EXPECT_GT(Check(engine_, "approx."), 0);
  EXPECT_LE(Check(engine_, "approx"), 0);  // only with its period
  EXPECT_GT(Check(engine_, "paris"), 0);
  EXPECT_GT(Check(engine_, "Paris"), 0);
  EXPECT_EQ(engine_.UserWordsOfGroup(kGroupAdded), (std::vector<std::string>{"approx.", "blorp", "paris"}));
  EXPECT_EQ(engine_.UserWordsOfGroup(kGroupIgnored), (std::vector<std::string>{"snark"}));
  bool variant = false;
  for (const std::string& entry : engine_.UserEntries())
    variant |= entry ==
               "paris\x1F"
               "9";
  EXPECT_TRUE(variant) << "the user's paris must be one variant past the dictionary's";
  EXPECT_TRUE(engine_.userListChanged());
}

TEST_F(UserWordList, DeleteAnswersByGroup) {
  ASSERT_GT(Check(engine_, "cat"), 0);  // remembered, group 1
  ASSERT_EQ(Add("snark", kGroupIgnored), 0);
  ASSERT_EQ(Add("blorp"), 0);
  EXPECT_EQ(Delete("cat"), 3);
  EXPECT_EQ(Delete("qqzzx"), 1);
  EXPECT_EQ(Delete("1234"), 2);  // correct, but no list word
  EXPECT_EQ(Delete("snark"), 0);
  EXPECT_EQ(Delete("blorp"), 0);
  EXPECT_LE(Check(engine_, "blorp"), 0);
  EXPECT_LE(Check(engine_, "snark"), 0);
  EXPECT_EQ(Delete(""), 1);
}

TEST_F(UserWordList, DeletingTheFirstOfThreeVariantsKeepsTheOtherTwo) {
  ASSERT_EQ(Add("Zorb"), 0);
  ASSERT_EQ(Add("zorb."), 0);
  ASSERT_EQ(Add("zorb"), 0);
  ASSERT_EQ(engine_.UserEntries(), (std::vector<std::string>{"zorb\xEF"
                                                             "9",
                                                             "zorb\x1F."
                                                             "9",
                                                             "zorb\x1F\x1F"
                                                             "9"}));
  EXPECT_EQ(Delete("Zorb"), 0);
  EXPECT_EQ(engine_.UserEntries(), (std::vector<std::string>{"zorb."
                                                             "9",
                                                             "zorb\x1F"
                                                             "9"}));
  EXPECT_GT(Check(engine_, "zorb."), 0);
  EXPECT_GT(Check(engine_, "zorb"), 0);
  EXPECT_TRUE(gAlerts.empty());
}

TEST_F(UserWordList, ARenumberingWithoutMemoryAlertsAndLeavesTheVariantsReachable) {
  ASSERT_EQ(Add("Zorb"), 0);
  ASSERT_EQ(Add("zorb."), 0);
  ASSERT_EQ(Add("zorb"), 0);
  ASSERT_EQ(Add("abc"), 0);
  ASSERT_EQ(Add("zzz"), 0);
  engine_.SetMemoryProbe(&NoMemory);
  EXPECT_EQ(Delete("Zorb"), 0);  // the word itself stays deleted
  EXPECT_EQ(gAlerts, (std::vector<std::string>{"Memory error occurred while deleting word."}));
  EXPECT_EQ(engine_.UserEntries(), (std::vector<std::string>{"abc9",
                                                             "zorb."
                                                             "9",
                                                             "zorb\x1F"
                                                             "9",
                                                             "zzz9"}));
  for (const char* word : {"abc", "zorb.", "zorb", "zzz"}) EXPECT_GT(Check(engine_, word), 0) << word;
}

TEST_F(UserWordList, DeleteGroupRangeEmptiesAListOfRememberedWords) {
  for (const char* word : {"cat", "dog", "the", "run"}) ASSERT_GT(Check(engine_, word), 0) << word;
  ASSERT_EQ(engine_.UserEntries().size(), 4u);
  engine_.DeleteGroupRange(kGroupRemembered, kGroupRemembered);
  EXPECT_TRUE(engine_.UserEntries().empty());
  EXPECT_EQ(engine_.header().userWordsLength, 0u);
}

}  // namespace
}  // namespace lm::lexiconkit
