#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "codepage_internal.h"
#include "platform/system.h"

namespace platform {
namespace {

struct RoundTrip {
  UINT codePage;
  std::string bytes;
  std::u16string wide;
};

TEST(CodePageTest, KnownByteSequencesConvertBothWays) {
  const RoundTrip cases[] = {
      {1252, "\x80\x93\xE9\x9F", u"\u20AC\u201C\u00E9\u0178"},
      {932, "\x93\xFA\x96\x7B", u"\u65E5\u672C"},            // 日本
      {932, "\x81\x5B\xB1\x81\x60", u"\u30FC\uFF71\uFF5E"},  // long vowel, half-width a, the tilde of 932
      {936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},            // 中文
      {949, "\xC7\xD1\xB1\xDB", u"\uD55C\uAE00"},            // 한글
      {950, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},
  };
  for (const RoundTrip& c : cases) {
    char16_t wide[16] = {};
    const int units = MultiByteToWideChar(c.codePage, 0, c.bytes.data(), int(c.bytes.size()), wide, 16);
    EXPECT_EQ(std::u16string(wide, size_t(units)), c.wide) << c.codePage;
    char bytes[16] = {};
    const int count =
        WideCharToMultiByte(c.codePage, 0, c.wide.data(), int(c.wide.size()), bytes, 16, nullptr, nullptr);
    EXPECT_EQ(std::string(bytes, size_t(count)), c.bytes) << c.codePage;
  }
}

// The letters known without a converter are the converter's, for each
// single-byte code page of the font list's scripts; other code pages are
// left to the converter.
TEST(CodePageTest, TheUpperQuarterLettersOfTheScriptsAreTheConvertersOwn) {
  char bytes[64];
  for (int i = 0; i < 64; ++i) bytes[i] = char(0xC0 + i);
  for (const FontScript& script : FontScripts()) {
    if (script.codePage == CP_UTF8) continue;
    const std::array<char16_t, 64>* known = UpperQuarterLetters(script.codePage);
    ASSERT_NE(known, nullptr) << script.codePage;
    char16_t wide[64] = {};
    ASSERT_EQ(MultiByteToWideChar(script.codePage, 0, bytes, 64, wide, 64), 64) << script.codePage;
    EXPECT_EQ(std::u16string(known->begin(), known->end()), std::u16string(wide, 64)) << script.codePage;
  }
  for (const UINT other : {0u, 874u, 932u, 1252u, 1258u, CP_UTF8})
    EXPECT_EQ(UpperQuarterLetters(other), nullptr) << other;
}

TEST(CodePageTest, TheSymbolEncodingHoldsEachSymbolAtOneByte) {
  struct Case {
    BYTE byte;
    char32_t character;
  };
  // The minus, math, arrows and Greek; signs of the same glyph go to its byte.
  const Case cases[] = {{0x2D, 0x2212}, {0xB4, 0x00D7}, {0xB8, 0x00F7}, {0xB1, 0x00B1}, {0xA3, 0x2264},
                        {0xB3, 0x2265}, {0xAC, 0x2190}, {0xAE, 0x2192}, {0xA5, 0x221E}, {0xB7, 0x2022},
                        {0x61, 0x03B1}, {0x57, 0x03A9}, {0x20, 0x0020}, {0x30, 0x0030}};
  for (const Case& c : cases) {
    EXPECT_EQ(SymbolCharacterOf(c.byte), c.character) << std::hex << int(c.byte);
    EXPECT_EQ(SymbolByteOf(c.character), c.byte) << std::hex << int(c.byte);
  }
  EXPECT_EQ(SymbolByteOf(0x2126), 0x57);  // the ohm sign is the Omega
  EXPECT_EQ(SymbolByteOf(0x00B5), 0x6D);  // the micro sign is the mu
  // Letters of code page 1252 are none of its symbols, and bytes it leaves
  // unassigned stand for nothing.
  for (const char32_t letter : {U'a', U'-', U'\u00E9', U'\u2010'}) {
    EXPECT_EQ(SymbolByteOf(letter), 0) << uint32_t(letter);
  }
  for (const BYTE byte : {BYTE(0x10), BYTE(0x7F), BYTE(0x80), BYTE(0x9F), BYTE(0xF0), BYTE(0xFF)}) {
    EXPECT_EQ(SymbolCharacterOf(byte), 0) << int(byte);
  }
  for (int byte = 0x20; byte < 0x100; ++byte) {
    if (const char16_t c = SymbolCharacterOf(BYTE(byte)); c != 0) {
      EXPECT_EQ(SymbolByteOf(c), byte) << std::hex << byte;
    }
  }
  EXPECT_TRUE(FamilySetsSymbols("standard symbols PS"));
  EXPECT_FALSE(FamilySetsSymbols("D050000L"));
}

TEST(CodePageTest, TheDingbatsEncodingHoldsEachSymbolAtOneByte) {
  struct Case {
    BYTE byte;
    char32_t character;
  };
  // Marks, stars, circled numbers and arrows, some outside the Dingbats block.
  const Case cases[] = {{0x33, 0x2713}, {0x34, 0x2714}, {0x21, 0x2701}, {0x48, 0x2605}, {0x6C, 0x25CF},
                        {0xAC, 0x2460}, {0xD5, 0x2192}, {0xFE, 0x27BE}, {0x20, 0x0020}};
  for (const Case& c : cases) {
    EXPECT_EQ(DingbatCharacterOf(c.byte), c.character) << std::hex << int(c.byte);
    EXPECT_EQ(DingbatByteOf(c.character), c.byte) << std::hex << int(c.byte);
  }
  for (const char32_t letter : {U'a', U'3', U'\u2212', U'\u2610'})
    EXPECT_EQ(DingbatByteOf(letter), 0) << uint32_t(letter);
  for (const BYTE byte : {BYTE(0x10), BYTE(0x7F), BYTE(0x80), BYTE(0xA0), BYTE(0xF0), BYTE(0xFF)}) {
    EXPECT_EQ(DingbatCharacterOf(byte), 0) << int(byte);
  }
  for (int byte = 0x20; byte < 0x100; ++byte) {
    if (const char16_t c = DingbatCharacterOf(BYTE(byte)); c != 0) {
      EXPECT_EQ(DingbatByteOf(c), byte) << std::hex << byte;
    }
  }
  EXPECT_TRUE(FamilySetsDingbats("d050000l"));
  EXPECT_FALSE(FamilySetsDingbats("Standard Symbols PS"));
}

TEST(CodePageTest, SizesTerminatorsAndShortBuffers) {
  // -1 converts through the NUL and counts it; size 0 asks.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  char16_t wide[4];
  EXPECT_EQ(MultiByteToWideChar(932, 0,
                                "\x93\xFA"
                                "a",
                                -1, wide, 4),
            3);
  EXPECT_EQ(wide[2], u'\0');
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abcd", -1, wide, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", -1, wide, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePageTest, UnmappableInputIsReplacedOrRefused) {
  char16_t wide[8];
  // 1252's unassigned bytes stand for the control characters of their value.
  ASSERT_EQ(MultiByteToWideChar(1252, 0, "\x81\x8D", 2, wide, 8), 2);
  EXPECT_EQ(wide[0], u'\u0081');
  EXPECT_EQ(wide[1], u'\u008D');
  // A lead byte without its trail byte.
  ASSERT_EQ(MultiByteToWideChar(932, 0, "a\x93", 2, wide, 8), 2);
  EXPECT_EQ(wide[1], u'\uFFFD');
  EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "a\x93", 2, wide, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);

