// The interactive spell check of the document, the selection or the rest of
// the last check, in the modal "Spelling Checker" dialog (501).
#pragma once

#include <cstdint>

namespace lm::speller {

inline constexpr int16_t kSpellDialog = 501;
inline constexpr int32_t kItemReplace = 251;
inline constexpr int32_t kItemSkip = 252;
inline constexpr int32_t kItemIgnore = 253;
inline constexpr int32_t kItemAdd = 254;
inline constexpr int32_t kItemWord = 258;
inline constexpr int32_t kItemContext = 259;

void CheckDocument();
void CheckSelection();
void ContinueCheck();
// Whether command 5 has something to check.
bool SelectionCheckable();
// Drops the check list (shutdown).
void FreeCheckList();

}  // namespace lm::speller
