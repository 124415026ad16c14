// The sharing client's settings and run-time state: the ShareState block of
// the module's record, its defaults, the folders it names, and the Search
// Options dialog that edits the search settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "palette_globals.h"

namespace lm::macros {

// The name of the sharing service's gateway the client uses until the user
// sets another (the network settings).
inline constexpr const char* kDefaultGatewayName = "gateway.pelagon.invalid";

// The number of the latest search, kept in two words.
inline int64_t SearchIdOf(const ShareState& share) {
  return int64_t(uint64_t(share.searchIdHigh) << 32 | share.searchIdLow);
}

// The sharing settings of the module's record; null before it exists.
ShareState* GetShareGlobals();
// The defaults, right after the record is made.
void InitShareSettings(PaletteGlobals& globals);
// The user's data folder for the sharing client's folders
// ($XDG_DATA_HOME/lumaro, else ~/.local/share/lumaro); empty when neither is known.
std::string ShareDataFolder();
// Makes the shared and download folders when they are missing; false when
// one of them cannot be made.
bool EnsureShareFolders(const ShareState& share);

// The Search Options dialog (3848), run modally; answers its close code.
int32_t RunShareSearchOptions();
int32_t ShareSearchOptionsProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data);

// The friends-list file in the user's data folder (the application's folder
// is shared by every user), cut to fit `size` bytes; empty without one.
void GetFriendsFilePath(char* buffer, size_t size);

}  // namespace lm::macros
