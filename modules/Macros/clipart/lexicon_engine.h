// The clip-art keyword lexicon: a sorted, nibble-coded word list read one
// 512-byte page at a time, each word carrying its keyword number (a record
// offset of the volume's record file). A query of blank-separated words,
// each with optional '*' wildcards, gives the set of matching numbers. The
// same word search also runs over an index kept as in-memory tables.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

inline constexpr uint32_t kLexiconHeaderSize = 1024;
inline constexpr uint32_t kLexiconPageSize = 512;
inline constexpr int32_t kLexiconWordSize = 260;
inline constexpr int32_t kLexiconEntryBytes = 256;
inline constexpr int32_t kLexiconQueryWordMax = 63;
// The field at offset 80 of a clip-art lexicon header holds one of these.
inline constexpr uint32_t kLexiconKindPlain = 0;
inline constexpr uint32_t kLexiconKindClipArt = 0x91111164u;

// Field offsets of the header, after LexiconSwapHeader.
inline constexpr uint32_t kHeaderAreaSize = 0;
inline constexpr uint32_t kHeaderIndexSize = 4;
inline constexpr uint32_t kHeaderAlphabetSize = 44;
inline constexpr uint32_t kHeaderAlphabet = 48;
inline constexpr uint32_t kHeaderNumberDigits = 64;
inline constexpr uint32_t kHeaderHasMarks = 66;
inline constexpr uint32_t kHeaderKind = 80;
inline constexpr uint32_t kHeaderCollation = 226;
inline constexpr uint32_t kHeaderLetters = 482;

// Byte order of the stored header (big-endian) to the machine's, in place.
void LexiconSwapHeader(uint8_t* header);

// The in-memory word tables of the other kind of index: word offsets into a
// pool of length-prefixed words (sorted as unsigned bytes) and the record
// offset of each word. Sizes are in bytes.
struct JdxTables {
  const uint32_t* words = nullptr;
  uint32_t wordCount = 0;
  const uint32_t* records = nullptr;
  uint32_t recordCount = 0;
  const uint8_t* pool = nullptr;
  uint32_t poolSize = 0;
};

struct LexiconState {
  const uint8_t* header = nullptr;  // swapped, kLexiconHeaderSize bytes
  void* indexedFile = nullptr;
  void* currentFile = nullptr;
  uint8_t* pageBuffer = nullptr;  // kLexiconPageSize bytes, the caller's
  int32_t cachedPage = -1;
  MemBlock blockIndex = nullptr;
  int32_t blockIndexCount = 0;
  const uint8_t* memoryArea = nullptr;
  int32_t wordNumber = 0;
  int32_t entryStart = 0;
  int32_t entryEnd = 0;
  uint8_t word[kLexiconWordSize] = {};
  int32_t wordLength = 0;
  uint8_t decodeWholeEntry = 1;
  uint8_t stripMarks = 1;
  int16_t numberDigits = 0;
  uint8_t capitalFlag = 0;
  uint8_t periodFlag = 0;
  int32_t groupWordCount = 0;
  int32_t lastError = 0;
  // Set: the word search runs over these tables instead of the file.
  const JdxTables* jdx = nullptr;
};

LexiconState& Lexicon();
void LexiconReset();

// Bytes read at `offset` of a volume file, 0 when count < 1, -1 on failure.
int32_t LexiconReadAt(void* file, uint32_t offset, int32_t count, void* buffer);
int16_t LexiconLoadIndex();
void LexiconSelectFile(void* file);
void LexiconFreeBlock(MemBlock* block);

uint8_t LexiconReadByte(int32_t position);
void LexiconReadEntryAt(int32_t position);
int32_t LexiconFindPosition(const uint8_t* word, int32_t length);
int32_t LexiconNormalizeWord(uint8_t* word, int32_t length);
int32_t LexiconTrimWord(uint8_t* word, int32_t length);
int16_t LexiconCompareCollated(const uint8_t* a, const uint8_t* b, int32_t count);
int16_t LexiconCompareWords(const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB);

// Sets of 32-bit numbers without repeats in host blocks; 0 for none.
MemBlock LexiconFindWord(const char* word);
MemBlock LexiconFindWords(const char* text, uint8_t matchAll);
int32_t ResultContains(uint32_t value, MemBlock set);
int16_t ResultAppend(uint32_t value, MemBlock* set);
int16_t ResultUnion(MemBlock* set, MemBlock other);
int16_t ResultIntersect(MemBlock* set, MemBlock other);

// The in-memory index: the position of a word equal to the length-prefixed
// key, or -(p + 1) with p where it would be inserted.
int32_t FindJdxWord(const JdxTables& tables, const uint8_t* key);
int16_t CompareBytes(const uint8_t* a, const uint8_t* b, int32_t count);
int16_t CompareCountedBodies(const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB);

}  // namespace lm::macros
