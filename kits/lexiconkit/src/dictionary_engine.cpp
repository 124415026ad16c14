// Opening, reading and searching the two dictionaries, and the user list's
// own edits and save.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

#include "lexiconkit/dictionary_engine.h"
#include "lexiconkit/file_helpers.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "sdk/byte_order.h"

namespace lm::lexiconkit {
namespace {

constexpr uint8_t kReadFailedByte = 12;  // reads as an entry end, so every scan stops

bool ValidHeader(const DictionaryHeader& header) {
  return header.indexLength <= header.wordDataLength && header.dictionaryId() != 0 && header.codeRadix >= 1 &&
         header.codeRadix <= 16 && header.codeLength >= -4 && header.codeLength <= 4 &&
         header.nibbleChars2[kEscapedNul - 1] == 0 && header.wordDataLength <= 0x7FFFFFFFu - kDictionaryHeaderSize;
}

}  // namespace

void SpellDictionaries::Alert(const char* message) const {
  if (alert_ != nullptr) alert_(message);
}

int32_t SpellDictionaries::OpenMain(const char* path, bool readWrite) {
  Close();
  lastError_ = 0;
  mainFile_ = FileOpenByPath(path, int8_t(readWrite ? 2 : 1));
  if (int16_t(mainFile_) <= 0) {
    mainFile_ = platform::HFILE_ERROR;
    lastError_ = -1;
    return -1;
  }
  uint8_t bytes[kDictionaryHeaderSize];
  int32_t length = 0;
  if (ReadAt(mainFile_, 0, kDictionaryHeaderSize, bytes) != kDictionaryHeaderSize ||
      FileGetLength(mainFile_, &length) != 0) {
    lastError_ = -1;
    Close();
    return -1;
  }
  header_ = ParseDictionaryHeader(bytes);
  // The index and the word data it covers must all be in the file, so that no
  // page read can fall outside it.
  const int64_t needed = int64_t(kDictionaryHeaderSize) + header_.wordDataLength + header_.indexLength;
  if (!ValidHeader(header_) || needed > length) {
    lastError_ = -1;
    Close();
    return -1;
  }
  header_.userWordsLength = 0;
  try {
    index_.assign(header_.indexLength, 0);
  } catch (const std::bad_alloc&) {
    lastError_ = -108;
    Close();
    return -1;
  }
  const int32_t indexRead = ReadAt(mainFile_, kDictionaryHeaderSize + int32_t(header_.wordDataLength),
                                   int32_t(header_.indexLength), index_.data());
  if (header_.indexLength > 0 && indexRead != int32_t(header_.indexLength)) {
    lastError_ = indexRead;
    Close();
    return -1;
  }
  pageNumber_ = -1;
  SelectList(List::kMain);
  return 0;
}

void SpellDictionaries::UseEmptyUserList() {
  userList_.clear();
  header_.userWordsLength = 0;
  userListChanged_ = false;
}

int16_t SpellDictionaries::OpenUser(const char* path) {
  if (userFile_ != platform::HFILE_ERROR) FileClose(userFile_);
  userFile_ = FileOpenByPath(path, 2);
  if (int16_t(userFile_) <= 0) {
    userFile_ = platform::HFILE_ERROR;
    lastError_ = -1;
    return -1;
  }
  userPath_ = path;
  uint8_t bytes[kUserHeaderSize];
  int32_t fileLength = 0;
  if (ReadAt(userFile_, 0, kUserHeaderSize, bytes) != kUserHeaderSize || FileGetLength(userFile_, &fileLength) != 0) {
    lastError_ = -1;
    return -1;
  }
  const uint32_t wordsLength = LoadBE32(bytes);
  std::array<int16_t, 16> slots{};
  for (size_t i = 0; i < slots.size(); ++i) slots[i] = int16_t(LoadBE16(bytes + 4 + 2 * i));
  if (slots[kSlotDictionaryId] == kAnyMainDictionary) {
    slots[kSlotDictionaryId] = header_.dictionaryId();
  } else if (slots[kSlotDictionaryId] != header_.dictionaryId()) {
    Alert("Error loading the user dictionary.");
    return 1;
  }
  // A damaged list is not taken: the run goes on with an empty one, and the
  // file stays as it is until the user changes the list.
  const auto damaged = [this](int32_t error) {
    userList_.clear();
    header_.userWordsLength = 0;
    userListChanged_ = false;
    lastError_ = error;
    return int16_t(-3);
  };
  // A length that runs past the file would leave part of the list unread.
  if (int64_t(kUserHeaderSize) + wordsLength > fileLength) return damaged(-39);
  header_.userWordsLength = wordsLength;
  header_.slots = slots;
  try {
    userList_.assign(wordsLength, 0);
  } catch (const std::bad_alloc&) {
    lastError_ = -108;
    return -2;
  }
  if (ReadAt(userFile_, kUserHeaderSize, int32_t(wordsLength), userList_.data()) != int32_t(wordsLength)) {
    return damaged(-39);
  }
  if (!UserGroupsValid()) return damaged(-1);
  userListChanged_ = false;
  return 0;
}

// Every entry must end with a group code 0 to 9.
bool SpellDictionaries::UserGroupsValid() {
  const List saved = list_;
  SelectList(List::kUser);
  bool valid = true;
  for (int32_t at = 0; valid && at < int32_t(userList_.size());) {
    ReadEntryAt(at);
    if (entryEnd_ <= at || wordLength_ < 1) {
      valid = false;
      break;
    }
    const uint8_t code = word_[wordLength_ - 1];
    valid = std::find(header_.codeAlphabet.begin(), header_.codeAlphabet.begin() + 10, code) !=
            header_.codeAlphabet.begin() + 10;
    at = entryEnd_;
  }
  SelectList(saved);
  return valid;
}

int16_t SpellDictionaries::SaveUserWords() {
  if (userFile_ == platform::HFILE_ERROR) return -1;
  if (header_.keepRemembered() == 0) DeleteGroupRange(kGroupRemembered, kGroupRemembered);
  DeleteGroupRange(kGroupIgnored, kGroupIgnored);
  uint8_t head[kUserHeaderSize] = {};
  if (ReadAt(userFile_, 0, kUserHeaderSize, head) != kUserHeaderSize) return -1;
  StoreBE32(head, uint32_t(userList_.size()));
  // A new file moved into place, so that words deleted from the list do not
  // stay readable in the old file's tail, and a failed write loses nothing.
  std::string bytes(reinterpret_cast<const char*>(head), kUserHeaderSize);
  bytes.append(reinterpret_cast<const char*>(userList_.data()), userList_.size());
  FileClose(userFile_);
  userFile_ = platform::HFILE_ERROR;
  int16_t result = platform::WriteWholeFile(platform::HostPathFor(userPath_.c_str()), bytes) == 0 ? 0 : -1;
  userFile_ = FileOpenByPath(userPath_.c_str(), 2);
  if (int16_t(userFile_) <= 0) {
    userFile_ = platform::HFILE_ERROR;
    result = -1;
  }
  header_.userWordsLength = uint32_t(userList_.size());
  if (result == 0) userListChanged_ = false;
  return result;
}

int16_t SpellDictionaries::WriteUserHeader() {
  if (userFile_ == platform::HFILE_ERROR) return -1;
  uint8_t values[32];
  for (size_t i = 0; i < header_.slots.size(); ++i) StoreBE16(values + 2 * i, uint16_t(header_.slots[i]));
  return WriteAt(userFile_, 4, sizeof values, values) == int32_t(sizeof values) ? 0 : -1;
}

void SpellDictionaries::Close() {
  if (mainFile_ != platform::HFILE_ERROR) FileClose(mainFile_);
  if (userFile_ != platform::HFILE_ERROR) FileClose(userFile_);
  mainFile_ = platform::HFILE_ERROR;
  userFile_ = platform::HFILE_ERROR;
  index_.clear();
  wordData_.clear();
  userList_.clear();
  userPath_.clear();
  pageNumber_ = -1;
  userListChanged_ = false;
  rememberingBlocked_ = false;
  numberSplitting_ = true;
}

void SpellDictionaries::PreloadWordData() {
  header_.slots[kSlotInMemory] = 1;
  if (!wordData_.empty() || !mainOpen()) return;
  try {
    wordData_.assign(header_.wordDataLength, 0);
  } catch (const std::bad_alloc&) {
    return;  // the word data stays on file
  }
  if (ReadAt(mainFile_, kDictionaryHeaderSize, int32_t(header_.wordDataLength), wordData_.data()) !=
      int32_t(header_.wordDataLength)) {
    wordData_.clear();
  }
}

void SpellDictionaries::UnloadWordData() {
  header_.slots[kSlotInMemory] = 0;
  wordData_.clear();
  wordData_.shrink_to_fit();
}

void SpellDictionaries::SelectList(List list) {
  list_ = list;
  listCodeLength_ = list == List::kUser ? 1 : header_.codeLength;
}

uint8_t SpellDictionaries::ReadWordDataByte(int32_t offset) {
  if (list_ == List::kUser) {
    return offset >= 0 && size_t(offset) < userList_.size() ? userList_[size_t(offset)] : kReadFailedByte;
  }
  if (offset < 0 || uint32_t(offset) >= header_.wordDataLength) return kReadFailedByte;
  if (!wordData_.empty()) return wordData_[size_t(offset)];
  const int32_t page = offset / kDictionaryPageSize;
  if (page != pageNumber_) {
    const int32_t read =
        ReadAt(mainFile_, kDictionaryHeaderSize + page * kDictionaryPageSize, kDictionaryPageSize, page_);
    if (read != kDictionaryPageSize) {
      // The last page may end with the file when there is no index after it.
      const int32_t rest = int32_t(header_.wordDataLength) - page * kDictionaryPageSize;
      if (rest >= kDictionaryPageSize ||
          ReadAt(mainFile_, kDictionaryHeaderSize + page * kDictionaryPageSize, rest, page_) != rest) {
        lastError_ = read;
        pageNumber_ = -1;
        return kReadFailedByte;
      }
    }
    pageNumber_ = page;
  }
  return page_[offset % kDictionaryPageSize];
}

const uint8_t* SpellDictionaries::HeldWordData(int32_t& size) const {
  if (list_ == List::kUser) {
    size = int32_t(userList_.size());
    return userList_.data();
  }
  size = int32_t(std::min<size_t>(header_.wordDataLength, wordData_.size()));
  return size > 0 ? wordData_.data() : nullptr;
}

int32_t SpellDictionaries::FindEntryStart(int32_t offset) {
  int32_t size = 0;
  if (const uint8_t* data = HeldWordData(size); data != nullptr && offset < size) {
    for (; offset > 0; --offset) {
      if (IsEntryEnd(data[offset - 1], data[offset])) return offset + 1;
    }
    return 0;
  }
  for (; offset > 0; --offset) {
    if (IsEntryEnd(ReadWordDataByte(offset - 1), ReadWordDataByte(offset))) return offset + 1;
  }
  return 0;
}

void SpellDictionaries::ReadEntryAt(int32_t offset) {
  entryStart_ = FindEntryStart(offset);
  NibbleDecoder decoder(header_);
  entryLength_ = 0;
  wordLength_ = -1;
  int32_t bytes = 0;
  bool ended = false;
  int32_t size = 0;
  const uint8_t* held = HeldWordData(size);
  // A search wants only the first word and where the entry ends: past that
  // word the characters are walked to the end without being kept.
  bool keeping = true;
  for (; bytes < kMaxEntryBytes && !ended; ++bytes) {
    const int32_t at = entryStart_ + bytes;
    const uint8_t byte = held == nullptr ? ReadWordDataByte(at) : at >= 0 && at < size ? held[at] : kReadFailedByte;
    if (!keeping && decoder.idle() && (byte >> 4) != 0 && (byte & 0x0F) != 0) continue;  // two one-nibble characters
    for (int half = 0; half < 2 && !ended; ++half) {
      uint8_t c = 0;
      if (!decoder.Feed(half == 0 ? uint8_t(byte >> 4) : uint8_t(byte & 0x0F), &c)) continue;
      if (c == 0) {
        ended = true;
        break;
      }
      if (!keeping) continue;
      if (c >= kFirstPrefixMarker && wordLength_ < 0) {
        wordLength_ = entryLength_;
        keeping = wholeEntry_;
        if (!keeping) continue;
      }
      entry_[entryLength_++] = c;
    }
  }
  if (!ended) Alert("The dictionary files are corrupted.");
  entryEnd_ = entryStart_ + bytes;
  const int16_t firstWord = wordLength_ < 0 ? entryLength_ : wordLength_;
  wordLength_ = wholeEntry_ ? entryLength_ : firstWord;
  std::memcpy(word_, entry_, size_t(wordLength_));
}

int16_t SpellDictionaries::ExpandEntry(uint8_t* destination) {
  int16_t written = 0;
  int16_t previousStart = 0;
  int16_t previousLength = 0;
  int16_t at = 0;
  auto copyWord = [&](int16_t kept) {
    const int16_t start = written;
    if (kept > 0) {
      std::memmove(destination + written, destination + previousStart, size_t(kept));
      written = int16_t(written + kept);
    }
    while (at < entryLength_ && entry_[at] < kFirstPrefixMarker && written < kMaxExpandedBytes) {
      destination[written++] = entry_[at++];
    }
    previousStart = start;
    previousLength = int16_t(written - start);
    destination[written++] = 0;
  };
  copyWord(0);
  while (at < entryLength_) {
    const int16_t drop = int16_t(entry_[at++] - kFirstPrefixMarker);
    const int16_t kept = std::max<int16_t>(0, int16_t(previousLength - drop));
    if (written + kept + (entryLength_ - at) + 1 > kMaxExpandedBytes) {
      Alert("overflow building buffer");
      break;
    }
    copyWord(kept);
  }
  return written;
}

int16_t SpellDictionaries::StripWordMarks(uint8_t* word, int16_t length) {
  const auto digit = [this](uint8_t c) -> int32_t {
    for (uint32_t i = 0; i < header_.codeRadix && i < 16; ++i) {
      if (header_.codeAlphabet[i] == c) return int32_t(i);
    }
    return 0;
  };
  int16_t codeChars = 0;
  if (listCodeLength_ > 0) {
    codeChars = listCodeLength_;
  } else if (listCodeLength_ < 0 && length > 0) {
    codeChars = int16_t(digit(word[length - 1]) + 2);
  }
  codeChars = std::min(codeChars, length);
  groupCode_ = 0;
  int32_t scale = 1;
  for (int16_t i = int16_t(length - codeChars); i < length; ++i) {
    groupCode_ += digit(word[i]) * scale;
    scale *= int32_t(header_.codeRadix);
  }
  length = int16_t(length - codeChars);
  capitalMark_ = length > 0 && word[length - 1] == kCapitalMark;
  if (capitalMark_) --length;
  periodMark_ = length > 0 && word[length - 1] == '.';
  if (periodMark_) --length;
  if (header_.softMarks != 0) length = int16_t(std::remove(word, word + length, kSoftMark) - word);
  return length;
}

int32_t SpellDictionaries::BisectEntries(const uint8_t* word, int16_t length, int32_t& low, int32_t& high) {
  while (high - low > 1) {
    const int32_t mid = (low + high) / 2;
    ReadEntryAt(mid);
    wordLength_ = StripWordMarks(word_, wordLength_);
    const int16_t order = CompareWords(header_, word_, wordLength_, word, length, &caseDifference_);
    if (order == 0) return mid + 1;
    // An entry holds mid unless it is damaged and was cut at its limit
    // before mid: the bounds then close in on mid, so the search still ends.
    if (order > 0) {
      high = std::min(entryStart_ - 1, mid);
    } else {
      low = std::max(entryEnd_ - 1, mid);
    }
  }
  return 0;
}

int32_t SpellDictionaries::SearchList(const uint8_t* word, int16_t length) {
  const bool whole = wholeEntry_;
  wholeEntry_ = true;
  const int32_t size = int32_t(userList_.size());
  int32_t low = -1;
  int32_t high = size > 0 ? size - 1 : 0;
  if (const int32_t found = BisectEntries(word, length, low, high)) {
    insertionOffset_ = entryStart_;
    wholeEntry_ = whole;
    return found;
  }
  insertionOffset_ = low + 1;
  wholeEntry_ = whole;
  return high < 0 ? -1 : -(high + 1);
}

void SpellDictionaries::IndexRange(const uint8_t* word, int16_t length, int32_t* low, int32_t* high) {
  uint8_t key[4] = {};
  std::memcpy(key, word, size_t(std::min<int16_t>(length, 4)));
  const int32_t keys = int32_t(index_.size() / 4);
  auto compare = [&](int32_t k) {
    for (int i = 0; i < 4; ++i) {
      const int a = header_.collation[index_[size_t(4 * k + i)]];
      const int b = header_.collation[key[i]];
      if (a != b) return a - b;
    }
    return 0;
  };
  int32_t lo = -1;
  int32_t hi = keys;
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    const int order = compare(mid);
    if (order < 0) {
      lo = mid;
    } else if (order > 0) {
      hi = mid;
    } else {
      lo = hi = mid;
      while (lo >= 0 && compare(lo) == 0) --lo;
      while (hi < keys && compare(hi) == 0) ++hi;
      break;
    }
  }
  // The page whose first key is below the word can hold it too: the range
  // starts with that page, not after it.
  *low = lo < 0 ? -1 : lo * kDictionaryPageSize - 1;
  *high = std::min<int64_t>(int64_t(hi + 1) * kDictionaryPageSize + 2, header_.wordDataLength);
}

