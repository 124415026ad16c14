// The type string: its byte limit, its searches and edits, and how each of
// them steps over double-byte characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fontstyler_fixture.h"
#include "fontstyler_ids.h"
#include "type_string.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::fontstyler;
using fontstyler_test::EngineTest;

// Two Shift-JIS characters whose trail bytes are the letters 'A' and '@'.
const std::string kKatakanaA = "\x83\x41";
const std::string kFullAt = "\x81\x97";

class TypeStringTest : public EngineTest {
 protected:
  void DoubleByte(bool on) { globals().doubleByteText = on ? 1 : 0; }
  static TypeString Of(const std::string& text) { return TypeString(text.c_str()); }
};

TEST_F(TypeStringTest, NeverPassesTwoHundredFiftySixBytes) {
  const std::string full250(250, 'x');
  EXPECT_EQ(Of(full250).Append("0123456789").Text(), full250);
  EXPECT_EQ(Of(full250).Append("012345").Length(), 256);
  EXPECT_EQ(Of(full250).Append("0123456789", 4).Length(), 256);  // from position 4: six bytes
  EXPECT_EQ(Of(full250).Append("0123456789", 2, 6).Text(), full250 + "234567");

  EXPECT_EQ(TypeString().Fill('z', 256).Text(), std::string(256, 'z'));
  EXPECT_STREQ(Of("kept").Fill('z', 257).Text(), "");
  EXPECT_STREQ(Of("kept").Fill('z', -1).Text(), "");

  // Inserting, filling in and replacing refuse what would not fit.
  EXPECT_EQ(Of(full250).Insert(3, "1234567").Text(), full250);
  EXPECT_EQ(Of(full250).Insert(3, "123456").Length(), 256);
  EXPECT_EQ(Of(full250).InsertFill(0, 7, '-').Text(), full250);
  EXPECT_EQ(Of(std::string(200, 'a')).ReplaceAll("a", "aa").Length(), 200);
  EXPECT_EQ(Of(std::string(128, 'a')).ReplaceAll("a", "aa").Length(), 256);
  // SetLength pads only below 256.
  EXPECT_EQ(Of(full250).SetLength(256, '.').Text(), full250);
  EXPECT_EQ(Of(full250).SetLength(255, '.').Text(), full250 + ".....");
}

TEST_F(TypeStringTest, ReplaceAllGoesOnAfterEachReplacement) {
  struct Row {
    const char *text, *pattern, *replacement, *result;
  };
  const Row rows[] = {
      {"aXa", "a", "aa", "aaXaa"},  // the replacement holds the pattern
      {"a,b,,c", ",", ", ", "a, b, , c"}, {"aaaa", "aa", "b", "bb"}, {"none", "x", "y", "none"},
      {"cut out", " out", "", "cut"},     {"same", "", "x", "same"},
  };
  for (const Row& row : rows) {
    EXPECT_STREQ(TypeString(row.text).ReplaceAll(row.pattern, row.replacement).Text(), row.result) << row.text;
  }
}

