// Shared between the system sources of the platform layer; not installed.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform::detail {

// Drops the registry loaded from the old state folder.
void ForgetRegistry();

// Writes `data` to a temporary file beside `path`, flushes it and renames it
// over `path`, so a crash leaves the old or the new file, never half of one.
bool WriteFileAtomically(const std::string& path, const std::string& data, mode_t mode);
bool ReadWholeFile(const std::string& path, std::string& data);

// Windows error for an errno value.
unsigned long ErrorFromErrno(int error);

}  // namespace platform::detail
