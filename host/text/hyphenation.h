// Where a word may be broken with a hyphen at a line's end.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lm::host {

// The lengths of the word's heads after which a hyphen may stand, shortest
// first; each head holds at least `minHead` letters and leaves at least
// `minTail`. Only words of plain letters are broken; none for the others,
// and none when the system has no English patterns.
std::vector<int32_t> HyphenationPoints(std::string_view word, int minHead, int minTail);

}  // namespace lm::host
