// The dictionary reader and the word check, on files made by the Python
// builder beside these tests and on entries laid out byte by byte.
#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dictionary_builder.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "lexiconkit/dictionary_engine.h"
#include "sdk/byte_order.h"

namespace lm::lexiconkit {
namespace {

const char* const kWordList = "/usr/share/dict/american-english";

// A header whose tables are empty: every character is written with four nibbles.
std::vector<uint8_t> BareHeader(uint32_t wordData, uint32_t index, int16_t codeLength) {
  std::vector<uint8_t> bytes(kDictionaryHeaderSize, 0);
  StoreBE32(&bytes[0], wordData);
  StoreBE32(&bytes[4], index);
  StoreBE16(&bytes[12], 1);
  StoreBE16(&bytes[28], 77);
  StoreBE32(&bytes[44], 10);
  std::memcpy(&bytes[48], "0123456789", 10);
  StoreBE16(&bytes[64], uint16_t(codeLength));
  for (int i = 0; i < 256; ++i) bytes[size_t(226 + i)] = uint8_t(i);
  return bytes;
}

TEST(DictionaryFormat, EntryEndsAreFoundAndFourNibbleCharactersAreNot) {
  const std::vector<uint8_t> bare = BareHeader(0, 0, 0);
  const DictionaryHeader header = ParseDictionaryHeader(bare.data());
  struct Case {
    std::string chars;
    std::vector<uint8_t> bytes;
  } cases[] = {
      // One character of four nibbles plus the terminator is six nibbles: ends 0C.
      {"a", {0x00, 0x57, 0x0C}},
      // The nibbles 0, 0, 12, 15 are character (12 - 1) * 15 + (15 - 1) + 31 =
      // 210: from a byte boundary 00 CF, which is no end because the byte
      // before CF must be at least 0x10. One less gives 0, 0, 12, 14.
      {"\xD2", {0x00, 0xCF, 0x0C}},
      {"\xD1", {0x00, 0xCE, 0x0C}},
  };
  for (const Case& c : cases) {
    uint8_t out[16] = {};
    const int16_t nibbles =
        EncodeWord(header, reinterpret_cast<const uint8_t*>(c.chars.data()), int16_t(c.chars.size()), out, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(out, out + (nibbles + 1) / 2), c.bytes) << c.chars;
    EXPECT_TRUE(IsEntryEnd(out[c.bytes.size() - 2], out[c.bytes.size() - 1]));
  }
  EXPECT_FALSE(IsEntryEnd(0x00, 0xCF));
  EXPECT_FALSE(IsEntryEnd(0x50, 0x0C)) << "0C after a zero low nibble is inside a character";
  // An odd nibble count ends X0 CF: one one-nibble character and the terminator.
  DictionaryHeader coded = header;
  coded.charCode1['e'] = 3;
  uint8_t out[4] = {};
  EXPECT_EQ(EncodeWord(coded, reinterpret_cast<const uint8_t*>("e"), 1, out, nullptr), 3);
  EXPECT_EQ(out[0], 0x30);
  EXPECT_EQ(out[1], 0xCF);
  EXPECT_TRUE(IsEntryEnd(out[0], out[1]));
}

// A main dictionary of one entry written nibble by nibble: markers 240 and 255.
TEST(DictionaryFormat, PrefixMarkersKeepOrDropThePreviousWord) {
  testing::TempFolder folder;
  const std::vector<uint8_t> bare = BareHeader(0, 0, 0);
  const DictionaryHeader header = ParseDictionaryHeader(bare.data());
  // "abcdefghijklmnopq", then 255 + "z" (drops 15: "abz"), then 240 + "y" ("abzy").
  std::string entry = "abcdefghijklmnopq";
  entry += '\xFF';
  entry += 'z';
  entry += '\xF0';
  entry += 'y';
  uint8_t data[128] = {};
  const int16_t nibbles =
      EncodeWord(header, reinterpret_cast<const uint8_t*>(entry.data()), int16_t(entry.size()), data, nullptr);
  const uint32_t length = uint32_t((nibbles + 1) / 2);
  std::vector<uint8_t> file = BareHeader(length, 4, 0);
  file.insert(file.end(), data, data + length);
  file.insert(file.end(), {'a', 'b', 'c', 'd'});
  ASSERT_TRUE(testing::WriteFile(folder / "m.dic", file));
  SpellDictionaries engine;
  ASSERT_EQ(engine.OpenMain((folder / "m.dic").c_str(), false), 0);
  engine.UseEmptyUserList();
  for (const char* word : {"abcdefghijklmnopq", "abz", "abzy"}) {
    EXPECT_GT(engine.SearchMainDictionary(reinterpret_cast<const uint8_t*>(word), int16_t(std::strlen(word))), 0)
        << word;
  }
  for (const char* word : {"abcdefghijklmnopqy", "abzz", "ab"}) {
    EXPECT_LE(engine.SearchMainDictionary(reinterpret_cast<const uint8_t*>(word), int16_t(std::strlen(word))), 0)
        << word;
  }
}

class SmallDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    list_ = WordsFile(folder_.path(), {"cat", "dog", "Paris", "etc.", "McDonald", "polish", "Polish", "well", "known",
                                       "-fold", "the", "sea", "Zulu", "run"});
    Build(list_, folder_ / "m.dic", "--user '" + (folder_ / "u.dic").string() + "' --user-words zorblax,Quux");
    ASSERT_EQ(engine_.OpenMain((folder_ / "m.dic").c_str(), false), 0);
    ASSERT_EQ(engine_.OpenUser((folder_ / "u.dic").c_str()), 0);
  }
  testing::TempFolder folder_;
  std::filesystem::path list_;
  SpellDictionaries engine_;
};

