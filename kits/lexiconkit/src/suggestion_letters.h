// The two letter tables that steer the suggestions' candidate passes (see
// spelling_suggestions.cpp): the keys next to each key and the letters that
// most often follow each letter.
#pragma once

#include <cstdint>

namespace lm::lexiconkit {

// The i-th key next to `letter`'s key, raised for a capital; 0 past its row
// or for a character that is not a letter.
uint8_t KeyNeighbour(uint8_t letter, int i);
// The i-th most likely letter after `letter`, raised for a capital; 0 past
// its row or for a character that is not a letter.
uint8_t Successor(uint8_t letter, int i);
// Where b stands in a's row of likely successors (0 to 12, without case); 25
// when it is not there or either is not a letter.
int SuccessorRank(uint8_t a, uint8_t b);

}  // namespace lm::lexiconkit
