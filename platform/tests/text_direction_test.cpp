// Right-to-left stretches of a run turned between reading order and the
// order they show in: Hebrew and Arabic words back to front, digits and Latin
// words inside them kept, blanks at a run's ends left there, marks with their
// letters, and turning twice giving the text back.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "platform/text_direction.h"

namespace {

std::u32string Turned(const std::u32string& text) {
  std::u32string out;
  for (const size_t i : platform::TurnedRightToLeft(text)) out.push_back(text[i]);
  return out;
}

TEST(TextDirection, RightToLeftStretchesTurnAndTheRestKeepsItsOrder) {
  const struct {
    std::u32string text, shown;
  } cases[] = {
      {U"abc def", U"abc def"},
      {U"שלום", U"םולש"},
      {U"שלום עולם", U"םלוע םולש"},
      {U"שלום 123 עולם", U"םלוע 123 םולש"},  // digits read from left to right
      {U"Hello שלום world", U"Hello םולש world"},
      {U"שלום ", U"םולש "},  // a trailing blank stays at the end
      {U"سلام", U"مالس"},
      {U"\u05E9\u05B8\u05DC", U"\u05DC\u05E9\u05B8"},  // a point goes with its letter
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Turned(c.text), c.shown);
    EXPECT_EQ(Turned(c.shown), c.text);
  }
}

TEST(TextDirection, BytesOfTheHebrewAndArabicCodePagesTurn) {
  // "שלום 12" in code page 1255, and the same bytes left alone in 1252.
  const std::string hebrew = "\xF9\xEC\xE5\xED 12";
  EXPECT_EQ(platform::TurnRightToLeft(1255, "\xF9\xEC\xE5\xED"), "\xED\xE5\xEC\xF9");
  EXPECT_EQ(platform::TurnRightToLeft(1255, hebrew), "\xED\xE5\xEC\xF9 12");  // digits after the word stay after it
  EXPECT_EQ(platform::TurnRightToLeft(1252, hebrew), hebrew);
  EXPECT_EQ(platform::TurnRightToLeft(1256, "abc"), "abc");
}

}  // namespace
