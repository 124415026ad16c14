// The module's preference stream (version byte, palette options, sharing
// settings, confirmations, then the host's part) and its settings stream
// (the marker and the host's part).
#pragma once

#include <cstdint>
#include <vector>

#include "palette_globals.h"
#include "sdk/procs/files_types.h"

namespace lm::macros {

inline constexpr uint32_t kPaletteOptionsSize = 2050;
inline constexpr uint32_t kShareStateSize = 2336;
inline constexpr uint32_t kConfirmationsSize = 43;
// Version byte, the three blocks and the marker.
inline constexpr uint32_t kPreferencesSize = 1 + kPaletteOptionsSize + kShareStateSize + kConfirmationsSize + 4;
static_assert(kPreferencesSize == 4434);

// The stored bytes of each block, in the machine's byte order; window and
// handle fields are stored as 0.
std::vector<uint8_t> StoreOptions(const PaletteOptions& options);
std::vector<uint8_t> StoreShareState(const ShareState& share);
// Reads stored bytes back; every text ends inside its field.
PaletteOptions LoadOptions(const uint8_t* bytes);
// Keeps the window of `into` (it is run-time only).
void LoadShareState(const uint8_t* bytes, ShareState& into);

bool WriteMacroPreferences(OutputPipe* pipe);
bool ReadMacroPreferences(InputPipe* pipe);
int16_t SkipStreamBytes(InputPipe* pipe, uint32_t count);

// TM_SETTINGS_* and TM_PREFS_*: each fills the record's out words.
void AnswerSettingsSize(SettingsStreamRecord& record);
void WriteSettingsStream(SettingsStreamRecord& record);
void ReadSettingsStream(SettingsStreamRecord& record);
void AnswerPrefsSize(SettingsStreamRecord& record);
void WritePrefsStream(SettingsStreamRecord& record);
void ReadPrefsStream(SettingsStreamRecord& record);
// TM_SAVE_PALETTES: the options take the folder and mode the palettes use.
void SavePaletteOptions();

}  // namespace lm::macros
