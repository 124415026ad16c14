// The word check: a word of document text with its quotes, dashes, sentence
// punctuation, possessive endings and footnote numbers peeled off; numbers,
// ordinals and unit forms; the user list, then the main dictionary, with
// the capital and period marks of the stored word; compounds at hyphens,
// dashes, blanks, underscores and ellipses. Bytes are Mac Roman.
#include <cstring>

#include "lexiconkit/dictionary_engine.h"

namespace lm::lexiconkit {
namespace {

constexpr uint8_t kEnDash = 0xD0;
constexpr uint8_t kEmDash = 0xD1;
constexpr uint8_t kCloseDoubleQuote = 0xD3;
constexpr uint8_t kCloseSingleQuote = 0xD5;
constexpr uint8_t kEllipsis = 0xC9;
// Room after a copied word for the variant marks and the period the check
// appends while it tries the stored variants.
constexpr int16_t kMarkRoom = 48;
constexpr int16_t kLongestWord = 254;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsCapital(uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool IsSmall(uint8_t c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(uint8_t c) { return IsCapital(c) || IsSmall(c); }
bool IsApostrophe(uint8_t c) { return c == 0x27 || c == kCloseSingleQuote; }
bool IsNumberPart(uint8_t c) { return IsDigit(c) || c == '.' || c == '-' || c == kEnDash || c == ','; }
bool PairIs(uint8_t a, uint8_t b, const char* small) {
  return (a == small[0] && b == small[1]) || (a == small[0] - 32 && b == small[1] - 32);
}

}  // namespace

int32_t SpellDictionaries::CheckWord(const char* text, int16_t length) {
  if (text == nullptr || length <= 0) return int32_t(header_.resultScale() != 0 ? header_.resultScale() : 1);
  if (length > kLongestWord) length = kLongestWord;
  uint8_t copy[kLongestWord + kMarkRoom + 2] = {};
  std::memcpy(copy, text, size_t(length));
  const int32_t result = CheckCopy(copy, length, int16_t(length + kMarkRoom));
  const int32_t scale = header_.resultScale() != 0 ? header_.resultScale() : 1;
  return result * scale;
}

int32_t SpellDictionaries::CheckPart(uint8_t* t, int16_t n, int16_t /*room*/, bool withPeriod) {
  uint8_t copy[kLongestWord + kMarkRoom + 2] = {};
  if (n > kLongestWord) n = kLongestWord;
  std::memcpy(copy, t, size_t(n));
  if (withPeriod) copy[n++] = '.';
  return CheckCopy(copy, n, int16_t(n + kMarkRoom));
}

int32_t SpellDictionaries::CheckCopy(uint8_t* t, int16_t n, int16_t room) {
  bool hadPeriod = false;
  bool hadBang = false;
  int32_t code = 0;
  if (n <= 1 || !mainOpen()) return 1;
  uint8_t* const limit = t + room;
  SelectList(List::kMain);

  // Leading blanks, one double quote, one apostrophe, a dash.
  while (n > 0 && t[0] == ' ') ++t, --n;
  if (n > 0 && t[0] == 0x22) ++t, --n;
  if (n > 0 && t[0] == 0x27) ++t, --n;
  if (n > 1 && ((t[0] == '-' && t[1] == '-') || (t[0] == kEnDash && t[1] == kEnDash) || t[0] == kEmDash)) {
    ++t, --n;
    if (n > 0 && (t[0] == '-' || t[0] == kEnDash)) ++t, --n;
  } else if (n == 1 && t[0] == kEmDash) {
    ++t, --n;
  }
  if (n <= 1) return 1;
  if (t[n - 1] == ' ') --n;

  // Footnote numbers after sentence punctuation go; other final digits stay.
  bool strip = true;
  if (n > 0 && IsDigit(t[n - 1])) {
    int16_t j = n;
    while (j > 0 && IsDigit(t[j - 1])) --j;
    const uint8_t before = j > 0 ? t[j - 1] : 0;
    if (j > 0 && (before == 0x22 || before == kCloseDoubleQuote || before == '.' || before == '!' || before == '?')) {
      n = j;
    } else {
      strip = false;
    }
  }
  if (strip) {
    if (n > 0 && (t[n - 1] == '!' || t[n - 1] == '?')) --n, hadBang = true;
    if (n > 0 && (t[n - 1] == 0x22 || t[n - 1] == kCloseDoubleQuote)) --n;
    if (n > 0 && IsApostrophe(t[n - 1])) --n;
    if (n > 0 && t[n - 1] == ',') --n;
    if (n > 0 && t[n - 1] == '.') {
      --n;
      hadPeriod = true;
      if (n >= 2 && t[n - 1] == '.' && t[n - 2] == '.') n = int16_t(n - 2), hadPeriod = false;
    } else if (n > 0 && !hadBang && (t[n - 1] == '!' || t[n - 1] == '?')) {
      --n;
    }
    if (n > 0 && (t[n - 1] == kEmDash ||
                  (n >= 2 && ((t[n - 1] == '-' && t[n - 2] == '-') || (t[n - 1] == kEnDash && t[n - 2] == kEnDash))))) {
      --n;
      if (n > 0 && (t[n - 1] == '-' || t[n - 1] == kEnDash)) --n;
    }
    if (n >= 2 && IsApostrophe(t[n - 2]) && (t[n - 1] == 's' || t[n - 1] == 'S')) {
      n = int16_t(n - 2);
    } else if (n >= 2 && IsApostrophe(t[n - 1]) && (t[n - 2] == 's' || t[n - 2] == 'S')) {
      --n;
    }
  }
  if (n <= 1) return 1;

  // Numbers, ordinals and the few unit forms.
  if (IsDigit(t[0]) || (t[0] == '-' && IsDigit(t[1]))) {
    int16_t k = 0;
    while (k < n && IsNumberPart(t[k])) ++k;
    if (k == n) return 1;
    if (k == n - 1) {
      const uint8_t c = t[n - 1];
      if (c == 'k' || c == 'K' || c == 's' || c == 0x27 || c == kCloseSingleQuote || c == 0x22 ||
          c == kCloseDoubleQuote) {
        return 1;
      }
      code = kNumberSuffixLetter;
    } else if (k == n - 2) {
      const uint8_t d = t[k - 1];
      const uint8_t e = k >= 2 ? t[k - 2] : 0;
      const uint8_t a = t[k];
      const uint8_t b = t[k + 1];
      bool correct = false;
      if (PairIs(a, b, "st")) {
        correct = d == '1' && e != '1';
      } else if (PairIs(a, b, "nd")) {
        correct = d == '2' && e != '1';
      } else if (PairIs(a, b, "rd")) {
        correct = d == '3' && e != '1';
      } else if (PairIs(a, b, "th")) {
        correct = d == '0' || (d >= '4' && d <= '9') || e == '1';
      } else {
        const bool meridiem = (a == 'a' || a == 'A' || a == 'p' || a == 'P') && (b == 'm' || b == 'M');
        correct = (n == 4 && meridiem) || (a == 'W' && b == 'D' && (d == '2' || d == '4'));
      }
      if (correct) return 1;
      code = kOrdinalSuffix;
    }
    {
      const uint8_t c = t[k];
      if (IsCapital(c) && numberSplitting_) {
        numberSplitting_ = false;
        const int32_t whole = CheckPart(t, n, room, false);
        numberSplitting_ = true;
        if (whole > 0) return 1;
        t += k;
        n = int16_t(n - k);
      } else if (!((k > 0 && t[k - 1] == '-') || (k + 1 < n && t[k + 1] == '-'))) {
        code = kNumberGluedToWord;
      }
    }
  }
  if (n <= 1) return 1;

  // A run of one character that is not a letter: "---", "***".
  if (!IsLetter(t[0])) {
    int16_t same = 1;
    while (same < n && t[same] == t[0]) ++same;
    if (same == n) return 1;
  }

  const uint8_t first = t[0];
  const bool lowered = IsCapital(first);
  if (lowered) t[0] = uint8_t(first + 32);

  int32_t r = 0;
  for (;;) {
    SelectList(List::kUser);
    r = SearchList(t, n);
    if (r <= 0) {
      const int32_t insertAt = insertionOffset_;
      SelectList(List::kMain);
      r = SearchMainDictionary(t, n);
      if (r > 0 && header_.rememberingStopped() == 0 && !rememberingBlocked_) {
        const bool capital = capitalMark_;
        const bool period = periodMark_;
        const int16_t difference = caseDifference_;
        if (header_.userWordsLength > kRememberingLimit) {
          DeleteGroupRange(kGroupRemembered, kGroupRemembered);
          if (header_.userWordsLength + 1000 > kRememberingLimit) header_.rememberingStopped() = 1;
        } else {
          uint8_t stored[kMaxExpandedBytes + 4];
          int16_t length = wordLength_ > 250 ? 250 : wordLength_;
          std::memcpy(stored, word_, size_t(length));
          if (period) stored[length++] = '.';
          if (capital) stored[length++] = kCapitalMark;
          stored[length++] = header_.codeAlphabet[kGroupRemembered % 16];
          InsertEncoded(insertAt, stored, length);
        }
        capitalMark_ = capital;
        periodMark_ = period;
        caseDifference_ = difference;
        SelectList(List::kMain);
      }
    }
    if (r > 0) {
      code = 0;
      if (capitalMark_ && !lowered) {
        code = kCapitalRequired;
      } else if (periodMark_ && !hadPeriod) {
        code = kPeriodRequired;
      } else if (caseDifference_ != 0 && t[caseDifference_ - 1] != kCloseSingleQuote) {
        for (int16_t i = 1; i < n; ++i) {
          if (IsSmall(t[i])) {
            code = kCaseMismatch;
            break;
          }
        }
      }
      if (code == 0) return r;
      if (t + n >= limit) return code;
      t[n++] = kVariantMark;  // the next stored variant of the word
      continue;
    }
    if (code != 0) return code;
    break;
  }

  // Compounds: an inner ellipsis first, else the first separator.
  const auto firstPart = [&](int16_t length) {
    uint8_t part[kLongestWord + 2];
    std::memcpy(part, t, size_t(length));
    part[0] = first;
    return CheckPart(part, length, room, false);
  };
  for (int16_t i = 1; i < n - 4; ++i) {
    if (t[i] == '.' && t[i + 1] == '.' && t[i + 2] == '.') {
      int16_t j = int16_t(i + 3);
      while (j < n - 4 && t[j] == '.') ++j;
      int32_t rest = n - j > 2 ? CheckPart(t + j, int16_t(n - j), room, hadPeriod) : 1;
      if (rest > 0 && i > 1) rest = firstPart(i);
      return rest;
    }
  }
  for (int16_t i = 1; i < n - 1; ++i) {
    const uint8_t c = t[i];
    if (IsSmall(c)) continue;
    const bool dots = c == '.' && i < n - 3 && t[i + 1] == '.' && t[i + 2] == '.';
    const bool separator = c == '-' || c == ' ' || c == kEmDash || c == '_' || c == kEnDash || c == kEllipsis;
    if (!dots && !(separator && t[i - 1] != c && t[i + 1] != c)) continue;
    const int16_t after = int16_t(dots ? i + 3 : i + 1);
    int32_t part = 1;
    if (n - after > 2) {
      part = CheckPart(t + after, int16_t(n - after), room, hadPeriod);
      if (part <= 0) part = CheckPart(t + after - 1, int16_t(n - after + 1), room, hadPeriod);
    }
    if (part > 0 && i > 1) {
      part = firstPart(i);
      if (part <= 0 && c == '-') part = firstPart(int16_t(i + 1));
    }
    return part;
  }
  return r;
}

}  // namespace lm::lexiconkit
