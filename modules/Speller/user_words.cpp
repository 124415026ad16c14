// The user's changes to the user word list and the suggestion list as the
// dialogs read it.
#include "user_words.h"

#include <algorithm>

#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "speller_state.h"

namespace lm::speller {

void NoteUserWordsChanged() {
  const uint32_t now = Host().GetTickCount();
  WriteSpellerPrefBlock(kSpellerCode, kChangeTimeBlock, &now, sizeof now);
}

int16_t AddUserWord(const char* text, int16_t length) {
  NoteUserWordsChanged();
  return Engine().AddWord(text, length, lexiconkit::kGroupAdded);
}

int16_t AddIgnoredWord(const char* text, int16_t length) {
  NoteUserWordsChanged();
  return Engine().AddWord(text, length, lexiconkit::kGroupIgnored);
}

void ReportAddAnswer(int16_t answer) {
  if (answer == 2) ShowSpellerAlert("This word is already in the dictionary.");
}

bool RefuseDoubleByteWord(const std::string& word) {
  if (ModuleHostGlobals->doubleByteText == 0) return false;
  // Lead bytes of the double-byte code page.
  const bool any = std::any_of(word.begin(), word.end(), [](char c) {
    const uint8_t b = uint8_t(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  });
  if (any) Host().ShowErrorAlert(-1, "add word", "it has a two-byte character in it");
  return any;
}

std::vector<std::string> SuggestionsFor(const std::string& word) {
  const std::string list = Engine().SuggestSpellings(word.c_str());
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t end; (end = list.find('\r', at)) != std::string::npos; at = end + 1) {
    if (end > at) out.push_back(list.substr(at, end - at));
  }
  return out;
}

}  // namespace lm::speller
