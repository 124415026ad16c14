// The user word list: adding words the user added or ignored, deleting them
// again (the later variants of a deleted word close the gap), and the
// normalisation both share. The list stays one sorted block of encoded
// entries; every change moves its tail once.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "lexiconkit/dictionary_engine.h"

namespace lm::lexiconkit {
namespace {

constexpr int16_t kLongestUserWord = 254;
constexpr int32_t kListStep = 2048;
constexpr size_t kListReserve = 20000;
constexpr const char* kDeleteMemoryAlert = "Memory error occurred while deleting word.";

bool DropsBeforeWord(uint8_t c) {
  return c < 31 || c == 0x27 || c == ',' || c == '-' || c == '.' || c == 0xD0 || c == 0xD1 || c == 0xD4 || c == 0xD2 ||
         c == 0x22 || c == 0xD5 || c == 0xD3;
}

bool DropsAfterWord(uint8_t c) {
  return c < 31 || c == 0x27 || c == ',' || c == '-' || c == '.' || c == '!' || c == '?' || c == 0xD0 || c == 0xD1 ||
         c == 0xD5 || c == 0x22 || c == 0xD3;
}

bool IsListApostrophe(uint8_t c) { return c == 0x27 || c == 0xD5; }
bool IsEss(uint8_t c) { return c == 's' || c == 'S'; }

}  // namespace

int16_t SpellDictionaries::NormaliseWord(uint8_t* w, int16_t n, int16_t* leading, int16_t* trailing) {
  normalisedCapital_ = false;
  normalisedPeriod_ = false;
  int16_t skip = 0;
  while (skip < n && DropsBeforeWord(w[skip])) ++skip;
  if (skip > 0) std::memmove(w, w + skip, size_t(n - skip));
  n = int16_t(n - skip);
  if (leading != nullptr) *leading = skip;
  const int16_t afterLeading = n;
  if (n > 0 && w[0] >= 'A' && w[0] <= 'Z') {
    w[0] = uint8_t(w[0] + 32);
    normalisedCapital_ = true;
  }
  while (n > 0 && DropsAfterWord(w[n - 1])) {
    if (w[n - 1] == '.') normalisedPeriod_ = true;
    --n;
  }
  if (n > 2 && IsListApostrophe(w[n - 2]) && IsEss(w[n - 1])) n = int16_t(n - 2);
  if (n > 0 && w[n - 1] == kCapitalMark) {
    --n;
    normalisedCapital_ = true;
  }
  if (trailing != nullptr) *trailing = int16_t(afterLeading - n);
  return n;
}

int32_t SpellDictionaries::GroupDigit(uint8_t c) const {
  for (uint32_t i = 0; i < header_.codeRadix && i < 16; ++i) {
    if (header_.codeAlphabet[i] == c) return int32_t(i);
  }
  return 0;
}

bool SpellDictionaries::MemoryAvailable(size_t bytes) const {
  if (memoryProbe_ != nullptr) return memoryProbe_(bytes);
  uint8_t* block = new (std::nothrow) uint8_t[bytes];
  delete[] block;
  return block != nullptr;
}

int16_t SpellDictionaries::AddWord(const char* text, int16_t length, int32_t group) {
  if (text == nullptr || length < 1 || length > kLongestUserWord) return 1;
  for (int16_t i = 0; i < length; ++i) {
    if (uint8_t(text[i]) < 31) return 4;
  }
  // Room after the word for the variant marks, the period and the capital.
  uint8_t t[kMaxEntryBytes + 64] = {};
  std::memcpy(t, text, size_t(length));
  int16_t n = NormaliseWord(t, length);
  const bool capital = normalisedCapital_;
  const bool period = normalisedPeriod_;
  const auto restoreMarks = [&] {
    if (period) t[n++] = '.';
    if (capital && n > 0 && t[0] >= 'a' && t[0] <= 'z') t[0] = uint8_t(t[0] - 32);
  };
  restoreMarks();
  if (n > 0 && CheckWord(reinterpret_cast<const char*>(t), n) > 0) return 2;
  n = NormaliseWord(t, n);
  if (n < 1) return 1;
  // Distinct from every variant the main dictionary holds, so that the
  // word check reaches the user's form after trying them.
  SelectList(List::kMain);
  while (n < kMaxEntryBytes + 32 && SearchMainDictionary(t, n) > 0) t[n++] = kVariantMark;
  restoreMarks();
  const int16_t result = AddToList(t, n, group, 1, false);
  if (result == 0) {
    header_.userWordsLength = uint32_t(userList_.size());
    if (group == kGroupAdded) userListChanged_ = true;
  }
  SelectList(List::kMain);
  return result;
}

int16_t SpellDictionaries::AddToList(const uint8_t* word, int16_t length, int32_t group, int16_t mode,
                                     bool stripPossessive) {
  if (word == nullptr || length < 1) return -1;
  if (length >= kMaxEntryBytes) return -1;
  uint8_t b[kMaxEntryBytes + 2] = {};
  std::memcpy(b, word, size_t(length));
  int16_t n = length;
  bool capital = false;
  bool period = false;
  if (n > 0 && b[n - 1] == kCapitalMark) --n, capital = true;
  if (n > 0 && b[0] >= 'A' && b[0] <= 'Z') b[0] = uint8_t(b[0] + 32), capital = true;
  if (n > 0 && b[n - 1] == '.') --n, period = true;
  if (stripPossessive && n >= 2) {
    if (IsListApostrophe(b[n - 2]) && IsEss(b[n - 1])) {
      n = int16_t(n - 2);
    } else if (IsEss(b[n - 2]) && IsListApostrophe(b[n - 1])) {
      --n;
    }
  }
  if (header_.softMarks != 0) n = int16_t(std::remove(b, b + n, kSoftMark) - b);
  if (n < 1) return -1;
  SelectList(List::kUser);
  for (;;) {
    const int32_t r = SearchList(b, n);
    if (r <= 0) return InsertWord(r, b, n, group, capital, period);
    if (mode == 0) return 1;
    if (mode == 1 && caseDifference_ == 0 && capitalMark_ == capital && periodMark_ == period) return 1;
    if (n >= kMaxEntryBytes - 3) return -1;
    b[n++] = kVariantMark;
  }
}

int16_t SpellDictionaries::InsertWord(int32_t searchResult, const uint8_t* word, int16_t length, int32_t group,
                                      bool capital, bool period) {
  const int32_t size = int32_t(userList_.size());
  if (size / kListStep < (size + length) / kListStep && !MemoryAvailable(kListReserve)) {
    rememberingBlocked_ = true;
    lastError_ = size;
    return -108;
  }
  int32_t offset = searchResult + 1 < 0 ? -searchResult - 2 : 0;
  if (size > 0) {
    ReadEntryAt(std::clamp(offset, 0, size - 1));
    const int16_t stored = StripWordMarks(word_, wordLength_);
    int16_t difference = 0;
    offset = CompareWords(header_, word_, stored, word, length, &difference) <= 0 ? entryEnd_ : entryStart_;
    offset = std::clamp(offset, 0, size);
  }
  uint8_t built[kMaxEntryBytes + 4] = {};
  if (length >= kMaxEntryBytes) return -1;
  std::memcpy(built, word, size_t(length));
  int16_t n = length;
  if (period) built[n++] = '.';
  if (capital) built[n++] = kCapitalMark;
  built[n++] = header_.codeAlphabet[size_t(group) % header_.codeAlphabet.size()];
  const int16_t result = InsertEncoded(offset, built, n);
  return result < 0 ? result : 0;
}

int16_t SpellDictionaries::DeleteUserWord(const char* text, int16_t length) {
  if (text == nullptr || length < 1 || length > kLongestUserWord) return 1;
  uint8_t t[kMaxEntryBytes + 4] = {};
  std::memcpy(t, text, size_t(length));
  int16_t n = NormaliseWord(t, length);
  if (normalisedPeriod_) t[n++] = '.';
  if (normalisedCapital_ && n > 0 && t[0] >= 'a' && t[0] <= 'z') t[0] = uint8_t(t[0] - 32);
  if (n < 1 || CheckWord(reinterpret_cast<const char*>(t), n) <= 0) return 1;
  int16_t r = DeleteFromList(t, n, kGroupAdded);
  if (r == 3) r = DeleteFromList(t, n, kGroupIgnored);
  if (r == 0) {
    header_.userWordsLength = uint32_t(userList_.size());
    userListChanged_ = true;
  }
  SelectList(List::kMain);
  return r;
}

int16_t SpellDictionaries::DeleteFromList(const uint8_t* word, int16_t length, int32_t group) {
  if (word == nullptr || length < 1 || length >= kMaxEntryBytes) return 2;
  uint8_t b[kMaxEntryBytes + 2] = {};
  std::memcpy(b, word, size_t(length));
  int16_t n = NormaliseWord(b, length);
  const bool capital = normalisedCapital_;
  const bool period = normalisedPeriod_;
  if (header_.softMarks != 0) n = int16_t(std::remove(b, b + n, kSoftMark) - b);
  SelectList(List::kUser);
  int32_t r = 0;
  for (;;) {
    if (n < 1 || n >= kMaxEntryBytes - 1) return 2;
    r = SearchList(b, n);
    if (r <= 0) return 2;
    b[n++] = kVariantMark;
    if (caseDifference_ == 0 && capitalMark_ == capital && periodMark_ == period) break;
  }
  ReadEntryAt(r - 1);
  StripWordMarks(word_, wordLength_);
  if (groupCode_ != group) return 3;
  const int32_t start = entryStart_;
  const int32_t end = std::min(entryEnd_, int32_t(userList_.size()));
  userList_.erase(userList_.begin() + start, userList_.begin() + end);
  RenumberVariants(start, b, n);
  header_.userWordsLength = uint32_t(userList_.size());
  return 0;
}

void SpellDictionaries::RenumberVariants(int32_t position, const uint8_t* word, int16_t length) {
  // Without room to collect the variants, each loses one variant mark where
  // it stands: that needs no memory and keeps the list sorted.
  const bool inPlace = !MemoryAvailable(kMaxEntryBytes);
  if (inPlace) Alert(kDeleteMemoryAlert);
  // Each later variant goes out with its variant marks removed, NUL ended.
  std::string collected;
  while (position < int32_t(userList_.size())) {
    ReadEntryAt(position);
    if (entryEnd_ <= position) break;
    int16_t difference = 0;
    const int16_t order =
        CompareWords(header_, word_, std::min<int16_t>(wordLength_, length), word, length, &difference);
    if (order > 0) break;
    if (order < 0) {
      position = entryEnd_;
      continue;
    }
    std::string stored(reinterpret_cast<const char*>(word_), size_t(wordLength_));
    const int32_t start = entryStart_;
    const int32_t end = std::min(entryEnd_, int32_t(userList_.size()));
    if (inPlace) {
      stored.erase(size_t(length - 1), 1);
      uint8_t encoded[2 * kMaxEntryBytes + 4] = {};
      const int16_t nibbles = EncodeWord(header_, reinterpret_cast<const uint8_t*>(stored.data()),
                                         int16_t(stored.size()), encoded, nullptr);
      // The shorter entry fits where the longer one stood.
      userList_.erase(userList_.begin() + start, userList_.begin() + end);
      userList_.insert(userList_.begin() + start, encoded, encoded + (nibbles + 1) / 2);
      position = start + (nibbles + 1) / 2;
      continue;
    }
    if (!MemoryAvailable(collected.size() + stored.size() + 1)) {
      Alert(kDeleteMemoryAlert);
      break;
    }
    for (char c : stored) {
      if (uint8_t(c) != kVariantMark) collected += c;
    }
    collected += '\0';
    userList_.erase(userList_.begin() + start, userList_.begin() + end);
  }
  for (size_t at = 0; at < collected.size();) {
    const size_t end = collected.find('\0', at);
    const std::string entry = collected.substr(at, end - at);
    at = end + 1;
    if (entry.size() < 2) continue;
    const int32_t group = GroupDigit(uint8_t(entry.back()));
    if (AddToList(reinterpret_cast<const uint8_t*>(entry.data()), int16_t(entry.size() - 1), group, 1, false) < 0) {
      Alert(kDeleteMemoryAlert);
      break;
    }
  }
  SelectList(List::kUser);
}

std::vector<std::string> SpellDictionaries::UserWordsOfGroup(int group) {
  const List saved = list_;
  SelectList(List::kUser);
  std::vector<std::string> words;
  for (int32_t at = 0; at < int32_t(userList_.size());) {
    ReadEntryAt(at);
    if (entryEnd_ <= at) break;
    at = entryEnd_;
    int16_t n = StripWordMarks(word_, wordLength_);
    if (groupCode_ != group) continue;
    std::string word(reinterpret_cast<const char*>(word_), size_t(n));
    word.erase(std::remove(word.begin(), word.end(), char(kVariantMark)), word.end());
    if (capitalMark_ && !word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = char(word[0] - 32);
    if (periodMark_) word += '.';
    words.push_back(std::move(word));
  }
  SelectList(saved);
  return words;
}

}  // namespace lm::lexiconkit
