// The spelling engine: a main dictionary read page by page (or held in
// memory), a user word list held in memory, and the word check over both.
// One instance per module; every call runs on the host's interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lexiconkit/dictionary_format.h"
#include "platform/system_types.h"

namespace lm::lexiconkit {

// Results of CheckWord besides "correct" (> 0) and "not found" (other <= 0).
inline constexpr int32_t kCapitalRequired = -111640000;
inline constexpr int32_t kCaseMismatch = -111640001;
inline constexpr int32_t kPeriodRequired = -111640002;
inline constexpr int32_t kNumberSuffixLetter = -111640003;
inline constexpr int32_t kOrdinalSuffix = -111640004;
inline constexpr int32_t kNumberGluedToWord = -111640005;

// Groups of the user list.
inline constexpr int kGroupIgnored = 0;
inline constexpr int kGroupRemembered = 1;
inline constexpr int kGroupAdded = 9;

// The most a remembered-word list may grow to before it is purged.
inline constexpr uint32_t kRememberingLimit = 100000;

class SpellDictionaries {
 public:
  using AlertProc = void (*)(const char* message);

  SpellDictionaries() = default;
  ~SpellDictionaries() { Close(); }
  SpellDictionaries(const SpellDictionaries&) = delete;
  SpellDictionaries& operator=(const SpellDictionaries&) = delete;

  // Messages about damaged files go here (none: they are dropped).
  void SetAlertProc(AlertProc alert) { alert_ = alert; }

  // 0, or -1 when the file cannot be opened or its header, index or length
  // is not a dictionary's (lastError() tells more).
  int32_t OpenMain(const char* path, bool readWrite);
  // 0; 1 when it belongs to another main dictionary; -1 cannot be opened or
  // read; -2 no memory; -3 its word data is missing or cut short.
  int16_t OpenUser(const char* path);
  // An empty user list that is never saved.
  void UseEmptyUserList();
  // Writes the user words (groups 0 and, unless kept, 1 left out) to a new
  // file that then replaces the user dictionary; 0 or the failing step's code.
  int16_t SaveUserWords();
  // Writes the header values 12..43 into the user file's bytes 4..35.
  int16_t WriteUserHeader();
  void Close();

  bool mainOpen() const { return mainFile_ != platform::HFILE_ERROR; }
  bool userOpen() const { return userFile_ != platform::HFILE_ERROR; }
  const DictionaryHeader& header() const { return header_; }
  int32_t lastError() const { return lastError_; }
  bool userListChanged() const { return userListChanged_; }

  void PreloadWordData();
  void UnloadWordData();
  bool wordDataInMemory() const { return !wordData_.empty(); }

  // `text` is not changed: the check works on a copy with room for the marks
  // it appends. `length` at most 254.
  int32_t CheckWord(const char* text, int16_t length);

  int32_t SearchList(const uint8_t* word, int16_t length);
  int32_t SearchMainDictionary(const uint8_t* word, int16_t length);
  void IndexRange(const uint8_t* word, int16_t length, int32_t* low, int32_t* high);

  // Puts a word (without marks) into the user list at its sorted place.
  // 0, 2 when an equal entry of the group is there already.
  int16_t AddListWord(const uint8_t* word, int16_t length, int group, bool capital, bool period);
  void DeleteGroupRange(int first, int last);
  // The user list's entries as stored (marks and group code included).
  std::vector<std::string> UserEntries() const;

  // The word buffer after a successful search.
  const uint8_t* foundWord() const { return word_; }
  int16_t foundLength() const { return wordLength_; }
  bool foundCapital() const { return capitalMark_; }
  bool foundPeriod() const { return periodMark_; }

 private:
  enum class List { kUser, kMain };

  int32_t CheckCopy(uint8_t* t, int16_t n, int16_t room);
  int32_t CheckPart(uint8_t* t, int16_t n, int16_t room, bool withPeriod);
  void SelectList(List list);
  uint8_t ReadWordDataByte(int32_t offset);
  int32_t FindEntryStart(int32_t offset);
  void ReadEntryAt(int32_t offset);
  // Bisects the entries between the offsets low and high for the word: its
  // position + 1 when an entry holds it, else 0 with low and high closed in
  // on where it would stand.
  int32_t BisectEntries(const uint8_t* word, int16_t length, int32_t& low, int32_t& high);
  int16_t ExpandEntry(uint8_t* destination);
  int16_t StripWordMarks(uint8_t* word, int16_t length);
  int16_t InsertEncoded(int32_t at, const uint8_t* stored, int16_t length);
  void Alert(const char* message) const;

  DictionaryHeader header_;
  std::vector<uint8_t> index_;
  std::vector<uint8_t> wordData_;
  std::vector<uint8_t> userList_;
  uint8_t page_[kDictionaryPageSize] = {};
  int32_t pageNumber_ = -1;
  platform::HFILE mainFile_ = platform::HFILE_ERROR;
  platform::HFILE userFile_ = platform::HFILE_ERROR;
  std::string userPath_;
  List list_ = List::kMain;
  int16_t listCodeLength_ = 0;
  // The last decoded entry: its characters (markers included), the length
  // of its first word, and where it starts and ends.
  uint8_t entry_[2 * kMaxEntryBytes + 2] = {};
  int16_t entryLength_ = 0;
  int32_t entryStart_ = 0;
  int32_t entryEnd_ = 0;
  bool wholeEntry_ = true;
  uint8_t word_[kMaxExpandedBytes + 2] = {};
  int16_t wordLength_ = 0;
  int32_t groupCode_ = 0;
  bool capitalMark_ = false;
  bool periodMark_ = false;
  int16_t caseDifference_ = 0;
  int32_t insertionOffset_ = 0;
  int32_t lastError_ = 0;
  bool numberSplitting_ = true;
  bool rememberingBlocked_ = false;
  bool userListChanged_ = false;
  bool userListSaved_ = false;
  AlertProc alert_ = nullptr;
};

}  // namespace lm::lexiconkit
