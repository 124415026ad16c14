// The Speller's shared state: whether the dictionaries opened, the engine,
// the preference blocks, the continuation slot, the auto-correct list and
// the table of word characters.
#pragma once

#include <cstdint>
#include <string>

#include "lexiconkit/dictionary_engine.h"
#include "sdk/sdk.h"

namespace lm {
struct ObjectList;
}

namespace lm::speller {

inline constexpr uint32_t kSpellerCode = 0x5350454C;  // 'SPEL'
inline constexpr int32_t kSettingsBlock = 0;
inline constexpr int32_t kSeedBlock = 2;

// Module-wide: 1 when the dictionaries opened at start-up.
extern bool dictionariesOpen;
lexiconkit::SpellDictionaries& Engine();
// The module's own tool id (FindToolByCode 'SPEL'), -1 when there is none.
int16_t SpellerToolId();

// The module's tool data block.
struct SpellerToolData {
  void* autoCorrectList;
  uint8_t suitePublished;
};
SpellerToolData* ToolData();

// Preference blocks under 'SPEL', with a per-id cache of handles.
PrefBlock ReadSpellerPrefBlock(uint32_t code, int32_t id);
void* SpellerPrefBlockData(uint32_t code, int32_t id);
uint8_t WriteSpellerPrefBlock(uint32_t code, int32_t id, const void* data, int32_t size);
void DeleteSpellerPrefBlock(uint32_t code, int32_t id);
void ForgetSpellerPrefBlocks();

// The shared slot ('SPEL', 0): the objects the last check left to check.
struct ContinueRecord {
  int32_t count;
  ObjectList* list;
};
void MakeContinueSlot();
ContinueRecord* GetContinueRecord();

// The auto-correct list (host Sorted Array suite).
void CreateAutoCorrectList();
void DisposeAutoCorrectList();
// The list's part of the host's preference stream of kind 2.
void AutoCorrectStream(uint32_t code, SettingsStreamRecord& record);
int32_t AutoCorrectCount();
uint8_t LookupAutoCorrect(const char* word, char* out);
int16_t AddAutoCorrectPair(const char* word, const char* replacement);
// The pair of the list's row (from 1, in key order); false when there is none.
bool AutoCorrectEntry(int32_t row, std::string* key, std::string* value);
bool RemoveAutoCorrectEntry(int32_t row);

// A byte of a word to check: the byte itself, 2 for byte 8, 0 where the
// word ends; curly quotes folded to straight ones unless kept.
uint8_t WordCharacter(uint8_t c, bool keepQuotes = false);

// Runs one of the module's modal dialogs; nonzero when it ended completed.
int8_t RunSpellerDialog(int16_t id, decltype(DialogRecord::proc) proc, const char* title);

// "Could not open the dictionary, ..." and the like: one OK button.
void ShowSpellerAlert(const char* message);

}  // namespace lm::speller
