// Whole-file helpers over the 16-bit style file calls, with the host's file
// statuses, and an ASCII-only lower-casing that leaves every other byte alone.
#pragma once

#include <cstdint>

#include "platform/system_types.h"

namespace lm::lexiconkit {

// 0 and the file's length (found by seeking to the end and back); 1 when a
// seek fails, with `length` untouched.
int16_t FileGetLength(platform::HFILE file, int32_t* length);

// Reads *count bytes. 0 when all were read, kFileEndOfFile (-39) when fewer
// were there, kFileIoError (-36) when the read failed; the number read is
// stored back into *count (0 on failure).
int16_t FileRead(platform::HFILE file, int32_t* count, void* buffer);

void FileClose(platform::HFILE file);

// Replaces 'A'..'Z' among the first `length` bytes by their lower-case letters.
void LowerCaseAscii(char* text, int16_t length);

}  // namespace lm::lexiconkit
