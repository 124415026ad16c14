// The export settings the user saved by name, kept for every export in the
// preference block ('gear', 100): the tag 0x06141999 and the list of settings
// in its stream form. The block starts with "JPEG 80%" and "GIF 256".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "web_settings.h"

namespace lm::rasterport {

inline constexpr uint32_t kSavedSettingsTag = 0x06141999;
inline constexpr int32_t kSavedSettingsBlockId = 100;

uint32_t CountSavedSettings();
// Empty when there is no such setting.
std::string GetSavedSettingName(uint32_t index);
// A copy of the saved setting with its name; null when there is none.
std::unique_ptr<WebSettings> LoadSavedSetting(uint32_t index);
// True when a saved setting of the same kind equals `settings` (the name is
// not compared): its index and name.
bool FindSavedSetting(const WebSettings& settings, int32_t* index, std::string* name);
// Appends a copy named `name`; 0 or -108.
int32_t AddSavedSetting(const WebSettings& settings, const char* name);
// 0, or -1 when there is no such setting.
int32_t RemoveSavedSetting(uint32_t index);

// The host's preference stream of the block: its size (0 when there is no
// readable block), the block written into it (a block of another tag writes
// nothing and answers 0), and the block read back from it. A stream of
// another tag, or one that cannot be read whole, empties the block (the next
// use starts again from the defaults) and answers nonzero.
uint32_t SavedSettingsStreamSize();
int32_t WriteSavedSettingsStream(OutputPipe* pipe);
int32_t ReadSavedSettingsStream(InputPipe* pipe);

}  // namespace lm::rasterport
