#include "macro_paths.h"

#include <cstring>

#include "macros_ids.h"
#include "palette_globals.h"
#include "platform/files.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

uint8_t LibraryScanCallback(const char* fullPath, MemBlock* block) {
  char name[1024];
  CopyFixedName(name, sizeof name, fullPath);
  // The host reports its own paths; the listing keeps the file name only.
  for (char* c = name; *c != '\0'; ++c)
    if (*c == '/') *c = '\\';
  FileNameOfPath(name);
  AppendLibraryFile(block, name);
  return 0;
}

int32_t ScanCallback(int32_t, const char* path, void* context) {
  return LibraryScanCallback(path, static_cast<MemBlock*>(context));
}

}  // namespace

void CopyFixedName(char* out, size_t size, const char* text) {
  const size_t length = strnlen(text, size - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

void TruncateToFolder(char* path) {
  char* last = std::strrchr(path, '\\');
  if (last != nullptr && last != path) last[1] = '\0';
}

void ColonsToBackslashes(char* path) {
  for (char* c = path; *c != '\0'; ++c)
    if (*c == ':') *c = '\\';
}

void FileNameOfPath(char* path) {
  const char* last = std::strrchr(path, '\\');
  if (last != nullptr) std::memmove(path, last + 1, std::strlen(last + 1) + 1);
}

int32_t GetExtension3(const char* name, char* out) {
  const size_t length = std::strlen(name);
  if (length <= 4 || name[length - 4] != '.') return 0;
  std::memcpy(out, name + length - 3, 3);
  return 1;
}

int32_t CanOpenForWriting(const char* path) {
  platform::HANDLE file = platform::CreateFileA(path, platform::GENERIC_WRITE, platform::FILE_SHARE_WRITE, nullptr,
                                                platform::OPEN_EXISTING, platform::FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == platform::INVALID_HANDLE_VALUE) return 0;
  platform::CloseHandle(file);
  return 1;
}

int32_t PathExists(char* path) {
  const size_t length = std::strlen(path);
  const bool trailing = length > 0 && path[length - 1] == '\\';
  if (trailing) path[length - 1] = '\0';
  const platform::UINT mode = platform::SetErrorMode(0);
  platform::SetErrorMode(mode | kQuietErrorModes);
  platform::WIN32_FIND_DATAA found{};
  platform::HANDLE search = platform::FindFirstFileA(path, &found);
  const int32_t exists = search != platform::INVALID_HANDLE_VALUE ? 1 : 0;
  if (exists != 0) platform::FindClose(search);
  platform::SetErrorMode(mode);
  if (trailing) path[length - 1] = '\\';
  return exists;
}

bool AppendLibraryFile(MemBlock* block, const char* name) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || *block == nullptr) return false;
  const uint32_t size = Host().GetBlockSize(*block);
  if (Host().ResizeMemBlock(block, size + kListingNameSize) != 0) return false;
  char* slot = static_cast<char*>(*block) + kListingHeaderSize + size_t(globals->itemCount) * kListingNameSize;
  std::memset(slot, 0, kListingNameSize);
  CopyFixedName(slot, kListingNameSize, name);
  globals->itemCount += 1;
  return true;
}

void ScanLibraryFolder(const char* folder, MemBlock* block) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || globals->documentExtensions == nullptr) return;
  const auto* extensions = static_cast<const uint8_t*>(globals->documentExtensions);
  uint32_t count = 0;
  std::memcpy(&count, extensions, sizeof count);
  for (uint32_t i = 0; i < count; ++i) {
    char pattern[6] = "*";
    std::memcpy(pattern + 1, extensions + 4 + 4 * i, 4);
    Host().EnumerateFolderFiles(0, folder, pattern, &ScanCallback, block, 0);
  }
}

bool OpenLibraryFolder(PanelWindow, const char* folder) {
  PaletteGlobals* globals = ModuleGlobals();
  SetList* listing = GetLibrarySetList();
  if (globals == nullptr || listing == nullptr) return false;
  if (listing->entries != nullptr) FreeSetList(*listing);
  listing->count = 0;
  globals->itemCount = 0;
  char path[kLibraryFolderSize];
  CopyFixedName(path, sizeof path, folder);
  if (PathExists(path) == 0) return true;
  CopyFixedName(globals->libraryFolder, sizeof globals->libraryFolder, path);
  MemBlock block = Host().AllocMemBlock(kListingHeaderSize + kListingNameSize, kZeroFilledBlock);
  if (block == nullptr) return false;
  std::memset(block, 0, kListingHeaderSize + kListingNameSize);
  CopyFixedName(static_cast<char*>(block), kListingFolderSize, path);
  ScanLibraryFolder(path, &block);
  listing->entries = block;
  listing->count = globals->itemCount;
  return true;
}

const char* LibraryFileName(MemBlock block, int32_t index) {
  return static_cast<const char*>(block) + kListingHeaderSize + size_t(index) * kListingNameSize;
}

void LibraryFilePath(MemBlock block, int32_t index, char (&path)[kLibraryPathSize]) {
  CopyFixedName(path, kListingFolderSize, static_cast<const char*>(block));
  size_t length = std::strlen(path);
  if (length == 0 || path[length - 1] != '\\') path[length++] = '\\';
  CopyFixedName(path + length, kListingNameSize + 1, LibraryFileName(block, index));
}

}  // namespace lm::macros
