// The one table from a status code that a host call, a module or a filter
// answers to the words a user reads: messages say what went wrong, the
// code following only as a suffix for a bug report.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The words of `status`, nullptr for a code that has none (a module's own).
// File statuses are worded as FileStatusText words them.
const char* StatusWords(int32_t status, bool writing = true);

// "WORDS (error N)", or "error N" for a code without words: what follows a
// message's "because" or colon.
std::string StatusPhrase(int32_t status, bool writing = true);

}  // namespace platform
