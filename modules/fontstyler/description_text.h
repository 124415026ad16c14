// The growing text of a type description: pieces appended with breaks (a
// lone blank) so that no stretch between breaks grows past 1000 characters,
// and the whole text kept under about 25000 characters (what does not fit is
// dropped, and so is everything after it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lm::fontstyler {

class DescriptionText {
 public:
  static constexpr size_t kRunLimit = 1000;
  static constexpr size_t kGrowthLimit = 25000;

  // The piece with the break rule.
  void AppendPiece(std::string_view piece);
  void AppendBreak() { AppendPiece(" "); }
  // Carriage return and line feed; they do not start a new run.
  void AppendNewline() { AppendPiece("\r\n"); }
  void AppendShort(int16_t value);
  // A 16.16 number as the host writes it.
  void AppendFixed(int32_t value);
  // At most 254 characters as one piece; longer ones character by character.
  void AppendText(std::string_view text);
  // One piece a character, '.' for one outside 32..122, a break after every 80.
  void AppendRawText(std::string_view text);

  const std::string& text() const { return text_; }

 private:
  void Append(std::string_view characters);

  std::string text_;
  size_t capacity_ = kRunLimit;
  size_t runStart_ = 0;
  bool full_ = false;
};

}  // namespace lm::fontstyler
