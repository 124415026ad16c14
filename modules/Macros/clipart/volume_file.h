// Read-only files of a clip-art volume. They are opened by Windows-shaped
// paths through the platform's file layer, so a drive letter reaches the
// folder the drive stands for.
#pragma once

#include <cstdint>

namespace lm::macros {

// Null when the file cannot be opened for reading.
void* OpenVolumeFile(const char* path);
void CloseVolumeFile(void* file);
// Bytes read at `offset` (fewer at the file's end), -1 when the file cannot
// be positioned or read.
int32_t VolumeReadAt(void* file, uint32_t offset, uint32_t count, void* buffer);
// The file's size, -1 when it cannot be asked.
int64_t VolumeFileSize(void* file);

}  // namespace lm::macros
