// Suggested spellings for a refused word. Candidates come from a fixed
// series of passes (the word itself, common misspellings, a transposition, a
// deletion, a doubled letter, a split, a neighbouring key, an inserted
// letter) and every candidate the word check accepts is kept; when nothing
// is found the four main-dictionary words around the word's place are
// offered. Two letter tables steer the passes: the keys next to each key
// and the letters that most often follow each letter, so unlikely letter
// pairs are never looked up. The long passes run only while few or no
// suggestions exist.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lexiconkit/dictionary_engine.h"
#include "misspelling_rules.h"
#include "suggestion_letters.h"

namespace lm::lexiconkit {
namespace {

constexpr int16_t kLongestSuggested = 60;
constexpr int16_t kNoRank = 25;
constexpr char kEndOfSuggestion = '\r';

const char* const kKeyNeighbours[26] = {
    "qwszeiouy", "vghn",    "xdfvszk",    "xcfres", "wsdfraiouy", "cvgtrdw",    "vbhytfj",   "bnjuyg", "ujkoaeouy",
    "nmkiuhyg",  "mloijcq", "kpo",        "kjn",    "mjhb",       "plkiaeiuy0", "lo",        "wa",     "tfde",
    "wedxzacz",  "ygfr",    "ijhyaeiowy", "bgfcw",  "esaqufvy",   "cdsz",       "uhgtiaeoj", "xsac"};

const char* const kSuccessors[26] = {
    "tnlrscbmdpigu", "leaiorubsytjd", "oaheltkruicys", "eioasruldgynm", "rsndlatcmepxv", "ioeluafrtys",
    "erialhousngym", "eaioutyrslnmw", "nsoctelazmvdr", "uaoeidsnkm",    "eisalonyuhrbw", "eiayloustdmkv",
    "eaiopbmusyncl", "getsiadconufk", "nrulmstogpcwd", "eraoilhpusty",  "uiae",          "eaisotudrmync",
    "tseihacuopmln", "iearoshutylcw", "snrltmaicepbd", "eiaouysrlvkn",  "aeiohnsrldbky", "pitecaouhy",
    "seiamnplcrotd", "eaizolhyubmnt"};

bool SuggestCapital(uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool SuggestSmall(uint8_t c) { return c >= 'a' && c <= 'z'; }
bool SuggestLetter(uint8_t c) { return SuggestCapital(c) || SuggestSmall(c); }
bool SuggestDigit(uint8_t c) { return c >= '0' && c <= '9'; }
uint8_t Lower(uint8_t c) { return SuggestCapital(c) ? uint8_t(c + 32) : c; }
uint8_t Raise(uint8_t c) { return SuggestSmall(c) ? uint8_t(c - 32) : c; }

// The i-th entry of a letter's row, raised for a capital; 0 past the row.
uint8_t RowLetter(const char* const* table, uint8_t letter, int i) {
  if (!SuggestLetter(letter)) return 0;
  const char* row = table[Lower(letter) - 'a'];
  if (i < 0 || size_t(i) >= std::strlen(row)) return 0;
  const uint8_t c = uint8_t(row[i]);
  return SuggestCapital(letter) ? Raise(c) : c;
}

// The misspelling rule from *ruleIndex on whose pattern stands at position
// i: the rewritten word in out and its length, the index moved past the
// rule; 0 when no further rule applies there.
int16_t ApplyRule(const DictionaryHeader& header, const uint8_t* w, int16_t n, int16_t i, size_t* ruleIndex,
                  uint8_t* out, int16_t room) {
  for (size_t j = *ruleIndex; j < kMisspellingRuleCount; ++j) {
    const MisspellingRule& rule = kMisspellingRules[j];
    const int16_t length = int16_t(std::strlen(rule.pattern));
    if (length == 0) return 0;
    if (i + length > n) continue;
    int order = 0;
    for (int16_t k = 0; k < length && order == 0; ++k) {
      order = int(header.collation[w[i + k]]) - int(header.collation[uint8_t(rule.pattern[k])]);
    }
    if (order < 0) return 0;  // the table is sorted: no later pattern matches
    if (order > 0) continue;
    const int16_t replacement = int16_t(std::strlen(rule.replacement));
    const int16_t total = int16_t(n - length + replacement);
    if (total >= room) continue;
    std::memcpy(out, w, size_t(i));
    std::memcpy(out + i, rule.replacement, size_t(replacement));
    std::memcpy(out + i + replacement, w + i + length, size_t(n - i - length));
    *ruleIndex = j + 1;
    return total;
  }
  return 0;
}

void AppendSuggestion(std::string& out, const uint8_t* word, int16_t length) {
  out.append(reinterpret_cast<const char*>(word), size_t(length));
  out += kEndOfSuggestion;
}

}  // namespace

uint8_t KeyNeighbour(uint8_t letter, int i) { return RowLetter(kKeyNeighbours, letter, i); }
uint8_t Successor(uint8_t letter, int i) { return RowLetter(kSuccessors, letter, i); }

int SuccessorRank(uint8_t a, uint8_t b) {
  if (!SuggestLetter(a) || !SuggestLetter(b)) return kNoRank;
  const char* row = kSuccessors[Lower(a) - 'a'];
  const char* at = std::strchr(row, Lower(b));
  return at == nullptr ? kNoRank : int(at - row);
}

std::string SpellDictionaries::SuggestedForm(bool raiseFirst, bool allCaps) const {
  std::string form(reinterpret_cast<const char*>(word_), size_t(wordLength_));
  while (!form.empty() && uint8_t(form.back()) == kVariantMark) form.pop_back();
  if (!form.empty() && (capitalMark_ || raiseFirst)) form[0] = char(Raise(uint8_t(form[0])));
  if (periodMark_) form += '.';
  if (allCaps) {
    for (char& c : form) c = char(Raise(uint8_t(c)));
  }
  return form;
}

std::string SpellDictionaries::Rebuild(const uint8_t* word, int16_t length, int16_t leading, int16_t trailing,
                                       const std::string& form) const {
  std::string rebuilt(reinterpret_cast<const char*>(word), size_t(leading));
  rebuilt += form;
  for (int16_t i = int16_t(length - trailing); i < length; ++i) {
    if (!rebuilt.empty() && rebuilt.back() == char(word[i])) continue;
    rebuilt += char(word[i]);
  }
  return rebuilt;
}

int16_t SpellDictionaries::TryCandidate(const uint8_t* c, int16_t n, bool allCaps, std::string& out) {
  if (n < 1 || n > kMaxEntryBytes - 2) return 0;
  uint8_t b[kMaxEntryBytes + 2] = {};
  std::memcpy(b, c, size_t(n));
  if (allCaps) {
    for (int16_t i = 0; i < n; ++i) b[i] = Raise(b[i]);
  }
  const auto check = [this, &b, &n] { return CheckWord(reinterpret_cast<const char*>(b), n); };
  int32_t a = check();
  int16_t result = 0;
  if (a == kNumberGluedToWord) {
    int16_t s = 0;
    while (s < n && SuggestDigit(b[s])) ++s;
    const int16_t k = int16_t(n - s);
    if (k > 0 && SuggestSmall(b[s])) {
      b[s] = Raise(b[s]);
      if (check() > 0) {
        AppendSuggestion(out, b, n);
        result = 3;
      }
      if (k > 2) return result;
    }
    if (k == 1) a = kNumberSuffixLetter;
    if (k == 2) a = kOrdinalSuffix;
    if (k > 0 && k <= 3 && SuggestCapital(b[s]) && !allCaps) b[s] = Lower(b[s]);
  }
  if (a == kNumberSuffixLetter) {
    const bool capital = SuggestCapital(b[n - 1]);
    for (uint8_t unit : {uint8_t(capital ? 'K' : 'k'), uint8_t('s'), uint8_t('\''), uint8_t('"')}) {
      b[n - 1] = unit;
      AppendSuggestion(out, b, n);
    }
    return 1;
  }
  if (a == kOrdinalSuffix) {
    if (n < 3) return result;
    const uint8_t d = b[n - 3];
    const uint8_t e = n > 3 ? b[n - 4] : 0;
    const auto withEnding = [&](const char* ending) {
      b[n - 2] = allCaps ? Raise(uint8_t(ending[0])) : uint8_t(ending[0]);
      b[n - 1] = allCaps ? Raise(uint8_t(ending[1])) : uint8_t(ending[1]);
    };
    if (n == 4) {
      for (const char* meridiem : {"AM", "PM"}) {
        withEnding(meridiem);
        AppendSuggestion(out, b, n);
      }
      result = 21;
    }
    const char* ending = nullptr;
    if (d == '1' && e != '1') {
      ending = "st";
    } else if (d == '2' && e != '1') {
      ending = "nd";
    } else if (d == '3' && e != '1') {
      ending = "rd";
    } else if (d == '0' || (d >= '4' && d <= '9') || e == '1') {
      ending = "th";
    } else {
      return result;
    }
    withEnding(ending);
    if (n == 3 && (d == '2' || d == '4')) {
      AppendSuggestion(out, b, n);
      withEnding("WD");
    }
    AppendSuggestion(out, b, n);
    return 22;
  }
  if (a == kCapitalRequired || a == kCaseMismatch || a == kPeriodRequired) {
    uint8_t q[kMaxEntryBytes + 2] = {};
    std::memcpy(q, b, size_t(n));
    int16_t leading = 0;
    int16_t trailing = 0;
    const int16_t m = NormaliseWord(q, n, &leading, &trailing);
    if (m < 1) return 0;
    SelectList(List::kUser);
    if (SearchList(q, m) <= 0) {
      SelectList(List::kMain);
      if (SearchMainDictionary(q, m) <= 0) return 0;
    }
    SelectList(List::kMain);
    const std::string form = SuggestedForm(SuggestCapital(b[leading]), allCaps);
    out += form;
    out += kEndOfSuggestion;
    if (leading > 0 || trailing > 0) {
      const std::string rebuilt = Rebuild(b, n, leading, trailing, form);
      if (rebuilt.size() < size_t(kMaxEntryBytes) && CheckWord(rebuilt.c_str(), int16_t(rebuilt.size())) > 0) {
        out += rebuilt;
        out += kEndOfSuggestion;
      }
    }
    return 4;
  }
  if (a > 0) {
    AppendSuggestion(out, b, n);
    return 5;
  }
  return result;
}

std::vector<std::string> SpellDictionaries::EntryWordsAt(int32_t offset) {
  SelectList(List::kMain);
  wholeEntry_ = true;
  ReadEntryAt(offset);
  uint8_t expanded[kMaxExpandedBytes + 2] = {};
  const int16_t size = ExpandEntry(expanded);
  std::vector<std::string> words;
  for (int16_t at = 0; at < size;) {
    const size_t length = strnlen(reinterpret_cast<const char*>(expanded + at), size_t(size - at));
    words.emplace_back(reinterpret_cast<const char*>(expanded + at), length);
    at = int16_t(at + length + 1);
  }
  return words;
}

void SpellDictionaries::AppendDictionaryNeighbours(const uint8_t* p, int16_t n, bool allCaps, std::string& out) {
  uint8_t q[kMaxEntryBytes + 2] = {};
  std::memcpy(q, p, size_t(n));
  int16_t leading = 0;
  int16_t trailing = 0;
  const int16_t m = NormaliseWord(q, n, &leading, &trailing);
  if (m < 1 || !mainOpen() || header_.wordDataLength == 0) return;
  SelectList(List::kMain);
  // The entry where the word would stand, and the first of its words
  // past the word.
  int32_t low = 0;
  int32_t high = 0;
  IndexRange(q, m, &low, &high);
  if (high > 1) --high;
  const int32_t rangeEnd = high;
  wholeEntry_ = false;
  const int32_t found = BisectEntries(q, m, low, high);
  wholeEntry_ = true;
  int32_t entry = found > 0 ? found - 1 : std::max<int32_t>(0, (high != rangeEnd ? high : low) - 1);
  std::vector<std::string> words = EntryWordsAt(entry);
  entry = entryStart_;
  int32_t entryEnd = entryEnd_;
  size_t place = 0;
  if (found <= 0) {
    while (place < words.size()) {
      uint8_t stored[kMaxExpandedBytes + 2] = {};
      std::memcpy(stored, words[place].data(), words[place].size());
      const int16_t length = StripWordMarks(stored, int16_t(words[place].size()));
      int16_t difference = 0;
      if (CompareWords(header_, stored, length, q, m, &difference) >= 0) break;
      ++place;
    }
  }
  // One word back: the previous entry's last word at an entry's start.
  if (place > 0) {
    --place;
  } else if (entry > 0) {
    const std::vector<std::string> previous = EntryWordsAt(entry - 2);
    if (!previous.empty()) {
      words = previous;
      entryEnd = entryEnd_;
      entry = entryStart_;
      place = words.size() - 1;
    }
  }
  const bool raiseFirst = leading < n && SuggestCapital(p[leading]);
  for (int shown = 0; shown < 4;) {
    if (place >= words.size()) {
      if (entryEnd >= int32_t(header_.wordDataLength) || entryEnd <= entry) break;
      words = EntryWordsAt(entryEnd);
      if (entryStart_ != entryEnd || words.empty()) break;
      entry = entryStart_;
      entryEnd = entryEnd_;
      place = 0;
    }
    const std::string& raw = words[place++];
    uint8_t stored[kMaxExpandedBytes + 2] = {};
    std::memcpy(stored, raw.data(), raw.size());
    wordLength_ = StripWordMarks(stored, int16_t(raw.size()));
    std::memcpy(word_, stored, size_t(wordLength_));
    const std::string form = SuggestedForm(raiseFirst, allCaps);
    ++shown;
    if (leading > 0 || trailing > 0) {
      const std::string rebuilt = Rebuild(p, n, leading, trailing, form);
      std::string added;
      if (rebuilt.size() < size_t(kMaxEntryBytes) && TryCandidate(reinterpret_cast<const uint8_t*>(rebuilt.data()),
                                                                  int16_t(rebuilt.size()), allCaps, added) != 0) {
        out += added;
        continue;
      }
    }
    out += form;
    out += kEndOfSuggestion;
  }
}

std::string SpellDictionaries::SuggestSpellings(const char* word) {
  if (busy_ != nullptr) busy_();
  std::string out;
  const auto* p = reinterpret_cast<const uint8_t*>(word);
  int16_t n = 0;
  while (p != nullptr && n <= kLongestSuggested && p[n] != 0 && p[n] != ' ') ++n;
  if (n < 1 || n > kLongestSuggested || !mainOpen()) return out + '\0';
  uint8_t r[kMaxEntryBytes + 2] = {};
  std::memcpy(r, p, size_t(n));
  const int16_t m = NormaliseWord(r, n);
  bool allCaps = m == n && n > 1;
  for (int16_t i = 1; i < n && allCaps; ++i) allCaps = !SuggestSmall(p[i]);

  uint8_t w[kMaxEntryBytes + 2] = {};
  const auto attempt = [&](const uint8_t* candidate, int16_t length) {
    return TryCandidate(candidate, length, allCaps, out);
  };
  const auto reset = [&] { std::memcpy(w, p, size_t(n)); };

  int count = 0;
  const int16_t first = attempt(p, n);
  if (first == 3 || first == 4) {
    ++count;
  } else if (first != 0) {
    return out + '\0';
  }
  // Common misspellings: past the first that helps, except at sentence ends.
  for (int16_t i = 0; i < n; ++i) {
    size_t rule = 0;
    bool leave = false;
    while (const int16_t length = ApplyRule(header_, p, n, i, &rule, w, kMaxEntryBytes)) {
      if (attempt(w, length) == 0) continue;
      count += 2;
      if (p[i] != '.' && p[i] != '!' && p[i] != '?') {
        leave = true;
        break;
      }
    }
    if (leave) break;
  }
  if (p[n - 1] != '-') {
    reset();
    w[n] = 0xAA;
    if (attempt(w, int16_t(n + 1)) != 0) return out + '\0';
  }
  for (int16_t i = int16_t(n - 2); i >= 0; --i) {
    if (SuccessorRank(p[i], p[i + 1]) < SuccessorRank(p[i + 1], p[i])) continue;
    reset();
    std::swap(w[i], w[i + 1]);
    if (attempt(w, n) != 0) {
      count += 2;
      break;
    }
  }
  for (int16_t i = int16_t(n - 1); i >= 0; --i) {
    const bool edge = i == 0 || i == n - 1;
    if (!edge && SuccessorRank(p[i - 1], p[i]) < SuccessorRank(p[i - 1], p[i + 1]) &&
        SuccessorRank(p[i], p[i + 1]) < SuccessorRank(p[i - 1], p[i + 1])) {
      continue;
    }
    std::memcpy(w, p, size_t(i));
    std::memcpy(w + i, p + i + 1, size_t(n - i - 1));
    if (n > 1 && attempt(w, int16_t(n - 1)) != 0) {
      count += 2;
      break;
    }
  }
  for (int16_t i = int16_t(n - 1); i >= 0; --i) {
    if (p[i] == (i + 1 < n ? p[i + 1] : 0)) continue;
    std::memcpy(w, p, size_t(i + 1));
    std::memcpy(w + i + 1, p + i, size_t(n - i));
    if (attempt(w, int16_t(n + 1)) != 0) {
      count += 2;
      break;
    }
  }
  // The word check lets a compound's short parts pass unlooked-at; a split
  // is offered only when both halves are words themselves.
  const auto isWord = [this](const uint8_t* part, int16_t length) {
    return CheckWord(reinterpret_cast<const char*>(part), length) > 0;
  };
  for (int16_t i = int16_t(n - 2); i >= 2; --i) {
    if (!SuggestLetter(p[i]) || !SuggestLetter(p[i - 1])) continue;
    if (!isWord(p, i) || !isWord(p + i, int16_t(n - i))) continue;
    std::memcpy(w, p, size_t(i));
    w[i] = ' ';
    std::memcpy(w + i + 1, p + i, size_t(n - i));
    if (attempt(w, int16_t(n + 1)) != 0) {
      count += 1;
      break;
    }
  }
  if (count < 2) {
    if (busy_ != nullptr) busy_();
    for (int16_t i = int16_t(n - 1); i >= 0; --i) {
      for (int k = 0; k < 10; ++k) {
        const uint8_t key = KeyNeighbour(p[i], k);
        if (key == 0) break;
        const bool edge = i == 0 || i == n - 1;
        if (!edge && SuccessorRank(p[i - 1], key) > SuccessorRank(p[i - 1], p[i]) + 1 &&
            SuccessorRank(key, p[i + 1]) > SuccessorRank(p[i], p[i + 1]) + 1) {
          continue;
        }
        reset();
        w[i] = key;
        if (attempt(w, n) != 0) return out + '\0';
      }
    }
  }
  if (count == 0) {
    if (busy_ != nullptr) busy_();
    for (int16_t i = n; i >= 0; --i) {
      std::memcpy(w, p, size_t(i));
      std::memcpy(w + i + 1, p + i, size_t(n - i));
      const uint8_t next = i < n ? p[i] : 0;
      if (i > 0) {
        for (int k = 0; k < 13; ++k) {
          const uint8_t letter = Successor(p[i - 1], k);
          if (letter == 0) break;
          if (i != n && SuccessorRank(p[i - 1], letter) > SuccessorRank(p[i - 1], next) &&
              SuccessorRank(letter, next) > SuccessorRank(p[i - 1], next)) {
            continue;
          }
          w[i] = letter;
          if (attempt(w, int16_t(n + 1)) != 0) return out + '\0';
        }
      } else {
        const bool capital = SuggestCapital(p[0]);
        if (capital) w[1] = Lower(w[1]);
        for (uint8_t letter = 'a'; letter <= 'z'; ++letter) {
          w[0] = capital ? Raise(letter) : letter;
          if (attempt(w, int16_t(n + 1)) != 0) return out + '\0';
        }
      }
    }
  }
  if (count == 0) AppendDictionaryNeighbours(p, n, allCaps, out);
  SelectList(List::kMain);
  return out + '\0';
}

}  // namespace lm::lexiconkit
