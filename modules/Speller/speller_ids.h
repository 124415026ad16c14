// The Speller's menu and command numbers.
#pragma once

#include <cstdint>

namespace lm::speller {

inline constexpr int16_t kSpellerMenu = 1000;
inline constexpr int32_t kHostMenuForSpeller = 1042;
inline constexpr int32_t kCommandSuggest = 1;
inline constexpr int32_t kCommandCheckDocument = 4;
inline constexpr int32_t kCommandCheckSelection = 5;
inline constexpr int32_t kCommandContinue = 6;
inline constexpr int32_t kCommandShowAdded = 8;
inline constexpr int32_t kCommandAutoCorrect = 100;

}  // namespace lm::speller