  char bytes[8];
  BOOL usedDefault = 0;
  const char16_t text[] = u"a\u65E5b";
  ASSERT_EQ(WideCharToMultiByte(1252, 0, text, 3, bytes, 8, "#", &usedDefault), 3);
  EXPECT_EQ(std::string(bytes, 3), "a#b");
  EXPECT_TRUE(usedDefault);
  const char16_t emoji[] = u"\U0001F600x";  // a surrogate pair is one character
  ASSERT_EQ(WideCharToMultiByte(1252, 0, emoji, 3, bytes, 8, nullptr, &usedDefault), 2);
  EXPECT_EQ(std::string(bytes, 2), "?x");
}

TEST(CodePageTest, LeadBytesAndCharacterSets) {
  EXPECT_EQ(GetACP(), 1252u);
  for (int b : {0x81, 0x9F, 0xE0, 0xFE}) EXPECT_TRUE(IsDBCSLeadByteEx(932, BYTE(b))) << b;
  for (int b : {0x80, 0xA0, 0xDF, 0xFF, 0x41}) EXPECT_FALSE(IsDBCSLeadByteEx(932, BYTE(b))) << b;
  EXPECT_TRUE(IsDBCSLeadByteEx(949, 0xFE));
  EXPECT_FALSE(IsDBCSLeadByte(0x93));

  CHARSETINFO info{};
  ASSERT_TRUE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t(128)), &info, TCI_SRCCHARSET));
  EXPECT_EQ(info.ciACP, 932u);
  ASSERT_TRUE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t(949)), &info, TCI_SRCCODEPAGE));
  EXPECT_EQ(info.ciCharset, 129u);
  for (uintptr_t charset : {1u, 77u, 255u})
    EXPECT_FALSE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(charset), &info, TCI_SRCCHARSET)) << charset;
}

}  // namespace
}  // namespace platform