int32_t SpellDictionaries::SearchMainDictionary(const uint8_t* word, int16_t length) {
  int32_t low = 0;
  int32_t high = 0;
  IndexRange(word, length, &low, &high);
  if (high > 1) --high;
  const int32_t rangeEnd = high;
  wholeEntry_ = false;
  if (const int32_t found = BisectEntries(word, length, low, high)) {
    wholeEntry_ = true;
    return found;
  }
  wholeEntry_ = true;
  if (high > 0) {
    ReadEntryAt((high != rangeEnd ? high : low) - 1);
    uint8_t expanded[kMaxExpandedBytes + 2];
    const int16_t size = ExpandEntry(expanded);
    const int16_t firstLength = int16_t(std::strlen(reinterpret_cast<const char*>(expanded)));
    int32_t low2 = firstLength;
    int32_t high2 = size - 1;
    while (high2 - low2 > 1) {
      int32_t mid2 = (low2 + high2) / 2;
      while (mid2 > 0 && expanded[mid2 - 1] != 0) --mid2;
      const int16_t stored = int16_t(std::strlen(reinterpret_cast<const char*>(expanded + mid2)));
      uint8_t candidate[kMaxExpandedBytes + 2];
      std::memcpy(candidate, expanded + mid2, size_t(stored));
      const int16_t stripped = StripWordMarks(candidate, stored);
      const int16_t order = CompareWords(header_, candidate, stripped, word, length, &caseDifference_);
      if (order == 0) {
        std::memcpy(word_, candidate, size_t(stripped));
        wordLength_ = stripped;
        return entryStart_ + mid2 + 1;
      }
      if (order > 0) {
        high2 = mid2;
      } else {
        low2 = mid2 + stored;
      }
    }
  }
  return high < 0 ? -1 : -(high + 1);
}