TEST_F(TypeStringTest, SearchesEditsAndTrims) {
  const TypeString text("abcabc");
  EXPECT_EQ(text.Find("ca"), 2);
  EXPECT_EQ(text.Find("bc", 2), 4);
  EXPECT_EQ(text.Find("bc", 6), -1);  // start not inside
  EXPECT_EQ(text.FindChar('c', 3), 5);
  EXPECT_EQ(text.FindChar('a', 6), -1);
  EXPECT_EQ(text.ReverseFindChar('a', 2), 0);
  EXPECT_EQ(text.ReverseFindChar('a', 1000), 3);  // beyond the end: the whole text
  EXPECT_EQ(text.ReverseFindChar('z'), -1);
  EXPECT_EQ(text.FindAny("xc", 0), 2);
  EXPECT_EQ(text.FindNotInSet("ab", 0), 2);
  EXPECT_EQ(TypeString("aaa").FindNotInSet("a", 0), -1);
  EXPECT_EQ(text.FindNotInSet("ab", 7), -1);

  EXPECT_STREQ(TypeString("abcdef").SetLength(3, '.').Text(), "abc");
  EXPECT_STREQ(TypeString("ab").SetLength(5, '.').Text(), "ab...");
  EXPECT_STREQ(TypeString("abc").Reverse().Text(), "cba");
  EXPECT_STREQ(TypeString("abcdef").Erase(4, 10).Text(), "abcd");
  EXPECT_STREQ(TypeString("abcdef").Erase(6, 1).Text(), "abcdef");
  EXPECT_STREQ(TypeString("ad").InsertFill(1, 2, '-').Text(), "a--d");
  EXPECT_STREQ(TypeString("ad").Insert(2, "ef").Text(), "adef");
  EXPECT_STREQ(TypeString("ad").Insert(3, "ef").Text(), "ad");
  EXPECT_STREQ(TypeString("abcd").OverwriteFill(2, 9, '*').Text(), "ab**");
  EXPECT_STREQ(TypeString("banana").ReplaceChar('a', 'o').Text(), "bonono");
  EXPECT_STREQ(TypeString("..x..").Trim('.').Text(), "x");
  EXPECT_STREQ(TypeString(" \tx y\t ").TrimSet(TypeString(" \t")).Text(), "x y");
  EXPECT_STREQ(TypeString("Mixed").ToUpper().Text(), "MIXED");
  EXPECT_STREQ(TypeString("Mixed").ToLower().Text(), "mixed");

  TypeString part;
  EXPECT_STREQ(part.AssignSubstring(TypeString("Helvetica"), 3, 4).Text(), "veti");
  EXPECT_STREQ(part.AssignSubstring(TypeString("Helvetica"), 6, 100).Text(), "ica");
  EXPECT_STREQ(part.AssignSubstring(TypeString("Helvetica"), 9, 1).Text(), "");
  EXPECT_STREQ(part.AssignSubstring(part, 0, 0).Text(), "");
  EXPECT_LT(CompareNoCase("helvetica", "HELVETICB"), 0);
  EXPECT_EQ(CompareNoCase("helvetica", "HELVETICA"), 0);
}

TEST_F(TypeStringTest, DoubleByteCharactersStayWhole) {
  DoubleByte(true);
  const TypeString text(("x" + kKatakanaA + "A" + kFullAt).c_str());  // x, katakana A, A, full-width @
  EXPECT_EQ(text.CharCount(), 4);
  EXPECT_EQ(text.Length(), 6);
  EXPECT_EQ(text.FindChar(0x8341), 1);
  EXPECT_EQ(text.FindChar('A'), 3);  // not the trail byte at 2
  EXPECT_EQ(text.FindChar('@'), -1);
  EXPECT_EQ(text.ReverseFindChar(0x8341, 1000), 1);
  EXPECT_EQ(text.Find("A"), 3);
  EXPECT_EQ(text.FindAny("@A"), 3);
  EXPECT_EQ(text.FindNotInSet(("x" + kKatakanaA).c_str()), 3);

  // TrimRight leaves a byte that may be a trail byte; TrimRightSet steps by characters.
  EXPECT_EQ(std::string(Of("ab" + kKatakanaA).TrimRight('A').Text()), "ab" + kKatakanaA);
  EXPECT_EQ(std::string(Of("ab" + kKatakanaA).TrimRightSet(TypeString("A")).Text()), "ab" + kKatakanaA);
  EXPECT_EQ(std::string(Of("ab" + kKatakanaA + "AA").TrimRightSet(TypeString("A")).Text()), "ab" + kKatakanaA);

  EXPECT_EQ(std::string(Of(kKatakanaA + kFullAt).Reverse().Text()), kFullAt + kKatakanaA);
  EXPECT_EQ(std::string(Of("a" + kKatakanaA + "b").Reverse().Text()), "b" + kKatakanaA + "a");
  EXPECT_EQ(std::string(Of("a" + kKatakanaA).ToLower().Text()), "a" + kKatakanaA);  // the trail 'A' stays

  // Appending and copying count bytes against the limit and never split a character.
  EXPECT_EQ(std::string(Of("x").Append((kKatakanaA + kFullAt).c_str(), 0, 3).Text()), "x" + kKatakanaA);
  const std::string full255(255, 'y');
  EXPECT_EQ(std::string(Of(full255).Append(kKatakanaA.c_str()).Text()), full255);
  TypeString part;
  EXPECT_EQ(std::string(part.AssignSubstring(text, 1, 3).Text()), kKatakanaA + "A");
  EXPECT_EQ(std::string(part.AssignSubstring(text, 3, 2).Text()), "A");
  // A replacement never starts on a trail byte.
  EXPECT_EQ(std::string(Of(kKatakanaA + "A").ReplaceAll("A", "b").Text()), kKatakanaA + "b");
}

