#include "sharing/share_folder_passwords.h"

#include <string.h>
#include <cstring>

#include "macros_ids.h"
#include "palette_globals.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

// A text of more than 79 characters keeps its first 77.
constexpr size_t kWholePassword = 79;
constexpr size_t kCutPassword = 77;

MemBlock& Block() { return ModuleGlobals()->folderPasswords; }

int32_t RecordCount() {
  MemBlock block = Block();
  return block != nullptr ? int32_t(Host().GetBlockSize(block) / sizeof(FolderPassword)) : 0;
}

FolderPassword* Records() { return static_cast<FolderPassword*>(Block()); }

}  // namespace

int32_t ResizeFolderPasswords(bool grow) {
  MemBlock& block = Block();
  const int32_t count = RecordCount();
  if (grow) {
    if (Host().ResizeMemBlock(&block, uint32_t((count + 1) * sizeof(FolderPassword))) != 0) return 0;
    std::memmove(Records() + 1, Records(), size_t(count) * sizeof(FolderPassword));
    std::memset(Records(), 0, sizeof(FolderPassword));
    return 1;
  }
  if (count == 0) return 0;
  explicit_bzero(Records() + count - 1, sizeof(FolderPassword));
  if (count == 1) {
    Host().FreeMemBlock(block);
    block = nullptr;
    return 1;
  }
  return Host().ResizeMemBlock(&block, uint32_t((count - 1) * sizeof(FolderPassword))) == 0 ? 1 : 0;
}

void RememberFolderPassword(uint64_t owner, uint64_t folder, const char* text) {
  if (ModuleGlobals() == nullptr || text == nullptr) return;
  MemBlock& block = Block();
  if (block == nullptr) {
    block = Host().AllocMemBlock(sizeof(FolderPassword), kZeroFilledBlock);
    if (block == nullptr) return;
  } else if (ResizeFolderPasswords(true) == 0) {
    return;
  }
  FolderPassword& record = Records()[0];
  std::memset(&record, 0, sizeof record);
  record.ownerId = owner;
  record.folderId = folder;
  const size_t length = strnlen(text, kWholePassword + 1);
  std::memcpy(record.password, text, length <= kWholePassword ? length : kCutPassword);
}

int32_t FindFolderPassword(uint64_t owner, uint64_t folder, char* buffer, size_t size) {
  if (ModuleGlobals() == nullptr) return 0;
  const int32_t count = RecordCount();
  for (int32_t i = 0; i < count; ++i) {
    const FolderPassword& record = Records()[i];
    if (record.ownerId != owner || record.folderId != folder) continue;
    if (buffer != nullptr && size != 0) {
      std::memset(buffer, 0, size);
      std::memcpy(buffer, record.password, strnlen(record.password, std::min(size - 1, sizeof record.password - 1)));
    }
    return i + 1;
  }
  return 0;
}

void ForgetFolderPassword(uint64_t owner, uint64_t folder) {
  const int32_t number = FindFolderPassword(owner, folder, nullptr, 0);
  if (number == 0) return;
  const int32_t count = RecordCount();
  FolderPassword* records = Records();
  std::memmove(records + number - 1, records + number, size_t(count - number) * sizeof(FolderPassword));
  ResizeFolderPasswords(false);
}

void FreeFolderPasswords() {
  if (ModuleGlobals() == nullptr) return;
  MemBlock& block = Block();
  if (block == nullptr) return;
  explicit_bzero(block, Host().GetBlockSize(block));
  Host().FreeMemBlock(block);
  block = nullptr;
}

}  // namespace lm::macros
