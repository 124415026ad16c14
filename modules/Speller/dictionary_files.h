// Finding, opening and closing the speller's two dictionaries, and the
// dictionary settings record kept as preference block ('SPEL', 0).
#pragma once

#include <cstdint>

namespace lm::speller {

inline constexpr int32_t kSettingsSize = 1760;

// 0 opened; 1 the user cancelled the choice of a main dictionary; -10 no
// settings and the user was not asked; other negative values: failures.
int16_t OpenDictionaries(int16_t askFirst, int16_t mainReadWrite, int16_t ignored, int16_t openUser);
// -1 when no main dictionary is open, else 0.
int16_t CloseDictionaries(int16_t saveUserWords, int16_t writeUserHeader);
// Fills a new settings record from the host's folders (first start): 0 (with
// or without a record), -1 when the host folder is missing.
int16_t LocateDefaultDictionaries();
void SaveDictionarySettings();
// Forgets the in-memory settings record.
void FreeDictionarySettings();
// Whether the word data may be read into memory at start-up.
void SetPreloadWordData(bool preload);

}  // namespace lm::speller
