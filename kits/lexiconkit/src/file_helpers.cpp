#include "lexiconkit/file_helpers.h"

#include <cstring>
#include <string>

#include "platform/files.h"
#include "sdk/procs/files_types.h"

namespace lm::lexiconkit {

int16_t FileGetLength(platform::HFILE file, int32_t* length) {
  const platform::LONG here = platform::_llseek(file, 0, int(platform::FILE_CURRENT));
  if (here == platform::HFILE_ERROR) return 1;
  const platform::LONG end = platform::_llseek(file, 0, int(platform::FILE_END));
  if (end == platform::HFILE_ERROR) return 1;
  if (platform::_llseek(file, here, int(platform::FILE_BEGIN)) == platform::HFILE_ERROR) return 1;
  if (length != nullptr) *length = end;
  return 0;
}

int16_t FileRead(platform::HFILE file, int32_t* count, void* buffer) {
  if (count == nullptr) return int16_t(kFileIoError);
  const int32_t wanted = *count;
  if (wanted < 0 || (wanted > 0 && buffer == nullptr)) {
    *count = 0;
    return int16_t(kFileIoError);
  }
  if (wanted == 0) return 0;
  const platform::UINT read = platform::_lread(file, buffer, platform::UINT(wanted));
  if (read == platform::UINT(platform::HFILE_ERROR)) {
    *count = 0;
    return int16_t(kFileIoError);
  }
  *count = int32_t(read);
  return int32_t(read) < wanted ? int16_t(kFileEndOfFile) : 0;
}

int16_t FileWrite(platform::HFILE file, int32_t* count, const void* buffer) {
  if (count == nullptr) return int16_t(kFileIoError);
  const int32_t wanted = *count;
  if (wanted < 0 || (wanted > 0 && buffer == nullptr)) {
    *count = 0;
    return int16_t(kFileIoError);
  }
  if (wanted == 0) return 0;
  const platform::UINT written = platform::_lwrite(file, static_cast<const char*>(buffer), platform::UINT(wanted));
  if (written == platform::UINT(platform::HFILE_ERROR)) {
    *count = 0;
    return int16_t(kFileIoError);
  }
  *count = int32_t(written);
  return int32_t(written) < wanted ? int16_t(kFileIoError) : 0;
}

void FileClose(platform::HFILE file) { platform::_lclose(file); }

int16_t FileOpenReadWrite(const char* path, platform::HFILE* file) {
  if (file == nullptr) return int16_t(kFileParamError);
  *file = platform::_lopen(path, platform::OF_READWRITE);
  if (*file == platform::HFILE_ERROR) *file = platform::_lopen(path, platform::OF_READ);
  return *file == platform::HFILE_ERROR ? int16_t(kFileNotFound) : 0;
}

platform::HFILE FileOpenByPath(const char* path, int8_t mode) {
  if (path == nullptr || *path == '\0') return platform::HFILE_ERROR;
  const std::string whole(path);
  const size_t cut = whole.find_last_of("\\/");
  char saved[platform::MAX_PATH] = {};
  const bool moved = cut != std::string::npos && platform::GetCurrentDirectoryA(sizeof saved, saved) != 0 &&
                     platform::SetCurrentDirectoryA(whole.substr(0, cut == 0 ? 1 : cut).c_str()) != 0;
  const std::string name = moved ? whole.substr(cut + 1) : whole;
  platform::HFILE file = platform::_lopen(name.c_str(), mode == 2 ? platform::OF_READWRITE : platform::OF_READ);
  if (moved) platform::SetCurrentDirectoryA(saved);
  return file == 0 ? platform::HFILE_ERROR : file;
}

int16_t FileGetPosition(platform::HFILE file, int32_t* position) {
  const platform::LONG here = platform::_llseek(file, 0, int(platform::FILE_CURRENT));
  if (here == platform::HFILE_ERROR) return 1;
  if (position != nullptr) *position = here;
  return 0;
}

int16_t FileSetPosition(platform::HFILE file, int16_t mode, int32_t offset) {
  int origin = 0;
  switch (mode) {
    case 0: return 0;
    case 1: origin = int(platform::FILE_BEGIN); break;
    case 2: origin = int(platform::FILE_END); break;
    case 3: origin = int(platform::FILE_CURRENT); break;
    default: return 1;
  }
  return platform::_llseek(file, offset, origin) == platform::HFILE_ERROR ? 1 : 0;
}

int32_t ReadAt(platform::HFILE file, int32_t offset, int32_t count, void* buffer) {
  if (count <= 0) return 0;
  if (FileSetPosition(file, 1, offset) != 0) return -1;
  int32_t done = count;
  return FileRead(file, &done, buffer) == 0 ? count : -1;
}

int32_t WriteAt(platform::HFILE file, int32_t offset, int32_t count, const void* buffer) {
  if (count <= 0) return 0;
  if (FileSetPosition(file, 1, offset) != 0) return -1;
  int32_t done = count;
  return FileWrite(file, &done, buffer) == 0 ? count : -1;
}

void LowerCaseAscii(char* text, int16_t length) {
  if (text == nullptr) return;
  for (int16_t i = 0; i < length; ++i) {
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = char(text[i] - 'A' + 'a');
  }
}

}  // namespace lm::lexiconkit
