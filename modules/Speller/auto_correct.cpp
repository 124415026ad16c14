// The corrections made as a word ends. Each rule reads the word before the
// caret, and a change goes through the replacement of the selected word,
// so it is one undo step; the sentence rule alone changes the characters in
// place.
#include "auto_correct.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "platform/windows_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "speller_state.h"
#include "typing_check.h"

namespace lm::speller {
namespace {

constexpr size_t kListedWordBuffer = 32;
constexpr uint8_t kSpace = 32;

bool Capital(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 214) || (c >= 217 && c <= 221); }
bool Small(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 224 && c <= 246) || (c >= 249 && c <= 253); }
bool AsciiSmall(uint8_t c) { return c >= 'a' && c <= 'z'; }

CaretWord WordBeforeCaret(size_t size) {
  return WordAroundCaret(ModuleHostGlobals->hostContext->activeText->selStart, size, true, true, 1);
}

// The characters typed so far go into the text before it is changed.
void FlushTyped() {
  if (ModuleHostGlobals->typingCount != 0) Host().FlushTypedText(&ModuleHostGlobals->hostContext->activeText);
}

uint8_t Replace(const CaretWord& word, const std::string& replacement) {
  FlushTyped();
  Host().SetTextSelection(word.start, word.end, &ModuleHostGlobals->hostContext->activeText);
  ReplaceSelectedWord(replacement, false);
  return 1;
}

uint8_t ReplaceAsYouType() {
  const CaretWord word = WordBeforeCaret(kListedWordBuffer);
  if (!word.complete || word.text.empty()) return 0;
  char replacement[256] = {};
  if (LookupAutoCorrect(word.text.c_str(), replacement) == 0 || replacement[0] == 0) return 0;
  return Replace(word, replacement);
}

uint8_t CorrectTwoInitialCapitals() {
  const CaretWord word = WordBeforeCaret(kCaretWordBuffer);
  std::string fixed = word.text;
  return word.complete && FixTwoInitialCapitals(fixed) ? Replace(word, fixed) : 0;
}

uint8_t CapitalizeDayName() {
  const CaretWord word = WordBeforeCaret(kCaretWordBuffer);
  std::string fixed = word.text;
  return word.complete && FixDayName(fixed) ? Replace(word, fixed) : 0;
}

uint8_t CorrectCapsLock() {
  const CaretWord word = WordBeforeCaret(kCaretWordBuffer);
  std::string fixed = word.text;
  return word.complete && FixCapsLockSlip(fixed) ? Replace(word, fixed) : 0;
}

bool EndsSentence(const char* chars, int32_t at) {
  const char c = chars[at];
  if (c == '.' || c == '!' || c == '?' || c == '\r') return true;
  if ((c == '"' || uint8_t(c) == 148) && at > 0) {
    const char before = chars[at - 1];
    return before == '.' || before == '!' || before == '?';
  }
  return false;
}

void CapitalizeSentenceStart() {
  FlushTyped();
  TextRecord* record = ModuleHostGlobals->hostContext->activeText;
  if (record->chars == nullptr || record->length <= 0) return;
  const int32_t caret = std::min(record->selEnd, record->length);
  int32_t at = std::max(0, caret - 1);
  for (; at >= 1; --at) {
    if (EndsSentence(record->chars, at)) break;
  }
  if (at >= 1) {
    for (int32_t i = at; i < caret; ++i) {
      const uint8_t c = uint8_t(record->chars[i]);
      if (c >= 'A' && c <= 'Z') return;
      if (AsciiSmall(c)) {
        record->chars[i] = char(c - 32);
        return;
      }
    }
    return;
  }
  // The scan reached the start of the text: a sentence starts there.
  if (at == 0 && AsciiSmall(uint8_t(record->chars[0]))) record->chars[0] = char(record->chars[0] - 32);
}

}  // namespace

SpellerOptions ReadSpellerOptions() {
  SpellerOptions options;
  const PrefBlock block = ReadSpellerPrefBlock(kSpellerCode, kOptionsBlock);
  if (block > 0 && Host().GetPrefBlockSize(block) >= int32_t(sizeof options)) {
    std::memcpy(&options, Host().GetPrefBlockData(block), sizeof options);
  }
  return options;
}

bool FixTwoInitialCapitals(std::string& word) {
  const auto* w = reinterpret_cast<const uint8_t*>(word.c_str());
  if (word.size() < 3 || !Capital(w[0]) || !Capital(w[1]) || !Small(w[2])) return false;
  word[1] = char(w[1] + 32);
  return true;
}

bool FixDayName(std::string& word) {
  if (word.empty() || !AsciiSmall(uint8_t(word[0])) || !IsDayName(word.data())) return false;
  word[0] = char(word[0] - 32);
  return true;
}

bool FixCapsLockSlip(std::string& word) {
  if (word.empty() || (platform::GetKeyState(platform::VK_CAPITAL) & 0xF) == 0) return false;
  if (!IsCapsLockSlip(word.c_str(), int32_t(word.size()))) return false;
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  }
  word[0] = char(word[0] - 32);
  platform::keybd_event(platform::VK_CAPITAL, 0, platform::KEYEVENTF_EXTENDEDKEY, 0);
  platform::keybd_event(platform::VK_CAPITAL, 0, platform::KEYEVENTF_EXTENDEDKEY | platform::KEYEVENTF_KEYUP, 0);
  return true;
}

bool IsDayName(char* word) {
  static const std::array<const char*, 7> kDays = {"sunday",   "monday", "tuesday", "wednesday",
                                                   "thursday", "friday", "saturday"};
  for (char* c = word; *c != 0; ++c) {
    if (*c >= 'A' && *c <= 'Z') *c = char(*c + 32);
  }
  for (const char* day : kDays) {
    if (std::strstr(word, day) != nullptr) return true;
  }
  return false;
}

bool IsCapsLockSlip(const char* word, int32_t length) {
  if (length < 1 || !AsciiSmall(uint8_t(word[0]))) return false;
  for (int32_t i = 1; i < length; ++i) {
    if (AsciiSmall(uint8_t(word[i]))) return false;
  }
  return true;
}

void HandleTextKey(int32_t kind, uint8_t c, uint8_t* result) {
  if (kind != kTextKeyTyped || !EditingText()) return;
  if (c == 0 || c == 8 || c == 127 || (c != 31 && WordCharacter(c) != 0)) return;
  // The arrows (31 is the down arrow here) check the word they leave.
  if (c >= 28 && c <= 31) {
    if (Host().IsShiftKeyDown() == 0) CheckWordAtCaret(c);
    return;
  }
  CheckWordAtCaret(c);
  const SpellerOptions options = ReadSpellerOptions();
  uint8_t answer = 0;
  const auto run = [&](uint8_t on, uint8_t (*rule)()) {
    if (on != 0 && EditingText()) answer = rule();
    if (result != nullptr && on != 0) *result = answer;
  };
  run(options.replaceAsYouType, &ReplaceAsYouType);
  run(options.correctTwoInitialCapitals, &CorrectTwoInitialCapitals);
  run(options.capitalizeDayNames, &CapitalizeDayName);
  run(options.correctCapsLock, &CorrectCapsLock);
  if (options.capitalizeSentences != 0 && c == kSpace && EditingText()) CapitalizeSentenceStart();
}

}  // namespace lm::speller
