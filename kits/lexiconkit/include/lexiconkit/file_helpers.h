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

// Writes *count bytes; *count becomes the number written. kFileIoError when
// the write failed or wrote fewer bytes, else 0.
int16_t FileWrite(platform::HFILE file, int32_t* count, const void* buffer);

void FileClose(platform::HFILE file);

// Opens an existing file for reading and writing, else for reading only;
// 0 and *file, or kFileNotFound with *file left at HFILE_ERROR.
int16_t FileOpenReadWrite(const char* path, platform::HFILE* file);

// Opens `path` for reading and writing when `mode` is 2, else for reading.
// A path with a folder part is opened from that folder (the current folder
// is put back afterwards). The handle, or HFILE_ERROR.
platform::HFILE FileOpenByPath(const char* path, int8_t mode);

// 0 and the position; 1 when the seek fails.
int16_t FileGetPosition(platform::HFILE file, int32_t* position);

// Mode 1 from the start, 2 from the end, 3 from the current position, 0
// stays. 0, or 1 on failure or another mode.
int16_t FileSetPosition(platform::HFILE file, int16_t mode, int32_t offset);

// `count` bytes at `offset`: count, or -1 when the seek or the transfer
// failed or fell short; 0 for count <= 0.
int32_t ReadAt(platform::HFILE file, int32_t offset, int32_t count, void* buffer);
int32_t WriteAt(platform::HFILE file, int32_t offset, int32_t count, const void* buffer);

// Replaces 'A'..'Z' among the first `length` bytes by their lower-case letters.
void LowerCaseAscii(char* text, int16_t length);

}  // namespace lm::lexiconkit
