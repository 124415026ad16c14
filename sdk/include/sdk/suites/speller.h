// The speller's suite: checking text and the automatic corrections for
// other modules and the host.
//
//   "QZX LM Speller Suite" version 1     SpellerSuite
//
// A misspelling list is a memory block of 4-byte entries: entry 0 holds the
// count n in its first 16-bit word; entries 1..n hold the byte offset and the
// byte length of a misspelled word as two 16-bit words. The caller owns it.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/host_types.h"

namespace lm {

inline constexpr uint32_t kSpellerSuiteOwner = FourCC("SPEL");
inline constexpr char kSpellerSuiteName[] = "QZX LM Speller Suite";
inline constexpr int32_t kSpellerSuiteVersion = 1;

struct SpellerSuite {
  // 0 done, -1 no dictionaries, or the memory error that stopped the walk.
  // With checkFirstWord 0 the text's first word is passed over.
  int32_t (*CheckText)(const char* text, int32_t length, MemBlock* list, uint8_t checkFirstWord);
  // 1 when a corrected form went to out (at least 256 bytes), else 0.
  int16_t (*AutoCorrectWord)(char* word, char* out);
  // As CheckText for text that may hold double-byte characters; 0 at once
  // for an empty block, -108 when the list could not always grow.
  int32_t (*ScanText)(const char* text, int32_t length, MemBlock* list);
};
inline constexpr uint32_t kSpellerSuiteSlots = 3;

}  // namespace lm
