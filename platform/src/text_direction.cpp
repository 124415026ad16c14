#include "platform/text_direction.h"

#include <algorithm>

#include "platform/codepage.h"

namespace platform {
namespace {

// Blanks and punctuation take the direction of the letters around them;
// letters and digits of other scripts keep their own.
bool Neutral(char32_t c) {
  if (c < 0x80) return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
  return (c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x206F);
}

// Points and vowel signs belong to the letter before them.
bool Mark(char32_t c) { return (c >= 0x0591 && c <= 0x05C7) || (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

}  // namespace

bool WrittenRightToLeft(char32_t c) {
  // Arabic-Indic digits are read from left to right, as other digits are.
  if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return false;
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

std::vector<size_t> TurnedRightToLeft(const std::u32string& characters) {
  const size_t n = characters.size();
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  size_t first = n, last = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!WrittenRightToLeft(characters[i])) continue;
    first = std::min(first, i);
    last = i;
  }
  if (first == n) return order;
  // The stretch in pieces: each right-to-left letter with its marks and
  // each blank alone, each word of the other direction whole; the pieces in
  // the other order.
  while (last + 1 < n && Mark(characters[last + 1])) ++last;
  std::vector<std::pair<size_t, size_t>> pieces;
  for (size_t i = first; i <= last;) {
    size_t end = i + 1;
    const char32_t c = characters[i];
    if (!WrittenRightToLeft(c) && !Neutral(c))
      while (end <= last && !WrittenRightToLeft(characters[end]) && !Neutral(characters[end])) ++end;
    while (end <= last && Mark(characters[end])) ++end;
    pieces.emplace_back(i, end);
    i = end;
  }
  size_t k = first;
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
    for (size_t i = piece->first; i < piece->second; ++i) order[k++] = i;
  return order;
}

std::string TurnRightToLeft(uint32_t codePage, const std::string& bytes) {
  // Only the Hebrew and the Arabic code pages hold right-to-left letters.
  if ((codePage != 1255 && codePage != 1256) || bytes.empty()) return bytes;
  std::u32string characters;
  characters.reserve(bytes.size());
  for (const char b : bytes) {
    // The letters lie above ASCII; each byte is one character.
    WCHAR wide = 0;
    if (uint8_t(b) >= 0x80 && MultiByteToWideChar(codePage, 0, &b, 1, &wide, 1) == 1) {
      characters.push_back(char32_t(wide));
    } else {
      characters.push_back(char32_t(uint8_t(b)));
    }
  }
  const std::vector<size_t> order = TurnedRightToLeft(characters);
  std::string out(bytes.size(), '\0');
  for (size_t k = 0; k < order.size(); ++k) out[k] = bytes[order[k]];
  return out;
}

}  // namespace platform
