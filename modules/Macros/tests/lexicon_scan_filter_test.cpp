// The first look of a lexicon scan at its entries: which entries it keeps
// for reading (every one that can hold the query, as its word is trimmed)
// and where it finds an entry's end, on entries coded here as the volume
// writer codes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipart/lexicon_scan_filter.h"

namespace lm::macros {
namespace {

// The writer's letters: the first 15 take one nibble, the next 15 two.
const uint8_t kLetters[30] = {0x65, 0x2C, 0x69, 0x61, 0x74, 0x72, 0x6E, 0x6F, 0x73, 0x20, 0x6C, 0x63, 0x75, 0x64, 0x70,
                              0x6D, 0x67, 0x68, 0x66, 0x62, 0x79, 0x76, 0x77, 0x6B, 0xF1, 0xF2, 0x00, 0x78, 0xF4, 0x71};

// One entry of `text`: each byte as its code (a 0 as the letter 0, the pair
// 0 12), then that pair, padded with 15 when it starts in a low nibble.
std::vector<uint8_t> Entry(const std::string& text) {
  std::vector<uint8_t> nibbles;
  for (const char ch : text) {
    const uint8_t c = uint8_t(ch);
    int at = -1;
    for (int i = 0; i < 30; ++i)
      if (kLetters[i] == c) at = at < 0 ? i : at;
    if (at >= 0 && at < 15) {
      nibbles.push_back(uint8_t(at + 1));
    } else if (at >= 15) {
      nibbles.insert(nibbles.end(), {0, uint8_t(at - 14)});
    } else {
      const int v = (c - 30 + 256) % 256;
      nibbles.insert(nibbles.end(), {0, 0, uint8_t((v - 1) / 15 + 1), uint8_t((v - 1) % 15 + 1)});
    }
  }
  nibbles.insert(nibbles.end(), {0, 12});
  if (nibbles.size() % 2 != 0) nibbles.push_back(15);
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < nibbles.size(); i += 2) bytes.push_back(uint8_t(nibbles[i] << 4 | nibbles[i + 1]));
  return bytes;
}

// A collation of each byte as itself, or with A to Z weighing as a to z.
std::vector<uint8_t> Collation(bool foldCase) {
  std::vector<uint8_t> weights(256);
  for (int b = 0; b < 256; ++b) weights[b] = uint8_t(foldCase && b >= 'A' && b <= 'Z' ? b + 32 : b);
  return weights;
}

struct Case {
  const char* name;
  std::string stored;  // the entry's text: word, marks and number digits
  std::string query;
  bool foldCase;
  bool kept;
};

TEST(LexiconScanFilter, KeepsEveryEntryWhoseTrimmedWordCanHoldTheQuery) {
  const std::string number = "BAB";  // two digits and their count, escaped
  const Case cases[] = {
      {"inside the word", "paris" + number, "ari", false, true},
      {"at its end", "paris" + number, "ris", false, true},
      {"not there", "paris" + number, "rim", false, false},
      {"a capitalised word raised as its first letter", "paris\xEF" + number, "Par", false, true},
      {"in either case under a folding collation", "paris" + number, "PAR", true, true},
      {"not in the other case without one", "paris" + number, "PAR", false, false},
      {"across a word mark the trimming takes out", "hou\xEEse" + number, "ouse", false, true},
      {"letters of two nibbles and escaped bytes", "kyoto-29" + number, "to-2", false, true},
      {"a query longer than the word", "cat" + number, "cats", false, false},
  };
  const std::vector<uint8_t> identity = Collation(false), folded = Collation(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LexiconScanFilter filter;
    ASSERT_TRUE(filter.Prepare(kLetters, (c.foldCase ? folded : identity).data(),
                               reinterpret_cast<const uint8_t*>(c.query.data()), int32_t(c.query.size())));
    const std::vector<uint8_t> entry = Entry(c.stored);
    filter.StartEntry();
    uint8_t previous = 0x31;
    bool ended = false;
    EXPECT_EQ(filter.FeedToEnd(entry.data(), int32_t(entry.size()), &previous, &ended), int32_t(entry.size()));
    EXPECT_TRUE(ended);
    EXPECT_EQ(filter.found(), c.kept);
  }
}

TEST(LexiconScanFilter, EndsEachEntryAtItsEndByteAndStartsTheNextAfresh) {
  // Three entries in a row, the query in the second only, a character 0
  // ending the first's word before its end pair.
  const std::vector<uint8_t> identity = Collation(false);
  std::vector<uint8_t> first = Entry(std::string("lamp\0bird", 9) + "BA"), second = Entry("birdBA"),
                       third = Entry("catBA");
  std::vector<uint8_t> bytes = first;
  bytes.insert(bytes.end(), second.begin(), second.end());
  bytes.insert(bytes.end(), third.begin(), third.end());
  LexiconScanFilter filter;
  ASSERT_TRUE(filter.Prepare(kLetters, identity.data(), reinterpret_cast<const uint8_t*>("bird"), 4));
  uint8_t previous = 0;
  bool ended = false;
  int32_t at = 0;
  std::vector<bool> kept;
  for (const size_t size : {first.size(), second.size(), third.size()}) {
    filter.StartEntry();
    const int32_t taken = filter.FeedToEnd(bytes.data() + at, int32_t(bytes.size()) - at, &previous, &ended);
    EXPECT_EQ(taken, int32_t(size));
    EXPECT_TRUE(ended);
    kept.push_back(filter.found());
    at += taken;
  }
  EXPECT_EQ(kept, (std::vector<bool>{false, true, false}));
  // Cut short of its end byte, an entry goes on in the next call.
  filter.StartEntry();
  previous = 0;
  EXPECT_EQ(filter.FeedToEnd(second.data(), 2, &previous, &ended), 2);
  EXPECT_FALSE(ended);
  EXPECT_EQ(filter.FeedToEnd(second.data() + 2, int32_t(second.size()) - 2, &previous, &ended),
            int32_t(second.size()) - 2);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(filter.found());
}

TEST(LexiconScanFilter, RefusesQueriesItCannotSpeakFor) {
  const std::vector<uint8_t> identity = Collation(false);
  LexiconScanFilter filter;
  EXPECT_FALSE(filter.Prepare(kLetters, identity.data(), reinterpret_cast<const uint8_t*>("a\xEE"), 2));
  EXPECT_FALSE(filter.Prepare(kLetters, identity.data(), reinterpret_cast<const uint8_t*>("a\x1F"), 2));
  EXPECT_FALSE(filter.Prepare(kLetters, identity.data(), reinterpret_cast<const uint8_t*>(""), 0));
  const std::string longest(63, 'a');
  EXPECT_TRUE(filter.Prepare(kLetters, identity.data(), reinterpret_cast<const uint8_t*>(longest.data()), 63));
  EXPECT_FALSE(filter.Prepare(kLetters, identity.data(), reinterpret_cast<const uint8_t*>(longest.data()), 64));
}

}  // namespace
}  // namespace lm::macros