int16_t SpellDictionaries::InsertEncoded(int32_t at, const uint8_t* stored, int16_t length) {
  if (length >= kMaxEntryBytes) return -1;
  uint8_t encoded[2 * kMaxEntryBytes + 4] = {};
  uint8_t dropped = 0;
  const int16_t nibbles = EncodeWord(header_, stored, length, encoded, &dropped);
  if (dropped != 0) lastError_ = dropped;
  const int32_t bytes = (nibbles + 1) / 2;
  if (bytes >= kMaxEntryBytes) return -2;
  try {
    userList_.insert(userList_.begin() + std::clamp<int32_t>(at, 0, int32_t(userList_.size())), encoded,
                     encoded + bytes);
  } catch (const std::bad_alloc&) {
    rememberingBlocked_ = true;
    return -108;
  }
  header_.userWordsLength = uint32_t(userList_.size());
  return 0;
}

void SpellDictionaries::DeleteGroupRange(int first, int last) {
  const List saved = list_;
  SelectList(List::kUser);
  std::vector<uint8_t> kept;
  kept.reserve(userList_.size());
  int32_t at = 0;
  const int32_t size = int32_t(userList_.size());
  while (at < size) {
    ReadEntryAt(at);
    if (entryEnd_ <= at) break;
    uint8_t copy[2 * kMaxEntryBytes + 2];
    std::memcpy(copy, word_, size_t(wordLength_));
    StripWordMarks(copy, wordLength_);
    if (groupCode_ < first || groupCode_ > last) {
      kept.insert(kept.end(), userList_.begin() + entryStart_, userList_.begin() + std::min(entryEnd_, size));
    } else {
      userListChanged_ = true;
    }
    at = entryEnd_;
  }
  userList_ = std::move(kept);
  header_.userWordsLength = uint32_t(userList_.size());
  SelectList(saved);
}

std::vector<std::string> SpellDictionaries::UserEntries() const {
  auto* self = const_cast<SpellDictionaries*>(this);
  const List saved = list_;
  self->SelectList(List::kUser);
  std::vector<std::string> entries;
  for (int32_t at = 0; at < int32_t(userList_.size());) {
    self->ReadEntryAt(at);
    if (entryEnd_ <= at) break;
    entries.emplace_back(reinterpret_cast<const char*>(word_), size_t(wordLength_));
    at = entryEnd_;
  }
  self->SelectList(saved);
  return entries;
}

}  // namespace lm::lexiconkit