TEST_F(TypeStringTest, DoubleByteRoutines) {
  const std::string text = "a" + kKatakanaA + "A";
  EXPECT_EQ(DbcsStrChr(text.c_str(), 'A') - text.c_str(), 3);
  EXPECT_EQ(DbcsStrChr(text.c_str(), 0) - text.c_str(), 4);
  EXPECT_EQ(DbcsStrChr("a\x83", 'z'), nullptr);  // a lead byte at the end ends the search
  const std::string twice = text + kKatakanaA;
  EXPECT_EQ(DbcsStrRChr(twice.c_str(), 0x8341) - twice.c_str(), 4);
  EXPECT_EQ(DbcsStrRChr(twice.c_str(), 'A') - twice.c_str(), 3);
  EXPECT_EQ(DbcsCharCount("a\x83\x41\x83"), 2);
  EXPECT_EQ(DbcsStrStr(text.c_str(), "A") - text.c_str(), 3);
  EXPECT_EQ(DbcsStrStr(text.c_str(), "AA"), nullptr);
  EXPECT_EQ(DbcsStrPBrk(text.c_str(), "A") - text.c_str(), 3);
  EXPECT_EQ(DbcsStrPBrk(text.c_str(), kKatakanaA.c_str()) - text.c_str(), 1);

  const int types[] = {0, 1, 2, 0, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(DbcsByteType(text.c_str(), i), types[i]) << i;

  char copy[8];
  std::memset(copy, 'q', sizeof copy);
  DbcsStrNCpy(copy, text.c_str(), 2);  // "a" and the katakana, counted as two
  EXPECT_EQ(std::string(copy, 3), "a" + kKatakanaA);
  EXPECT_EQ(copy[3], 'q');
  DbcsStrNCpy(copy, "a", 3);
  EXPECT_EQ(std::string(copy, 4), std::string("a\0\0q", 4));

  char joined[16] = "z";
  DbcsStrNCat(joined, ("b" + kKatakanaA + "c").c_str(), 2);
  EXPECT_EQ(std::string(joined), "zb" + kKatakanaA);
  DbcsStrNCat(joined, "d\x83", 5);
  EXPECT_EQ(std::string(joined), "zb" + kKatakanaA + "d");

  EXPECT_EQ(CompareDbcs(text.c_str(), text.c_str()), 0);
  EXPECT_EQ(CompareDbcs(kKatakanaA.c_str(), "A"), 1);  // 0x8341 against 0x41
  EXPECT_EQ(CompareDbcs("a", "b"), -1);
  EXPECT_EQ(DbcsStrNCmp("abX", "abY", 2), 0);

  char reversed[] = "a\x83\x41\x81\x97";
  EXPECT_EQ(std::string(DbcsReverse(reversed)), kFullAt + kKatakanaA + "a");
}

TEST_F(TypeStringTest, LoadsTheModulesStringsAndSaysWhenThereIsNone) {
  lm::ModuleInstance = &lumaro_module_resources;
  TypeString text("kept");
  EXPECT_TRUE(text.LoadText(kStrTextRuler));
  EXPECT_STREQ(text.Text(), "Show Text Ruler\tCtrl+Alt+T");
  EXPECT_FALSE(text.LoadText(999999));
  EXPECT_STREQ(text.Text(), "Show Text Ruler\tCtrl+Alt+T");
}

}  // namespace
