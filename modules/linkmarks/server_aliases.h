// The server alias settings kept with the document: where its pages are
// exported (the destination folder), which local folder stands for the web
// server's root (the equivalent root) and that root's address (the root
// URL). With them a chosen page file becomes a link relative to the
// destination folder or, with "Create Absolute URLs" on, an absolute one.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/host_types.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::linkmarks {

// Three host blocks of NUL-terminated texts, each a folder or address ending
// in '/' (or empty).
struct ServerAliasRecord {
  MemBlock texts[3];  // destination folder, equivalent root, root URL
};
enum AliasText { kDestinationFolder = 0, kEquivalentRoot = 1, kRootUrl = 2 };

// What a field of the settings may hold, its NUL included.
inline constexpr uint32_t kAliasTextBytes = 512;

// The document's settings (null when it has none) and freeing them.
ServerAliasRecord* CurrentAliases();
void DisposeAliasRecord(ServerAliasRecord* record);
// The settings, made with three empty texts when the document has none; null
// when they cannot be made.
ServerAliasRecord* EnsureAliases();
// A text of the settings; empty when there are none.
std::string AliasText(AliasText which);

// Settings stream 3210: version 1, then each text's size and bytes. A stream
// whose texts are cut, not NUL-terminated or longer than a field leaves
// empty settings, said in one line.
int32_t ReadAliasStream(SettingsStreamRecord& record);

// "Create Absolute URLs".
bool AbsoluteUrlsOn();

// The "Directories for Server Aliases" dialog; 0, or the status of making
// the settings.
int32_t RunServerAliasDialog();
// The palette's Browse: a page file chosen and put into its field as a link.
int32_t BrowseForUrlFile(DialogWindow* palette);
// A relative URL (no ':') made absolute when the option is on and the
// settings are complete; a URL with a scheme or drive is left. `url` holds
// `size` bytes. kAliasesIncomplete when a setting is missing, which has been
// shown: the URL is then not to be used.
inline constexpr int32_t kAliasesIncomplete = 1;
int32_t MakeAbsoluteUrl(char* url, uint32_t size);
// The root URL, the destination below the equivalent root, then `url`.
std::string JoinAbsoluteUrl(const std::string& url, const std::string& destination, const std::string& root,
                            const std::string& rootUrl);

}  // namespace lm::linkmarks
