// Path texts as the host writes them (backslash separators) and the listing
// of a library folder's host documents for the ClipArt palette.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"

namespace lm::macros {

// Error modes under which a drive without a disc brings up no box.
inline constexpr uint32_t kQuietErrorModes = 0x0001 | 0x8000;

// The library listing block: the folder, a reserved word, then 40-byte
// name slots, one spare at the end.
inline constexpr uint32_t kListingFolderSize = 1024;
inline constexpr uint32_t kListingNameSize = 40;
inline constexpr uint32_t kListingHeaderSize = kListingFolderSize + 2;

// Copies at most size - 1 characters of `text` and a terminator.
void CopyFixedName(char* out, size_t size, const char* text);

void TruncateToFolder(char* path);
void ColonsToBackslashes(char* path);
void FileNameOfPath(char* path);
// 1 with the three characters after the '.' of a name ending in ".xyz"
// (no terminator written), else 0.
int32_t GetExtension3(const char* name, char* out);
int32_t CanOpenForWriting(const char* path);
// 1 when the file or folder exists; a trailing backslash is ignored for the
// test and kept in the text.
int32_t PathExists(char* path);

bool OpenLibraryFolder(PanelWindow window, const char* folder);
void ScanLibraryFolder(const char* folder, MemBlock* block);
bool AppendLibraryFile(MemBlock* block, const char* name);
// The name in slot `index` (from 0) of a listing block.
const char* LibraryFileName(MemBlock block, int32_t index);
// The path of that file: the listing's folder, a backslash when it ends in
// none, and the name.
inline constexpr size_t kLibraryPathSize = kListingFolderSize + kListingNameSize + 2;
void LibraryFilePath(MemBlock block, int32_t index, char (&path)[kLibraryPathSize]);

}  // namespace lm::macros
