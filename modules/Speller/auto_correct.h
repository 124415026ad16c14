// The automatic corrections while typing: listed misspellings, two
// initial capitals, day names, an accidental Caps Lock and the first letter
// of a sentence, each switched in ('SPEL', 1).
#pragma once

#include <cstdint>

namespace lm::speller {

inline constexpr int32_t kOptionsBlock = 1;

// TM_TEXT_KEY: the character typed (kind 7) before the host inserts it;
// the rules' answer goes into *result.
void HandleTextKey(int32_t kind, uint8_t character, uint8_t* result);

// Whether a day name occurs in the word (lowered in place).
bool IsDayName(char* word);
// A small first letter and no small letter after it.
bool IsCapsLockSlip(const char* word, int32_t length);

}  // namespace lm::speller