TEST_F(SmallDictionary, WordCheckResults) {
  const int32_t kWrong = 0;  // any result <= 0
  struct Case {
    const char* word;
    int32_t expected;  // 1: correct, kWrong, or a code
  } cases[] = {
      {"1st", 1},
      {"22nd", 1},
      {"103rd", 1},
      {"11th", 1},
      {"12th", 1},
      {"4th", 1},
      {"4WD", 1},
      {"3D", 1},
      {"10am", 1},
      {"10k", 1},
      {"10s", 1},
      {"10'", 1},
      {"11st", kWrong},
      {"2th", kWrong},
      {"9am", kWrong},
      {"10x", kNumberGluedToWord},
      {"paris", kCapitalRequired},
      {"Paris", 1},
      {"PARIS", 1},
      {"mcdonald", kCapitalRequired},
      {"McDonald", 1},
      {"cAt", kCaseMismatch},
      {"CAT", 1},
      {"etc", kPeriodRequired},
      {"etc.", 1},
      {"well-known", 1},
      {"two-fold", kWrong},
      {"cat-fold", 1},
      {"---", 1},
      {"***", 1},
      {"x", 1},
      {"\"cat,\"", 1},
      {"cat's", 1},
      {"cats'", kWrong},
      {"dog.12", 1},
      {"dog12", kWrong},
      {"polish", 1},
      {"Polish", 1},
      {"zorblax", 1},
      {"quux", kCapitalRequired},
      {"Quux", 1},
      {"cta", kWrong},
      {"cat...dog", 1},
      {"cat...dgo", kWrong},
      {"--cat--", 1},
      {"sea's", 1},
  };
  for (const Case& c : cases) {
    const int32_t result = Check(engine_, c.word);
    if (c.expected == 1) {
      EXPECT_GT(result, 0) << c.word;
    } else if (c.expected == kWrong) {
      EXPECT_LE(result, 0) << c.word;
    } else {
      EXPECT_EQ(result, c.expected) << c.word;
    }
  }
}

TEST_F(SmallDictionary, CheckLeavesTheCallersBufferAndRemembersMainWordsOnce) {
  // A word of 254 characters in a buffer of exactly 255 bytes: the check may
  // append marks only in its own copy.
  std::vector<char> full(255, 'a');
  full[254] = '\0';
  const std::vector<char> before = full;
  EXPECT_LE(engine_.CheckWord(full.data(), 254), 0);
  EXPECT_EQ(full, before);
  char word[] = "paris";
  EXPECT_EQ(engine_.CheckWord(word, 5), kCapitalRequired);
  EXPECT_STREQ(word, "paris");

  const size_t entries = engine_.UserEntries().size();
  EXPECT_GT(Check(engine_, "dog"), 0);
  EXPECT_GT(Check(engine_, "dog"), 0);
  const std::vector<std::string> after = engine_.UserEntries();
  ASSERT_EQ(after.size(), entries + 1);
  EXPECT_EQ(std::count(after.begin(), after.end(), std::string("dog1")), 1);
}

