// The "User Added Words" dialog (502, menu command 8): the words the user
// added, adding several at once and deleting them.
#pragma once

#include <cstdint>

namespace lm::speller {

inline constexpr int16_t kAddedWordsDialog = 502;
inline constexpr int32_t kItemAddWord = 552;
inline constexpr int32_t kItemDeleteWord = 553;
inline constexpr int32_t kItemWordField = 554;
inline constexpr int32_t kItemWordList = 555;

void RunUserWordsDialog();

}  // namespace lm::speller
