// What the module keeps with each document: its two document blocks, the
// settings streams the host asks for, and the document notifications.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Subscribes the module's listener; -108 when it cannot be made.
int32_t StartDocumentListener();
void StopDocumentListener();
// Frees the active document's expansion store and empties its slot.
void DisposeDocumentStore();
// Gives the active document an empty expansion store when it has none;
// false when none can be made.
bool EnsureDocumentStore();

// TM_SETTINGS_SIZE / WRITE / READ / SWAP; each answers 1.
int32_t AnswerSettingsSize(SettingsStreamRecord& record);
int32_t WriteSettingsStream(SettingsStreamRecord& record);
int32_t ReadSettingsStream(SettingsStreamRecord& record);
int32_t SwapSettingsStream(SettingsStreamRecord& record);

inline constexpr int32_t kDocumentSettingsSize = 8;
inline constexpr int32_t kDocumentStateSize = 4;

}  // namespace lm::sheetdeck