TEST_F(SmallDictionary, SavedUserWordsReadBackExactlyWithoutTheOldTail) {
  ASSERT_EQ(engine_.AddToList(reinterpret_cast<const uint8_t*>("blorp"), 5, kGroupAdded, 1, false), 0);
  ASSERT_EQ(engine_.AddToList(reinterpret_cast<const uint8_t*>("snark"), 5, kGroupIgnored, 1, false), 0);
  EXPECT_GT(Check(engine_, "dog"), 0);  // remembered: group 1, dropped on save
  ASSERT_EQ(engine_.SaveUserWords(), 0);
  const std::vector<std::string> saved = engine_.UserEntries();
  EXPECT_EQ(saved, (std::vector<std::string>{"blorp9",
                                             "quux\xEF"
                                             "9",
                                             "zorblax9"}));
  engine_.DeleteGroupRange(kGroupAdded, kGroupAdded);
  ASSERT_EQ(engine_.SaveUserWords(), 0);
  const std::vector<uint8_t> bytes = testing::ReadBytes(folder_ / "u.dic");
  EXPECT_EQ(bytes.size(), size_t(kUserHeaderSize)) << "the file holds no words after all were deleted";
  EXPECT_EQ(LoadBE32(bytes.data()), 0u);

  SpellDictionaries again;
  ASSERT_EQ(again.OpenMain((folder_ / "m.dic").c_str(), false), 0);
  ASSERT_EQ(again.OpenUser((folder_ / "u.dic").c_str()), 0);
  EXPECT_TRUE(again.UserEntries().empty());
  EXPECT_LE(Check(again, "blorp"), 0);
}

TEST_F(SmallDictionary, UserDictionaryIdentityAndDamage) {
  const auto user = folder_ / "other.dic";
  struct Case {
    std::string name;
    std::string args;
    int16_t expected;
  } cases[] = {
      {"any", "--user-id 11164 --user-words blorp", 0},
      {"foreign", "--user-id 99 --user-words blorp", 1},
      {"empty", "--user-words ''", 0},
  };
  for (const Case& c : cases) {
    Build(list_, folder_ / "scratch.dic", "--user '" + user.string() + "' " + c.args);
    SpellDictionaries engine;
    ASSERT_EQ(engine.OpenMain((folder_ / "m.dic").c_str(), false), 0);
    EXPECT_EQ(engine.OpenUser(user.c_str()), c.expected) << c.name;
    if (c.expected == 0) {
      EXPECT_EQ(engine.header().dictionaryId(), 4242) << c.name;
    }
  }
  // A length past the file's end.
  std::vector<uint8_t> bytes = testing::ReadBytes(folder_ / "u.dic");
  StoreBE32(bytes.data(), uint32_t(bytes.size()));
  ASSERT_TRUE(testing::WriteFile(user, bytes));
  SpellDictionaries engine;
  ASSERT_EQ(engine.OpenMain((folder_ / "m.dic").c_str(), false), 0);
  EXPECT_EQ(engine.OpenUser(user.c_str()), -3);
  EXPECT_TRUE(engine.UserEntries().empty());

  // A group code outside 0 to 9: the list is left out, the file kept open
  // and unchanged until the user adds a word.
  Build(list_, folder_ / "scratch.dic", "--user '" + user.string() + "' --user-words blorp --user-group x");
  const std::vector<uint8_t> stored = testing::ReadBytes(user);
  SpellDictionaries other;
  ASSERT_EQ(other.OpenMain((folder_ / "scratch.dic").c_str(), false), 0);
  EXPECT_EQ(other.OpenUser(user.c_str()), -3);
  EXPECT_TRUE(other.UserEntries().empty());
  EXPECT_LE(Check(other, "blorp"), 0);
  EXPECT_FALSE(other.userListChanged());
  other.Close();
  EXPECT_EQ(testing::ReadBytes(user), stored);
}

TEST_F(SmallDictionary, DamagedMainDictionariesAreRefused) {
  const std::vector<uint8_t> good = testing::ReadBytes(folder_ / "m.dic");
  auto patched = [&](auto change) {
    std::vector<uint8_t> bytes = good;
    change(bytes);
    return bytes;
  };
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 600)},
      {"cut in the index", std::vector<uint8_t>(good.begin(), good.end() - 3)},
      {"index past the end", patched([](std::vector<uint8_t>& b) { StoreBE32(&b[4], 4000); })},
      {"no identity", patched([](std::vector<uint8_t>& b) { StoreBE16(&b[28], 0); })},
  };
  for (const auto& [name, bytes] : cases) {
    ASSERT_TRUE(testing::WriteFile(folder_ / "bad.dic", bytes));
    SpellDictionaries engine;
    EXPECT_EQ(engine.OpenMain((folder_ / "bad.dic").c_str(), false), -1) << name;
    EXPECT_FALSE(engine.mainOpen()) << name;
  }
}

