// Charset choice, character references, UTF-8 and URL escapes of the texts
// the markup writers put into pages.
#include "exportkit/text_encoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "exportkit/errors.h"

namespace lm::exportkit {
namespace {

TEST(TextEncodingTest, CodePagesChooseKindAndTheCharsetOfTheBytesWritten) {
  struct Case {
    uint32_t codePage;
    int32_t kind;
    const char* charset;
  } cases[] = {
      {1252, 2, "windows-1252"}, {1250, 2, "windows-1250"}, {10029, 2, "x-mac-ce"}, {850, 2, "IBM850"},
      {932, 3, "UTF-8"},         {862, 3, "UTF-8"},         {864, 3, "UTF-8"},      {65001, 3, "UTF-8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageKind(c.codePage), c.kind) << c.codePage;
    EXPECT_STREQ(CharsetNameForCodePage(c.codePage), c.charset) << c.codePage;
  }
}

// cp1252 puts printable characters at 0x80-0x9F where ISO 8859-1 has
// controls: the declared charset must say which bytes a page holds.
TEST(TextEncodingTest, EveryCp1252ByteAbove127BecomesTheReferenceOfItsCharacter) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"\x80", "&#8364;"},  {"\x85", "&#8230;"}, {"\x9F", "&#376;"}, {"\xA0", "&nbsp;"},
      {"\xE9", "&eacute;"}, {"\xFF", "&yuml;"},  {"a<b", "a&lt;b"},  {"\"&>", "&quot;&amp;&gt;"},
      {"\x03", "<br>"},     {"\x1F", "&shy;"},   {"\t", "&nbsp;"},
  };
  for (const Case& c : cases) {
    int32_t kind = 0;
    const char* out = EscapeMarkupText(c.text, 1252, &kind);
    ASSERT_NE(out, nullptr) << c.expected;
    EXPECT_STREQ(out, c.expected);
    EXPECT_EQ(kind, kCodePageLatin);
  }
  // The result is pure ASCII, so it reads the same under the declared name.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char text[2] = {static_cast<char>(byte), 0};
    const char* out = EscapeLatin(text, 1252);
    ASSERT_NE(out, nullptr);
    for (const char* p = out; *p != 0; ++p) EXPECT_LT(static_cast<uint8_t>(*p), 0x80) << byte;
    EXPECT_EQ(out[0], '&') << byte;
  }
}

TEST(TextEncodingTest, PlainTextIsTheCallersOwnPointer) {
  const char* word = "plain words 123";
  int32_t kind = 0;
  EXPECT_EQ(EscapeMarkupText(word, 1252, &kind), word);
  EXPECT_EQ(kind, kCodePageLatin);
  EXPECT_EQ(EscapeMarkupText(word, 932, &kind), word);
  EXPECT_EQ(kind, kCodePageLatin);
  EXPECT_EQ(EscapeMarkupText(nullptr, 1252, nullptr), nullptr);
}

TEST(TextEncodingTest, NonLatinCodePagesBecomeUtf8WithoutRawMarkupCharacters) {
  int32_t kind = 0;
  // "nihon" in Shift-JIS, then a markup character.
  const char* out = EscapeMarkupText("\x93\xFA\x96\x7B<", 932, &kind);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out, "\xE6\x97\xA5\xE6\x9C\xAC&lt;");
  EXPECT_EQ(kind, kCodePageUtf8);

  uint8_t b[3];
  Utf8Bytes(0x41, &b[0], &b[1], &b[2]);
  EXPECT_EQ((std::string{char(b[0]), char(b[1]), char(b[2])}), std::string("A\0\0", 3));
  Utf8Bytes(0xE9, &b[0], &b[1], &b[2]);
  EXPECT_EQ(b[0], 0xC3);
  EXPECT_EQ(b[1], 0xA9);
  EXPECT_EQ(b[2], 0);
  Utf8Bytes(0x20AC, &b[0], &b[1], &b[2]);
  EXPECT_EQ(b[0], 0xE2);
  EXPECT_EQ(b[1], 0x82);
  EXPECT_EQ(b[2], 0xAC);
}

TEST(TextEncodingTest, ShortTextsUseTheStaticBufferLongOnesTheGrownBlock) {
  size_t size = 0;
  std::string shortText(100, 'a');
  char* small = GetEscapeBuffer(shortText.c_str(), &size, 8);
  EXPECT_EQ(size, kStaticEscapeSize);

  std::string longText(399, 'x');
  longText += '<';
  const char* out = EscapeLatin(longText.c_str(), 1252);
  ASSERT_NE(out, nullptr);
  EXPECT_NE(out, small);
  EXPECT_EQ(std::string(out), std::string(399, 'x') + "&lt;");
  char* grown = GetEscapeBuffer(longText.c_str(), &size, 8);
  EXPECT_EQ(grown, out);
  EXPECT_GE(size, 401u * 8);
  FreeEscapeBuffer();
}

TEST(TextEncodingTest, EscapeCharsReplacesOnlyTheSpecialsAndKeepsDoubleByteCharacters) {
  EXPECT_STREQ(EscapeChars("a&b\xE9", nullptr), "a&amp;b\xE9");
  EXPECT_STREQ(EscapeChars("x<y", "&"), "x<y");
  const char* same = "nothing";
  EXPECT_EQ(EscapeChars(same, nullptr), same);
}

TEST(TextEncodingTest, UrlsAreEscapedAsLinksNeedThem) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"pics\\my pic.gif", "pics/my%20pic.gif"},
      {"C:\\my files\\a b.htm", "C:/my files/a b.htm"},
      {"\"as is\\ <x>\"", "as is\\ <x>"},
      {"a%20b", "a%20b"},
      {"end%", "end%25"},
      {"%41b", "%2541b"},
      {"caf\xE9.htm", "caf%C3%A9.htm"},
      {"a&b c.htm", "a&b%20c.htm"},
      {"plain/path.htm", "plain/path.htm"},
      {"{x}|^`[]", "%7Bx%7D%7C%5E%60%5B%5D"},
  };
  for (const Case& c : cases) EXPECT_STREQ(EscapeUrl(c.text), c.expected) << c.text;
  const char* plain = "index.htm";
  EXPECT_EQ(EscapeUrl(plain), plain);
  EXPECT_EQ(EscapeUrl(nullptr), nullptr);
}

TEST(TextEncodingTest, EscapedTripletsAreThoseOfReservedCharacters) {
  EXPECT_EQ(IsEscapedTriplet("%20"), 1);
  EXPECT_EQ(IsEscapedTriplet("%2f"), 1);
  EXPECT_EQ(IsEscapedTriplet("%7E"), 1);
  EXPECT_EQ(IsEscapedTriplet("%41"), 0);
  EXPECT_EQ(IsEscapedTriplet("%8A"), 0);
  EXPECT_EQ(IsEscapedTriplet("%2"), 0);
  EXPECT_EQ(IsDrivePath("c:x"), 1);
  EXPECT_EQ(IsDrivePath("1:x"), 0);
}

}  // namespace
}  // namespace lm::exportkit
