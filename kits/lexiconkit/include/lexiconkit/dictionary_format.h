// The speller's dictionary files: the main dictionary's 1024-byte header and
// its page index, the user dictionary's 236-byte header, and the word-entry
// code both share.
//
// Every multi-byte number is big-endian on disk. An entry is a string of
// 4-bit nibbles, high nibble first: a character is one nibble (charCode1),
// an escape 0 and a nibble (charCode2), or 0, 0, e, f for any byte from 31;
// the entry ends with the escaped NUL (0, 12) and a padding 15 when that
// leaves an odd count. A main-dictionary entry front-codes several words:
// a marker byte 240 + k drops the previous word's last k characters. A
// stored word is its characters (first letter small), variant marks 0x1F,
// a period mark, a capital mark 0xEF and its group code.
#pragma once

#include <array>
#include <cstdint>

namespace lm::lexiconkit {

inline constexpr int32_t kDictionaryHeaderSize = 1024;
inline constexpr int32_t kUserHeaderSize = 236;
inline constexpr int32_t kDictionaryPageSize = 512;
inline constexpr int32_t kMaxEntryBytes = 256;
inline constexpr int32_t kMaxExpandedBytes = 1792;
inline constexpr int16_t kAnyMainDictionary = 11164;
inline constexpr uint8_t kVariantMark = 0x1F;
inline constexpr uint8_t kCapitalMark = 0xEF;
inline constexpr uint8_t kSoftMark = 0xEE;
inline constexpr uint8_t kFirstPrefixMarker = 240;
inline constexpr uint8_t kEscapedNul = 12;

// The 16 values at offsets 12..43 of the header (4..35 of a user file).
enum HeaderSlot : int {
  kSlotResultScale = 0,
  kSlotInMemory = 1,
  kSlotKeepRemembered = 5,
  kSlotRememberingStopped = 6,
  kSlotDictionaryId = 8,
};

struct DictionaryHeader {
  uint32_t wordDataLength = 0;
  uint32_t indexLength = 0;
  uint32_t userWordsLength = 0;
  std::array<int16_t, 16> slots{};
  uint32_t codeRadix = 0;
  std::array<uint8_t, 16> codeAlphabet{};
  int16_t codeLength = 0;
  int16_t softMarks = 0;
  std::array<uint8_t, 256> collation{};
  std::array<uint8_t, 15> nibbleChars1{};
  std::array<uint8_t, 15> nibbleChars2{};
  std::array<uint8_t, 256> charCode1{};
  std::array<uint8_t, 256> charCode2{};

  int16_t resultScale() const { return slots[kSlotResultScale]; }
  int16_t dictionaryId() const { return slots[kSlotDictionaryId]; }
  int16_t keepRemembered() const { return slots[kSlotKeepRemembered]; }
  int16_t& rememberingStopped() { return slots[kSlotRememberingStopped]; }
};

// Reads the 1024 stored bytes field by field.
DictionaryHeader ParseDictionaryHeader(const uint8_t* bytes);

// The decoded character of a nibble sequence; 0 is the entry's end.
class NibbleDecoder {
 public:
  explicit NibbleDecoder(const DictionaryHeader& header) : header_(header) {}
  // Whether no character is half read.
  bool idle() const { return state_ == 0; }
  // Feeds one nibble; true when a character is complete (in *character).
  // Inline: every dictionary search decodes its entries through it.
  bool Feed(uint8_t nibble, uint8_t* character) {
    switch (state_) {
      case 0:
        if (nibble != 0) {
          *character = header_.nibbleChars1[nibble - 1];
          return true;
        }
        state_ = 1;
        return false;
      case 1:
        if (nibble != 0) {
          state_ = 0;
          *character = header_.nibbleChars2[nibble - 1];
          return true;
        }
        state_ = 2;
        return false;
      case 2:
        high_ = nibble;
        state_ = 3;
        return false;
      default:
        state_ = 0;
        // 0, 0, e, f: (e - 1) * 15 + (f - 1) + 31; a zero e or f comes only from damage.
        *character = uint8_t((int(high_) - 1) * 15 + (int(nibble) - 1) + 31);
        return true;
    }
  }

 private:
  const DictionaryHeader& header_;
  int state_ = 0;  // 0 start, 1 after a 0, 2 after 0 0, 3 after 0 0 e
  uint8_t high_ = 0;
};

// Encodes `count` characters and the terminator into the zeroed `out` (at
// least 2 * count + 2 bytes); characters below 31 are left out and the first
// one is reported in *dropped. The nibble count, padding not counted.
int16_t EncodeWord(const DictionaryHeader& header, const uint8_t* chars, int16_t count, uint8_t* out, uint8_t* dropped);

// Whether the byte pair (before, last) ends an entry.
inline bool IsEntryEnd(uint8_t before, uint8_t last) {
  return (last == 0x0C && (before & 0x0F) != 0) || (last == 0xCF && (before & 0x0F) == 0 && before >= 0x10);
}

// Compares through the collation: the first differing key decides, a
// prefix comes first. *caseDifference gets the last position (from 1) where
// the characters differ with equal keys, 0 for none.
int16_t CompareWords(const DictionaryHeader& header, const uint8_t* a, int16_t lengthA, const uint8_t* b,
                     int16_t lengthB, int16_t* caseDifference);

}  // namespace lm::lexiconkit