TEST(DictionaryAlerts, AnEntryThatRunsPastItsLimitIsReportedAndTheSearchEnds) {
  // 600 bytes of one-nibble characters and no terminator, from the entry's
  // start or after a first word "aa" and a marker 240 (nibbles 0, 0, 14, 15):
  // a search that keeps only the first word still walks to the limit.
  const std::vector<uint8_t> starts[] = {{}, {0x11, 0x00, 0xEF}};
  for (const std::vector<uint8_t>& start : starts) {
    testing::TempFolder folder;
    std::vector<uint8_t> file = BareHeader(uint32_t(start.size() + 600), 4, 0);
    file[size_t(512 + 'a')] = 1;
    file[size_t(482)] = 'a';
    file.insert(file.end(), start.begin(), start.end());
    file.insert(file.end(), 600, 0x11);
    file.insert(file.end(), {'a', 'a', 'a', 'a'});
    ASSERT_TRUE(testing::WriteFile(folder / "run.dic", file));
    static std::vector<std::string> alerts;
    alerts.clear();
    SpellDictionaries engine;
    engine.SetAlertProc([](const char* message) { alerts.emplace_back(message); });
    ASSERT_EQ(engine.OpenMain((folder / "run.dic").c_str(), false), 0);
    engine.UseEmptyUserList();
    EXPECT_LE(Check(engine, "aaaa"), 0) << start.size();
    ASSERT_FALSE(alerts.empty()) << start.size();
    EXPECT_EQ(alerts.front(), "The dictionary files are corrupted.");
  }
}

TEST(SmallLists, EveryWordIsFoundWhateverTheEntrySize) {
  testing::TempFolder folder;
  const std::vector<std::string> words = {"the", "cat",  "sat", "on",  "mat",  "dear", "friend", "Paris", "weather",
                                          "is",  "nice", "a",   "dog", "page", "two",  "hello",  "three"};
  const auto list = WordsFile(folder.path(), words);
  for (int bytes : {8, 16, 96, 256}) {
    Build(list, folder / "m.dic", "--entry-bytes " + std::to_string(bytes));
    SpellDictionaries engine;
    ASSERT_EQ(engine.OpenMain((folder / "m.dic").c_str(), false), 0);
    engine.UseEmptyUserList();
    for (const std::string& word : words) EXPECT_GT(Check(engine, word), 0) << word << " in entries of " << bytes;
    SpellDictionaries fresh;
    ASSERT_EQ(fresh.OpenMain((folder / "m.dic").c_str(), false), 0);
    fresh.UseEmptyUserList();
    fresh.PreloadWordData();
    EXPECT_LE(Check(fresh, "teh"), 0);
    EXPECT_GT(Check(fresh, "three"), 0) << bytes;
    EXPECT_GT(Check(fresh, "dog"), 0) << bytes;
  }
}

std::string ToMacRoman(const std::string& utf8) {
  iconv_t convert = iconv_open("MACINTOSH", "UTF-8");
  if (convert == iconv_t(-1)) return {};
  std::string in = utf8;
  std::string out(in.size() * 2 + 4, '\0');
  char* from = in.data();
  char* to = out.data();
  size_t left = in.size();
  size_t room = out.size();
  const size_t done = iconv(convert, &from, &left, &to, &room);
  iconv_close(convert);
  if (done == size_t(-1)) return {};
  out.resize(out.size() - room);
  return out;
}

TEST(WordListDictionary, EveryListedWordIsCorrectAndStrangersAreNot) {
  if (!std::filesystem::exists(kWordList)) GTEST_SKIP() << kWordList << " is missing (package wamerican)";
  testing::TempFolder folder;
  Build(kWordList, folder / "american.dic");
  for (bool preload : {false, true}) {
    SpellDictionaries engine;
    ASSERT_EQ(engine.OpenMain((folder / "american.dic").c_str(), false), 0);
    engine.UseEmptyUserList();
    if (preload) engine.PreloadWordData();
    std::ifstream list(kWordList);
    std::string line;
    std::set<std::string> folded;
    size_t checked = 0;
    size_t wrong = 0;
    while (std::getline(list, line)) {
      if (line.empty()) continue;
      const std::string word = ToMacRoman(line);
      ASSERT_FALSE(word.empty()) << line;
      std::string lower = word;
      for (char& c : lower) c = char(std::tolower(uint8_t(c)));
      folded.insert(lower);
      ++checked;
      if (Check(engine, word) <= 0 && ++wrong <= 10) ADD_FAILURE() << "listed word checks wrong: " << line;
    }
    EXPECT_GT(checked, 100000u);
    EXPECT_EQ(wrong, 0u);
    std::mt19937 random(55);
    int strangers = 0;
    while (strangers < 1000) {
      std::string word;
      const int length = 5 + int(random() % 6);
      for (int i = 0; i < length; ++i) word += char('a' + random() % 26);
      if (folded.count(word) != 0) continue;
      ++strangers;
      EXPECT_LE(Check(engine, word), 0) << word;
    }
  }
}

}  // namespace
}  // namespace lm::lexiconkit
