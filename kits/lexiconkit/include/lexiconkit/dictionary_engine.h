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
  // read; -2 no memory; -3 its word data is cut short or holds a group code
  // outside 0 to 9 (the file stays open with an empty list).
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

  // Drops the punctuation around a word in place and lowers its first
  // letter; the new length. normalisedCapital() and normalisedPeriod() tell
  // whether a capital or a final period was taken off; the counts of the
  // characters dropped before and after the word go to leading and trailing.
  int16_t NormaliseWord(uint8_t* word, int16_t length, int16_t* leading = nullptr, int16_t* trailing = nullptr);
  bool normalisedCapital() const { return normalisedCapital_; }
  bool normalisedPeriod() const { return normalisedPeriod_; }

  // The user word list. AddWord: 0 added, 1 length not within 1 to 254,
  // 2 the word is correct already, 4 it holds a control character, else
  // AddToList's failure.
  int16_t AddWord(const char* text, int16_t length, int32_t group);
  // mode 0: 1 when any variant is there; 1: 1 when the same form is there,
  // else a new variant; 2: always a new variant. 0 added, negative failure
  // (-1 word too long, -2 entry too long, -108 no memory).
  int16_t AddToList(const uint8_t* word, int16_t length, int32_t group, int16_t mode, bool stripPossessive);
  // 0 deleted; 1 not a correct word at all; 2 not in the user list; 3 in
  // the list but neither added nor ignored by the user.
  int16_t DeleteUserWord(const char* text, int16_t length);
  // 0, 2 not in the list, 3 in another group.
  int16_t DeleteFromList(const uint8_t* word, int16_t length, int32_t group);
  void DeleteGroupRange(int first, int last);
  // The words of one group as the user wrote them (marks turned back into
  // a capital and a period), in list order.
  std::vector<std::string> UserWordsOfGroup(int group);
  // Asked before the list grows past a 2048-byte step and before the
  // renumbering after a delete: whether that many bytes can be had now.
  using MemoryProbe = bool (*)(size_t bytes);
  void SetMemoryProbe(MemoryProbe probe) { memoryProbe_ = probe; }
  // The user list's entries as stored (marks and group code included).
  std::vector<std::string> UserEntries() const;

  // The suggested spellings of a word the check refused, each ended by a
  // carriage return, the list ended by one NUL. Only words of 1 to 60
  // characters before their first blank get any.
  std::string SuggestSpellings(const char* word);
  // Called while suggestions are sought (the host's busy cursor).
  using BusyProc = void (*)();
  void SetBusyProc(BusyProc busy) { busy_ = busy; }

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
  // The searched list's bytes when all of them are in memory (the user
  // list, or a preloaded main dictionary), so that the entry scans read them
  // straight; null otherwise. `size` is how many there are.
  const uint8_t* HeldWordData(int32_t& size) const;
  int32_t FindEntryStart(int32_t offset);
  void ReadEntryAt(int32_t offset);
  // Bisects the entries between the offsets low and high for the word: its
  // position + 1 when an entry holds it, else 0 with low and high closed in
  // on where it would stand.
  int32_t BisectEntries(const uint8_t* word, int16_t length, int32_t& low, int32_t& high);
  int16_t ExpandEntry(uint8_t* destination);
  int16_t StripWordMarks(uint8_t* word, int16_t length);
  // 0, -1 word too long, -2 entry too long, -108 no memory.
  int16_t InsertEncoded(int32_t at, const uint8_t* stored, int16_t length);
  int16_t InsertWord(int32_t searchResult, const uint8_t* word, int16_t length, int32_t group, bool capital,
                     bool period);
  int32_t GroupDigit(uint8_t c) const;
  bool UserGroupsValid();
  int16_t TryCandidate(const uint8_t* candidate, int16_t length, bool allCaps, std::string& out);
  // A stored form as suggested: its capital, period and the word's case.
  std::string SuggestedForm(bool raiseFirst, bool allCaps) const;
  // The characters around a word put back around a stored form.
  std::string Rebuild(const uint8_t* word, int16_t length, int16_t leading, int16_t trailing,
                      const std::string& form) const;
  void AppendDictionaryNeighbours(const uint8_t* word, int16_t length, bool allCaps, std::string& out);
  // The words of the main-dictionary entry holding offset, marks kept.
  std::vector<std::string> EntryWordsAt(int32_t offset);
  bool MemoryAvailable(size_t bytes) const;
  // Takes the later variants of a deleted word out and adds them back, so
  // that they keep their order and close the gap.
  void RenumberVariants(int32_t position, const uint8_t* word, int16_t length);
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
  // The last decoded entry: its characters (markers included; only its
  // first word's when read for a search, without wholeEntry_), the length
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
  MemoryProbe memoryProbe_ = nullptr;
  BusyProc busy_ = nullptr;
  bool normalisedCapital_ = false;
  bool normalisedPeriod_ = false;
};

}  // namespace lm::lexiconkit
