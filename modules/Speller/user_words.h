// The user's changes to the user word list, as the dialogs and the
// suggestion menu make them: every change is stamped in ('SPEL', 3) so that
// other modules know to check their words again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lm::speller {

inline constexpr int32_t kChangeTimeBlock = 3;

// Stamps the change time ('SPEL', 3) with the tick count.
void NoteUserWordsChanged();
// As SpellDictionaries::AddWord with group 9 and 0, the change noted first
// whatever the outcome.
int16_t AddUserWord(const char* text, int16_t length);
int16_t AddIgnoredWord(const char* text, int16_t length);
// Shows "This word is already in the dictionary." for the answer 2; other
// failures are not shown.
void ReportAddAnswer(int16_t answer);
// A word with a two-byte character cannot be added: true, with the alert
// shown, when the host's text may hold such characters and this one does.
bool RefuseDoubleByteWord(const std::string& word);
// The suggestions for a word, in order, empty ones left out.
std::vector<std::string> SuggestionsFor(const std::string& word);

}  // namespace lm::speller
