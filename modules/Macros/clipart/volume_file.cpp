#include "clipart/volume_file.h"

#include "platform/files.h"

namespace lm::macros {
namespace {

// Where the last read left the file it read: a read that goes on from there
// (the pages of a scan) needs no positioning.
void* gLastFile = nullptr;
uint64_t gLastEnd = 0;

}  // namespace

void* OpenVolumeFile(const char* path) {
  platform::HANDLE file = platform::CreateFileA(path, platform::GENERIC_READ, platform::FILE_SHARE_READ, nullptr,
                                                platform::OPEN_EXISTING, platform::FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == platform::INVALID_HANDLE_VALUE ? nullptr : file;
}

void CloseVolumeFile(void* file) {
  if (file == gLastFile) gLastFile = nullptr;
  if (file != nullptr) platform::CloseHandle(file);
}

int32_t VolumeReadAt(void* file, uint32_t offset, uint32_t count, void* buffer) {
  if (file == nullptr) return -1;
  if ((file != gLastFile || offset != gLastEnd) &&
      platform::SetFilePointer(file, platform::LONG(offset), nullptr, platform::FILE_BEGIN) ==
          platform::INVALID_SET_FILE_POINTER) {
    gLastFile = nullptr;
    return -1;
  }
  platform::DWORD read = 0;
  if (platform::ReadFile(file, buffer, count, &read, nullptr) == 0) {
    gLastFile = nullptr;
    return -1;
  }
  gLastFile = file;
  gLastEnd = uint64_t(offset) + read;
  return int32_t(read);
}

int64_t VolumeFileSize(void* file) {
  if (file == nullptr) return -1;
  platform::BY_HANDLE_FILE_INFORMATION info{};
  if (platform::GetFileInformationByHandle(file, &info) == 0) return -1;
  return (int64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

}  // namespace lm::macros
