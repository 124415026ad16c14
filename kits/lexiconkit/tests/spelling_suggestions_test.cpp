// Suggested spellings: the table of the passes' outcomes on a small
// dictionary, and, on the full word list, every suggestion accepted by an
// independent spelling checker given the same words.
#include <gtest/gtest.h>

#include <iconv.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary_builder.h"
#include "lexiconkit/dictionary_engine.h"
#include "misspellings.h"

namespace lm::lexiconkit {
namespace {

std::vector<std::string> Suggestions(SpellDictionaries& engine, const std::string& word) {
  const std::string list = engine.SuggestSpellings(word.c_str());
  EXPECT_FALSE(list.empty());
  EXPECT_EQ(list.back(), '\0') << word;
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t end; (end = list.find('\r', at)) != std::string::npos; at = end + 1)
    out.push_back(list.substr(at, end - at));
  EXPECT_EQ(at, list.size() - 1) << "every suggestion ends with a carriage return: " << word;
  return out;
}

using List = std::vector<std::string>;

TEST(SpellingSuggestions, PassesOnASmallDictionary) {
  testing::TempFolder folder;
  const auto words = WordsFile(folder.path(), {"cat", "dog", "Paris", "pear", "plum", "quack", "quiet", "run", "the",
                                               "monday", "Monday", "hello", "receive", "letter", "etc."});
  Build(words, folder / "m.dic");
  SpellDictionaries engine;
  ASSERT_EQ(engine.OpenMain((folder / "m.dic").c_str(), false), 0);
  engine.UseEmptyUserList();
  struct Case {
    std::string word;
    List expected;  // the whole list
    List starts;    // or only its first suggestions
    List contains;  // or these among them
  } cases[] = {
      {"cat", {"cat"}, {}, {}},
      {std::string(61, 'a'), {}, {}, {}},
      {" cat", {}, {}, {}},
      {"2xx", {}, {"2nd", "2WD"}, {}},
      {"10xm", {}, {"10AM", "10PM"}, {}},
      {"5x", {}, {}, {"5k", "5s", "5'", "5\""}},
      {"teh", {}, {"the"}, {}},
      {"Teh", {}, {"The"}, {}},
      {"TEH", {}, {"THE"}, {}},
      {"recieve", {}, {"receive"}, {}},
      {"paris", {}, {"Paris"}, {}},
      {"etc", {}, {"etc."}, {}},
      {"lettter", {}, {}, {"letter"}},
      {"qqqq", {"plum", "quack", "quiet", "receive"}, {}, {}},
      {"Qqqq", {"Plum", "Quack", "Quiet", "Receive"}, {}, {}},
      {"zzzz", {"the"}, {}, {}},  // past the last word: what is left
  };
  for (const Case& c : cases) {
    const List got = Suggestions(engine, c.word);
    if (!c.starts.empty() || !c.contains.empty()) {
      ASSERT_GE(got.size(), c.starts.size()) << c.word;
      EXPECT_EQ(List(got.begin(), got.begin() + long(c.starts.size())), c.starts) << c.word;
      for (const std::string& s : c.contains)
        EXPECT_NE(std::find(got.begin(), got.end(), s), got.end()) << c.word << " " << s;
    } else {
      EXPECT_EQ(got, c.expected) << c.word;
    }
  }
}

std::string Convert(const std::string& text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* o = out.data();
  size_t outLeft = out.size();
  const size_t done = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (done == size_t(-1)) return {};
  out.resize(out.size() - outLeft);
  return out;
}

TEST(SpellingSuggestions, EverySuggestionIsAWordAnIndependentCheckerAccepts) {
  const char* const wordList = "/usr/share/dict/american-english";
  if (!std::filesystem::exists(wordList)) GTEST_SKIP() << wordList << " is missing (package wamerican)";
  testing::TempFolder folder;
  Build(wordList, folder / "american.dic");
  // The same words for the other checker: a plain word file, no affixes.
  std::vector<std::string> plain;
  {
    std::ifstream list(wordList);
    std::string dic;
    size_t count = 0;
    for (std::string line; std::getline(list, line);) {
      const std::string latin = Convert(line, "UTF-8", "ISO-8859-1");
      if (latin.empty()) continue;
      dic += latin + "\n";
      ++count;
      bool letters = line.size() >= 4;
      for (char c : line) letters = letters && c >= 'a' && c <= 'z';
      if (letters) plain.push_back(line);
    }
    ASSERT_TRUE(testing::WriteFile(folder / "words.dic", std::to_string(count) + "\n" + dic));
    ASSERT_TRUE(testing::WriteFile(folder / "words.aff", ""));
  }
  SpellDictionaries engine;
  ASSERT_EQ(engine.OpenMain((folder / "american.dic").c_str(), false), 0);
  engine.PreloadWordData();
  engine.UseEmptyUserList();
  std::string checked;
  size_t given = 0;
  double slowest = 0;
  for (const std::string& word : Misspellings(plain, 200, 145)) {
    const auto start = std::chrono::steady_clock::now();
    const List got = Suggestions(engine, word);
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    for (const std::string& s : got) {
      const std::string latin = Convert(s, "MACINTOSH", "ISO-8859-1");
      if (latin.empty()) continue;  // a dash or ellipsis the other character set has not
      checked += latin + "\n";
      ++given;
    }
  }
  EXPECT_GT(given, 200u);
  ASSERT_TRUE(testing::WriteFile(folder / "given.txt", checked));
  int status = -1;
  const std::string refused = testing::RunCommand(
      "hunspell -i ISO-8859-1 -d '" + (folder / "words").string() + "' -L < '" + (folder / "given.txt").string() + "'",
      &status);
  ASSERT_EQ(status, 0) << refused;
  EXPECT_EQ(refused, "") << "suggestions the other checker refuses";
  RecordProperty("slowest_seconds", std::to_string(slowest));
}

TEST(SpellingSuggestions, ASixtyLetterWordIsAnsweredQuickly) {
  const char* const wordList = "/usr/share/dict/american-english";
  if (!std::filesystem::exists(wordList)) GTEST_SKIP() << wordList << " is missing (package wamerican)";
  testing::TempFolder folder;
  Build(wordList, folder / "american.dic");
  SpellDictionaries engine;
  ASSERT_EQ(engine.OpenMain((folder / "american.dic").c_str(), false), 0);
  engine.PreloadWordData();
  engine.UseEmptyUserList();
  std::string word;
  for (int i = 0; i < 60; ++i) word += char('a' + (i * 7) % 26);
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    engine.SuggestSpellings(word.c_str());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // Under the sanitizers the bound is looser than the 50 ms of a release build.
  EXPECT_LT(best, 0.5);
}

}  // namespace
}  // namespace lm::lexiconkit
