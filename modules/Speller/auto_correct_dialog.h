// The "Auto Correct" dialog (503, menu command 100): the five switches and
// new pairs for the replacement list.
#pragma once

#include <cstdint>

namespace lm::speller {

inline constexpr int16_t kAutoCorrectDialog = 503;
inline constexpr int32_t kItemFirstSwitch = 101;  // 101..105, in SpellerOptions order
inline constexpr int32_t kItemReplaceWord = 106;
inline constexpr int32_t kItemReplaceWith = 107;
inline constexpr int32_t kItemPairList = 108;
inline constexpr int32_t kItemAddPair = 109;
inline constexpr int32_t kItemDeletePair = 110;

void RunAutoCorrectDialog();

}  // namespace lm::speller
