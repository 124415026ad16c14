// A filter's input: the bytes of the file it was given, read by path or
// through the file access procedure of its setup.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "filterkit/import_records.h"

namespace filterkit::detail {

// Inputs above this size are refused.
inline constexpr size_t kMaxInputBytes = size_t(256) << 20;

// The whole input; false with a one-line reason when it cannot be read.
bool ReadInput(const char* path, FileAccessProc access, std::vector<uint8_t>& bytes, std::string& error);
// At most `limit` bytes from the start of the file at `path`; empty when it
// cannot be read.
std::vector<uint8_t> ReadHead(const char* path, size_t limit);
// Writes the whole of `bytes` to the open file `fd` (for a reader that
// takes files), going on after interruptions; false when it cannot.
bool WriteAll(int fd, std::span<const uint8_t> bytes);

}  // namespace filterkit::detail
