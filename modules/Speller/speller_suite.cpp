// The Speller suite: the misspelled words of a text as offsets and lengths
// in a block the caller owns, and the automatic corrections of one word.
#include "speller_suite.h"

#include <cstring>
#include <string>

#include "auto_correct.h"
#include "sdk/sdk.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/speller.h"
#include "shell/module_globals.h"
#include "speller_state.h"

namespace lm::speller {
namespace {

constexpr size_t kLongestScannedWord = 250;
constexpr int32_t kNoMemory = -108;

// Appends {start, length} to the list; 0 or the resize's error.
int32_t AppendMisspelling(MemBlock* list, int32_t start, int32_t length) {
  int16_t count = 0;
  std::memcpy(&count, *list, sizeof count);
  const int16_t grown = int16_t(count + 1);
  if (const int16_t error = Host().ResizeMemBlock(list, uint32_t(grown + 1) * 4)) return error;
  auto* bytes = static_cast<uint8_t*>(*list);
  const int16_t entry[2] = {int16_t(start), int16_t(length)};
  std::memcpy(bytes + 4 * grown, entry, sizeof entry);
  std::memcpy(bytes, &grown, sizeof grown);
  return 0;
}

bool Misspelled(const std::string& word) { return Engine().CheckWord(word.c_str(), int16_t(word.size())) < 0; }

int32_t CheckText(const char* text, int32_t length, MemBlock* list, uint8_t checkFirstWord) {
  if (!dictionariesOpen) return -1;
  if (text == nullptr || list == nullptr || *list == nullptr || length <= 0) return 0;
  std::string word;
  bool first = true;
  // The rest of a run cut at the buffer's length is no word of its own.
  bool restOfRun = false;
  for (int32_t i = 0; i <= length; ++i) {
    const uint8_t c = i < length ? WordCharacter(uint8_t(text[i])) : 0;
    if (restOfRun) {
      restOfRun = c != 0;
      continue;
    }
    if (c != 0 && word.size() <= kLongestScannedWord) {
      word += char(c);
      continue;
    }
    restOfRun = c != 0;
    if (word.empty()) continue;
    const bool check = !first || checkFirstWord != 0;
    first = false;
    if (check && Misspelled(word)) {
      if (const int32_t error = AppendMisspelling(list, i - int32_t(word.size()), int32_t(word.size()))) return error;
    }
    word.clear();
  }
  return 0;
}

int16_t AutoCorrectWord(char* word, char* out) {
  if (word == nullptr || out == nullptr) return 0;
  const SpellerOptions options = ReadSpellerOptions();
  if (options.replaceAsYouType != 0 && LookupAutoCorrect(word, out) != 0) return 1;
  std::string fixed = word;
  if (options.correctTwoInitialCapitals != 0 && FixTwoInitialCapitals(fixed)) {
    std::memcpy(out, fixed.c_str(), fixed.size() + 1);
    return 1;
  }
  if (options.capitalizeDayNames != 0 && FixDayName(fixed)) {
    // The test lowers the caller's word as it does the copy.
    for (char* c = word; *c != 0; ++c) {
      if (*c >= 'A' && *c <= 'Z') *c = char(*c + 32);
    }
    std::memcpy(out, fixed.c_str(), fixed.size() + 1);
    return 1;
  }
  fixed = word;
  if (options.correctCapsLock != 0 && FixCapsLockSlip(fixed)) {
    std::memcpy(out, fixed.c_str(), fixed.size() + 1);
    return 1;
  }
  return 0;
}

int32_t ScanText(const char* text, int32_t length, MemBlock* list) {
  // An empty block, or no text to scan, is left as it is.
  if (list == nullptr || *list == nullptr || Host().GetBlockSize(*list) < 4) return 0;
  if (text == nullptr || length <= 0) return 0;
  const int16_t zero = 0;
  std::memcpy(*list, &zero, sizeof zero);
  if (!dictionariesOpen) return 0;
  int32_t result = 0;
  std::string word;
  int32_t start = 0;
  int32_t last = 0;
  const auto finish = [&] {
    if (!word.empty() && Misspelled(word) && AppendMisspelling(list, start, last - start + 1) != 0) {
      result = kNoMemory;
    }
    word.clear();
  };
  for (int32_t at = 0; at < length;) {
    const int32_t type = Host().GetCharByteType(text, at);
    uint8_t mapped = 0;
    int32_t step = 1;
    if (type == 1) {  // a trailing byte
      ++at;
      continue;
    }
    if (type == -1) {
      const uint32_t wide = (uint32_t(uint8_t(text[at])) << 8) | uint8_t(at + 1 < length ? text[at + 1] : 0);
      if (Host().IsConvertibleWideChar(wide) != 0) mapped = WordCharacter(uint8_t(Host().WideCharToNarrow(wide)));
      step = 2;
    } else {
      mapped = WordCharacter(uint8_t(text[at]));
    }
    if (mapped != 0 && word.size() <= kLongestScannedWord) {
      if (word.empty()) start = at;
      word += char(mapped);
      last = at + step - 1;
    } else {
      finish();
    }
    at += step;
  }
  finish();
  return result;
}

SpellerSuite RealSpellerSuite() { return SpellerSuite{&CheckText, &AutoCorrectWord, &ScanText}; }

}  // namespace

void PublishSpellerSuite() {
  const SpellerSuite table = RealSpellerSuite();
  Host().PublishSuite(kSpellerSuiteOwner, kSpellerSuiteName, kSpellerSuiteVersion, 1, &table,
                      SuiteBytes32(kSpellerSuiteSlots), nullptr);
  if (SpellerToolData* data = ToolData()) data->suitePublished = 1;
}

int32_t WithdrawSpellerSuite() {
  SpellerToolData* data = ToolData();
  if (data == nullptr || data->suitePublished == 0) return 0;
  SuiteBroker* broker = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr) return 0;
  SpellerSuite table{};
  FillWithPlaceholder(*broker, &table, kSpellerSuiteSlots);
  Host().ReplaceSuiteFunctions(kSpellerSuiteOwner, kSpellerSuiteName, kSpellerSuiteVersion, 1, &table,
                               SuiteBytes32(kSpellerSuiteSlots));
  return 0;
}

int32_t RestoreSpellerSuite() {
  SpellerToolData* data = ToolData();
  if (data == nullptr || data->suitePublished == 0) return 0;
  const SpellerSuite table = RealSpellerSuite();
  Host().ReplaceSuiteFunctions(kSpellerSuiteOwner, kSpellerSuiteName, kSpellerSuiteVersion, 1, &table,
                               SuiteBytes32(kSpellerSuiteSlots));
  return 0;
}

}  // namespace lm::speller
