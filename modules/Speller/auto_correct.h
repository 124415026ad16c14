// The automatic corrections while typing: listed misspellings, two
// initial capitals, day names, an accidental Caps Lock and the first letter
// of a sentence, each switched in ('SPEL', 1).
#pragma once

#include <cstdint>
#include <string>

namespace lm::speller {

inline constexpr int32_t kOptionsBlock = 1;

// TM_TEXT_KEY: the character typed (kind 7) before the host inserts it;
// the rules' answer goes into *result.
void HandleTextKey(int32_t kind, uint8_t character, uint8_t* result);

// The rules on a word alone: true with the corrected form in `word`.
// The Caps Lock rule also turns the key off.
bool FixTwoInitialCapitals(std::string& word);
bool FixDayName(std::string& word);
bool FixCapsLockSlip(std::string& word);
// The switches in ('SPEL', 1), their defaults when it is missing.
struct SpellerOptions {
  uint8_t correctTwoInitialCapitals = 0;
  uint8_t capitalizeSentences = 0;
  uint8_t capitalizeDayNames = 0;
  uint8_t correctCapsLock = 0;
  uint8_t replaceAsYouType = 1;
};
static_assert(sizeof(SpellerOptions) == 5);
SpellerOptions ReadSpellerOptions();

// Whether a day name occurs in the word (lowered in place).
bool IsDayName(char* word);
// A small first letter and no small letter after it.
bool IsCapsLockSlip(const char* word, int32_t length);

}  // namespace lm::speller
